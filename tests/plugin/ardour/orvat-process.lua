-- Orvat on the recorded track: export with its defaults, then with Amp Drive
-- and Amp Out Gain set from the host, then save the session.
dofile(os.getenv("ORVAT_T_DIR") .. "/common.lua")
start_engine()
assert(load_session(os.getenv("ORVAT_T_SESSION"), "t"), "could not load the session")
local track = first_track()
local plugin = ARDOUR.LuaAPI.new_plugin(Session, "Orvat", ARDOUR.PluginType.VST3, "")
assert(not plugin:isnil(), "the host did not find the VST3 plug-in Orvat")
assert(track:add_processor_by_index(plugin, 0, nil, true) == 0, "the plug-in could not be added")
export_to(os.getenv("ORVAT_T_OUT") .. "/default")
-- Host parameters 2 and 3: Amp Drive (dB) and Amp Out Gain (dB).
assert(ARDOUR.LuaAPI.set_processor_param(plugin, 2, 40.0), "setting Amp Drive failed")
assert(ARDOUR.LuaAPI.set_processor_param(plugin, 3, -12.0), "setting Amp Out Gain failed")
export_to(os.getenv("ORVAT_T_OUT") .. "/set")
-- Drop the script's references to the track and the plug-in while the session
-- still exists: collected after it is gone, they would tear down a route of a
-- destroyed session (a use after free inside the host).
track = nil
plugin = nil
collectgarbage()
Session:save_state("", false, false, false, false, false)
-- The step's work is done once the session is saved; the marker comes before
-- the close, so a fault of the host while it tears the session down is told
-- apart from a failed step.
print("ORVAT-T processed")
close_session()
