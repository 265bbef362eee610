-- Step 4: load the saved session again and export: the plug-in's state came back.
dofile(os.getenv("ORVAT_T_DIR") .. "/common.lua")
start_engine()
assert(load_session(os.getenv("ORVAT_T_SESSION"), "t"), "could not load the saved session")
local plugin = find_plugin(first_track())
print(string.format("ORVAT-T reloaded Gain=%.3f Level=%.3f",
                    ARDOUR.LuaAPI.get_processor_param(plugin, 0, true),
                    ARDOUR.LuaAPI.get_processor_param(plugin, 1, true)))
export_to(os.getenv("ORVAT_T_OUT") .. "/reloaded")
close_session()
print("ORVAT-T exported")
