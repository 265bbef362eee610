-- Load the saved session again and export: Orvat's state came back.
dofile(os.getenv("ORVAT_T_HERE") .. "/orvat-common.lua")
start_engine()
assert(load_session(os.getenv("ORVAT_T_SESSION"), "t"), "could not load the saved session")
local plugin = find_orvat(first_track())
print(string.format("ORVAT-T reloaded Drive=%.2f OutGain=%.2f",
                    ARDOUR.LuaAPI.get_processor_param(plugin, 2, true),
                    ARDOUR.LuaAPI.get_processor_param(plugin, 3, true)))
export_to(os.getenv("ORVAT_T_OUT") .. "/reloaded")
close_session()
print("ORVAT-T exported")
