-- Step 4: load the saved session again and export: the plug-in's state came
-- back. Prints the ORVAT_T_SET parameters as they read back.
dofile(os.getenv("ORVAT_T_DIR") .. "/common.lua")
start_engine()
assert(load_session(os.getenv("ORVAT_T_SESSION"), "t"), "could not load the saved session")
local plugin = find_plugin(first_track())
local values = {}
for _, s in ipairs(settings()) do
    table.insert(values, string.format("%d=%.3f", s.index,
                                       ARDOUR.LuaAPI.get_processor_param(plugin, s.index, true)))
end
print("ORVAT-T reloaded " .. table.concat(values, " "))
export_to(os.getenv("ORVAT_T_OUT") .. "/reloaded")
close_session()
print("ORVAT-T exported")
