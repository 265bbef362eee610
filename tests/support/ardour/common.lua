-- Shared by the real-host tests' steps (ORVAT_T_PLUGIN names the plug-in):
-- start the dummy audio backend.
function start_engine()
    local backend = AudioEngine:set_backend("None (Dummy)", "", "")
    assert(backend, "the dummy audio backend is missing (hide-dummy-backend must be 0)")
    backend:set_device_name("Silence")
    backend:set_sample_rate(48000)
    backend:set_buffer_size(256)
    assert(AudioEngine:start(false) == 0, "the audio engine did not start")
end

function first_track()
    for r in Session:get_routes():iter() do
        local t = r:to_track()
        if not t:isnil() then return r end
    end
    error("the session has no track")
end

-- The plug-in under test, by the name hosts list it under (ORVAT_T_PLUGIN).
plugin_name = assert(os.getenv("ORVAT_T_PLUGIN"), "ORVAT_T_PLUGIN names no plug-in")

function add_plugin(route)
    local plugin = ARDOUR.LuaAPI.new_plugin(Session, plugin_name, ARDOUR.PluginType.VST3, "")
    assert(not plugin:isnil(), "the host did not find the VST3 plug-in " .. plugin_name)
    assert(route:add_processor_by_index(plugin, 0, nil, true) == 0, plugin_name .. " could not be added")
    return plugin
end

function find_plugin(route)
    for i = 0, 16 do
        local proc = route:nth_plugin(i)
        if proc:isnil() then break end
        if proc:name() == plugin_name then return proc end
    end
    error(plugin_name .. " is not on the track")
end

-- The parameters that the host sets (ORVAT_T_SET: "index=value ..."), in order.
function settings()
    local list = {}
    for index, value in string.gmatch(os.getenv("ORVAT_T_SET") or "", "(%d+)=([-%d.]+)") do
        table.insert(list, {index = tonumber(index), value = tonumber(value)})
    end
    assert(#list > 0, "ORVAT_T_SET names no parameter")
    return list
end

-- Exports the whole test range as 32-bit float WAV into folder.
function export_to(folder)
    local e = Session:simple_export()
    e:set_folder(folder)
    e:set_range(0, tonumber(os.getenv("ORVAT_T_FRAMES")))
    assert(e:set_preset(os.getenv("ORVAT_T_PRESET")), "the export preset was not found")
    assert(e:run_export(), "the export failed")
end

function save_and_close()
    Session:save_state("", false, false, false, false, false)
    close_session()
end
