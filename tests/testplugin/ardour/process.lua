-- Step 3: put the plug-in on the track, set two of its parameters from the
-- host, export, and save the session.
dofile(os.getenv("ORVAT_T_DIR") .. "/common.lua")
start_engine()
assert(load_session(os.getenv("ORVAT_T_SESSION"), "t"), "could not load the session")
local plugin = add_test_plugin(first_track())
-- Gain -12 dB (linear parameter) and Level 0.5 (power-curve parameter): -18.02 dB.
assert(ARDOUR.LuaAPI.set_processor_param(plugin, 0, -12.0), "setting Gain failed")
assert(ARDOUR.LuaAPI.set_processor_param(plugin, 1, 0.5), "setting Level failed")
-- The export processes audio, so the state saved below is the live one.
export_to(os.getenv("ORVAT_T_OUT") .. "/set")
save_and_close()
print("ORVAT-T processed")
