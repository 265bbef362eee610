-- Load the saved session again and export: Orvat's state came back.
dofile(os.getenv("ORVAT_T_DIR") .. "/common.lua")
start_engine()
assert(load_session(os.getenv("ORVAT_T_SESSION"), "t"), "could not load the saved session")
local plugin = nil
local track = first_track()
for i = 0, 16 do
    local proc = track:nth_plugin(i)
    if proc:isnil() then break end
    if proc:name() == "Orvat" then plugin = proc end
end
assert(plugin ~= nil, "Orvat is not on the track")
print(string.format("ORVAT-T reloaded Drive=%.2f OutGain=%.2f",
                    ARDOUR.LuaAPI.get_processor_param(plugin, 2, true),
                    ARDOUR.LuaAPI.get_processor_param(plugin, 3, true)))
export_to(os.getenv("ORVAT_T_OUT") .. "/reloaded")
-- No reference to the session's objects may outlive it (see orvat-process.lua).
plugin = nil
track = nil
collectgarbage()
print("ORVAT-T exported")
close_session()
