-- Shared by Orvat's real-host steps, on top of the plug-in layer's harness.
dofile(os.getenv("ORVAT_T_DIR") .. "/common.lua")

function add_orvat(route)
    local plugin = ARDOUR.LuaAPI.new_plugin(Session, "Orvat", ARDOUR.PluginType.VST3, "")
    assert(not plugin:isnil(), "the host did not find the VST3 plug-in Orvat")
    assert(route:add_processor_by_index(plugin, 0, nil, true) == 0, "Orvat could not be added")
    return plugin
end

function find_orvat(route)
    for i = 0, 16 do
        local proc = route:nth_plugin(i)
        if proc:isnil() then break end
        if proc:name() == "Orvat" then return proc end
    end
    error("Orvat is not on the track")
end
