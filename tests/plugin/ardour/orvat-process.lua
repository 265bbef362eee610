-- Orvat on the recorded track with Amp Drive and Amp Out Gain set from the
-- host (host parameters 2 and 3, in dB): export, then save the session.
dofile(os.getenv("ORVAT_T_HERE") .. "/orvat-common.lua")
start_engine()
assert(load_session(os.getenv("ORVAT_T_SESSION"), "t"), "could not load the session")
local plugin = add_orvat(first_track())
assert(ARDOUR.LuaAPI.set_processor_param(plugin, 2, 40.0), "setting Amp Drive failed")
assert(ARDOUR.LuaAPI.set_processor_param(plugin, 3, -12.0), "setting Amp Out Gain failed")
-- The export processes audio, so the state saved below is the live one.
export_to(os.getenv("ORVAT_T_OUT") .. "/set")
save_and_close()
print("ORVAT-T processed")
