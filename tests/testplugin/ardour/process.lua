-- Step 2: put the plug-in on the track, export once with its defaults and once
-- with parameters set from the host, then save the session.
dofile(os.getenv("ORVAT_T_DIR") .. "/common.lua")
start_engine()
assert(load_session(os.getenv("ORVAT_T_SESSION"), "t"), "could not load the session")
local track = first_track()
local plugin = ARDOUR.LuaAPI.new_plugin(Session, "OrvatTestGain", ARDOUR.PluginType.VST3, "")
assert(not plugin:isnil(), "the host did not find the VST3 plug-in OrvatTestGain")
assert(track:add_processor_by_index(plugin, 0, nil, true) == 0, "the plug-in could not be added")
export_to(os.getenv("ORVAT_T_OUT") .. "/default")
-- Gain -12 dB (linear parameter) and Level 0.5 (power-curve parameter): -18.06 dB.
assert(ARDOUR.LuaAPI.set_processor_param(plugin, 0, -12.0), "setting Gain failed")
assert(ARDOUR.LuaAPI.set_processor_param(plugin, 1, 0.5), "setting Level failed")
-- The export processes audio, so the state saved below is the live one.
export_to(os.getenv("ORVAT_T_OUT") .. "/set")
save_and_close()
print("ORVAT-T processed")
