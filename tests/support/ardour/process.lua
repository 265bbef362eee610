-- Step 3: put the plug-in on the track, set its ORVAT_T_SET parameters from
-- the host (plain values), export, and save the session.
dofile(os.getenv("ORVAT_T_DIR") .. "/common.lua")
start_engine()
assert(load_session(os.getenv("ORVAT_T_SESSION"), "t"), "could not load the session")
local plugin = add_plugin(first_track())
for _, s in ipairs(settings()) do
    assert(ARDOUR.LuaAPI.set_processor_param(plugin, s.index, s.value),
           "setting parameter " .. s.index .. " failed")
end
-- The export processes audio, so the state saved below is the live one.
export_to(os.getenv("ORVAT_T_OUT") .. "/set")
save_and_close()
print("ORVAT-T processed")
