// The plug-in object without a host: host parameters, the listener, state,
// presets, the start preset, design files, settings and bus names.
#include "tests/plugin/support/PluginFixture.h"

#include "core/util/FileUtils.h"
#include "plugin/services/DataFolders.h"
#include "plugin/state/DesignFile.h"
#include "plugin/state/StateChunk.h"
#include "tests/support/FifoGuard.h"

#include <cstring>
#include <filesystem>

namespace {

using Plugin = PluginFixture;

// Copies the engine's current values in parameter order, so that whole plug-ins can be compared
// with one ==.
std::vector<float> EngineValues(const VuskPlugin& p) {
    std::vector<float> v;
    for (const Param& param : p.mFx.params) v.push_back(param.value);
    return v;
}

std::vector<uint8_t> ChunkBytes(const IByteChunk& chunk) {
    return std::vector<uint8_t>(chunk.GetData(), chunk.GetData() + chunk.Size());
}

IByteChunk ChunkOf(const std::vector<uint8_t>& bytes) {
    IByteChunk chunk;
    chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
    return chunk;
}

TEST_F(Plugin, HostParametersAreNamedShapedAndOrdered) {
    Make();
    ASSERT_EQ(plugin->NParams(), 54);
    struct Case {
        int host;
        const char* name;
        double min, max, def;
        bool stepped;
    };
    // A sample of the 54, taking in the ends of the list, the switches and ranges that cross zero.
    // The index is the host's, not the engine's.
    const Case cases[] = {
        {0, "Filter Low Cutoff", 15, 30000, 15, false},
        {1, "Filter High Cutoff", 15, 30000, 30000, false},
        {2, "Amp Drive", 0, 50, 10, false},
        {5, "Amp Amount", 0, 2, 1, false},
        {9, "Speaker Amount", 0, 2, 1, false},
        {13, "Filter On", 0, 1, 0, true},
        {14, "Amp On", 0, 1, 0, true},
        {16, "Global On", 0, 1, 0, true},
        {17, "Filter Low Peak", -12, 12, -3, false},
        {27, "Amp Smoothing", 0, 200, 0, false},
        {38, "Speaker X Scale", 10, 99, 30, false},
        {52, "Mix Channel Mode", 0, 1, 0, true},
        {53, "Mix Balance", -100, 100, 0, false},
    };
    for (const Case& c : cases) {
        const iplug::IParam* p = plugin->GetParam(c.host);
        EXPECT_STREQ(p->GetName(), c.name);
        EXPECT_DOUBLE_EQ(p->GetMin(), c.min) << c.name;
        // The tolerance grows with the maximum: 30 for a cutoff of 30000, but only 0.05 for a
        // Drive of 50.
        EXPECT_NEAR(p->GetMax(), c.max, 1e-3 * c.max) << c.name;
        EXPECT_DOUBLE_EQ(p->GetDefault(), c.def) << c.name;
        EXPECT_EQ(p->IsStepped(), c.stepped) << c.name;
        EXPECT_TRUE(p->GetCanAutomate()) << c.name;
    }
    // Every host parameter starts at the engine's value, the switches on
    // although their declared default is off.
    for (int h = 0; h < 54; ++h) {
        // hostParams turns a host index into an engine index; the two orders are not the same, so
        // neither index may stand in for the other.
        const Param& p =
            plugin->mFx.params[static_cast<size_t>(plugin->mFx.hostParams[static_cast<size_t>(h)])];
        EXPECT_FLOAT_EQ(static_cast<float>(plugin->GetParam(h)->Value()), p.value) << h;
    }
    EXPECT_EQ(plugin->GetParam(13)->Value(), 1.0);
    EXPECT_EQ(plugin->GetParam(13)->GetDefault(), 0.0);
    EXPECT_EQ(plugin->GetParam(27)->GetShape().kind, iplug::IParam::Shape::Kind::PowCurve);
    EXPECT_EQ(plugin->GetParam(27)->GetShape().exponent, 6.0);
    EXPECT_EQ(plugin->GetParam(0)->GetShape().kind, iplug::IParam::Shape::Kind::Exp);
    EXPECT_EQ(plugin->GetParam(2)->GetShape().kind, iplug::IParam::Shape::Kind::Linear);
    EXPECT_STREQ(plugin->GetParam(2)->GetGroup(), "Amp");
    EXPECT_STREQ(plugin->GetParam(52)->GetGroup(), "");
    // The mapping has to agree both ways: hostParams[h] names engine parameter p, and p's
    // hostIndex leads back to h. A mismatch would send a change to the wrong parameter. The
    // listener must be set on each of them, or changes would go uncounted.
    for (int h = 0; h < 54; ++h) {
        const int p = plugin->mFx.hostParams[static_cast<size_t>(h)];
        EXPECT_EQ(plugin->mFx.params[static_cast<size_t>(p)].hostIndex, h);
        EXPECT_EQ(plugin->mFx.params[static_cast<size_t>(p)].listener, plugin.get());
    }
    EXPECT_EQ(plugin->GetTailSize(), 8192);
    EXPECT_EQ(plugin->GetLatency(), 0);
}

TEST_F(Plugin, BusNames) {
    Make();
    WDL_String name("x");
    plugin->GetBusName(iplug::kOutput, 0, 1, name);
    EXPECT_STREQ(name.Get(), "Main");
    plugin->GetBusName(iplug::kOutput, 3, 4, name);
    EXPECT_STREQ(name.Get(), "Bus 3");
    // The name still holds "Bus 3" on the first pass, so an empty result shows that input buses
    // clear it and do not just leave it alone.
    for (int i : {0, 1, 7}) {
        plugin->GetBusName(iplug::kInput, i, 1, name);
        EXPECT_STREQ(name.Get(), "");
    }
}

TEST_F(Plugin, ListenerCountsChangesAndChannelModeResetsBalance) {
    Make();
    Param* params = plugin->mFx.params.data();
    params[VuskFx::kBalance].SetValue(30.0f);
    plugin->mPresetChangeCount = 0;
    params[VuskFx::kChannelMode].SetValue(1.0f);
    EXPECT_EQ(params[VuskFx::kBalance].value, 0.0f);
    // One change for the mode itself and one for Balance, which the listener moves from 30 to 0.
    EXPECT_EQ(plugin->mPresetChangeCount, 2);
    params[VuskFx::kChannelMode].SetValue(0.0f); // Balance already 0: one change
    EXPECT_EQ(plugin->mPresetChangeCount, 3);

    params[VuskFx::kDrive].SetValue(20.0f);      // Amp, but not a design parameter
    params[VuskFx::kBias].SetValue(10.0f);       // Amp design
    params[VuskFx::kSize].SetValue(2.0f);        // Speaker design
    params[VuskFx::kLowCutoff].SetValue(100.0f); // Filter: not counted per section
    // The index is the section: 1 is Amp, 2 is Speaker. Bias counts for Amp while Drive does not,
    // so two Amp changes above give a count of 1.
    EXPECT_EQ(plugin->mDeviceChangeCount[1], 1);
    EXPECT_EQ(plugin->mDeviceChangeCount[2], 1);
    EXPECT_EQ(plugin->mDeviceChangeCount[0], 0);
    EXPECT_EQ(plugin->mDeviceChangeCount[3], 0);
    // The host parameter of Balance is not told.
    params[VuskFx::kBalance].SetValue(30.0f);
    // Engine and host both stand at 30 here. The mode change then resets only the engine's
    // Balance, and the host parameter keeps its 30.
    plugin->GetParam(53)->Set(30.0);
    params[VuskFx::kChannelMode].SetValue(1.0f);
    EXPECT_EQ(plugin->GetParam(53)->Value(), 30.0);
}

TEST_F(Plugin, StateRoundTripGivesTheSameBytesAndValues) {
    Make();
    Automate(VuskFx::kDrive, 33.0, 0);
    Automate(VuskFx::kLowCutoff, 150.0, 0);
    Automate(VuskFx::kFilterOn, 0.0, 0);
    // The changes are only queued until a block runs; without it the chunk would hold the old
    // engine values.
    Process(64);
    plugin->mDevicePresetNames[1] = "Crunch";
    plugin->mDeviceChangeCount[1] = 3;
    IByteChunk saved;
    ASSERT_TRUE(plugin->SerializeState(saved));
    // A preset file with empty design names takes 235 bytes. The six letters of "Crunch" and the
    // bypass flag, which a preset file lacks, bring this to 242.
    ASSERT_EQ(saved.Size(), 242);

    VuskPlugin other{iplug::InstanceInfo{}};
    // The return value is the position after the last byte read, here the full size of the chunk.
    EXPECT_EQ(other.UnserializeState(saved, 0), 242);
    EXPECT_EQ(EngineValues(other), EngineValues(*plugin));
    for (int h = 0; h < 54; ++h)
        EXPECT_EQ(
            other.GetParam(h)->Value(),
            plugin->mFx.params[static_cast<size_t>(plugin->mFx.hostParams[static_cast<size_t>(h)])]
                .value)
            << h;
    EXPECT_EQ(other.mDevicePresetNames[1], "Crunch");
    // The chunk keeps only whether a design was modified, not how often. The 3 set above is
    // therefore lost, and a modified design comes back with a fixed count of 100.
    EXPECT_EQ(other.mDeviceChangeCount[1], 100);
    EXPECT_EQ(other.mDeviceChangeCount[2], 0);
    EXPECT_EQ(other.mPresetChangeCount, 0); // restoring counts nothing
    EXPECT_EQ(other.mStateLoadCount, 1);
    IByteChunk again;
    other.SerializeState(again);
    // Counts of 3 and of 100 both save as "modified", so the second chunk matches the first byte
    // for byte.
    EXPECT_EQ(ChunkBytes(again), ChunkBytes(saved));
    // The restore queued one event per host parameter for the next block.
    EXPECT_EQ(other.mParamEvents.size(), 0u); // still in the queue, drained by ProcessBlock
}

TEST_F(Plugin, RejectedChunkChangesNothingButTheRestoreBookkeeping) {
    Make();
    plugin->mPresetName = "Old";
    plugin->mDevicePresetNames[2] = "Boxy";
    plugin->mPresetChangeCount = 7;
    const std::vector<float> before = EngineValues(*plugin);
    // An otherwise valid chunk, so the version is the only ground for refusing it. The version is
    // little-endian from byte 12: ones at bytes 12 and 14 give 1 + 65536 = 65537. A check of the
    // low 16 bits alone would see 1.
    std::vector<uint8_t> bytes = WriteStateChunk(VuskFx(), {"X", false}, {"Y", false});
    bytes[12] = 0x01; // version 65537
    bytes[14] = 0x01;
    EXPECT_EQ(plugin->UnserializeState(ChunkOf(bytes), 0), 0);
    EXPECT_EQ(plugin->UnserializeState(ChunkOf({}), 0), 0);
    EXPECT_EQ(EngineValues(*plugin), before);
    EXPECT_EQ(plugin->mDevicePresetNames[2], "Boxy");
    // The preset name and the modified count are cleared even though nothing was applied.
    // LoadPreset behaves differently: a file it refuses leaves both as they were.
    EXPECT_EQ(plugin->mPresetName, "");
    EXPECT_EQ(plugin->mPresetChangeCount, 0);
    // One from Make and one for each of the two refused chunks, so attempts count and not just
    // successes.
    EXPECT_EQ(plugin->mStateLoadCount, 3);
    // The loading mark has to be taken back on the refusal path too, since the listener is
    // expected to count again right after.
    EXPECT_EQ(plugin->mLoadingState, 0);
    // The listener counts as before.
    plugin->mFx.params[VuskFx::kDrive].SetValue(20.0f);
    EXPECT_EQ(plugin->mPresetChangeCount, 1);
}

TEST_F(Plugin, ChannelModeInAStateDoesNotResetItsBalance) {
    Make();
    VuskFx source;
    source.params[VuskFx::kChannelMode].SetValue(1.0f);
    source.params[VuskFx::kBalance].SetValue(40.0f);
    // In normal use a change of Channel Mode sets Balance to 0. During a restore that rule has to
    // rest, or the stored 40 would be lost.
    plugin->UnserializeState(ChunkOf(WriteStateChunk(source, {}, {})), 0);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kBalance].value, 40.0f);
    Process(64); // the queued events re-apply the same values
    EXPECT_EQ(plugin->mFx.params[VuskFx::kBalance].value, 40.0f);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kChannelMode].value, 1.0f);
}

TEST_F(Plugin, PresetSaveAndLoad) {
    Make();
    plugin->mFx.params[VuskFx::kDrive].SetValue(44.0f);
    const std::string path = DataPath("Orvat Presets/Live/Heavy.orvat");
    ASSERT_TRUE(plugin->SavePreset(path)); // creates the folders
    EXPECT_EQ(plugin->mPresetName, "Heavy");
    EXPECT_EQ(plugin->mPresetChangeCount, 0);
    const std::vector<char> file = ReadFileBytes(path.c_str());
    EXPECT_EQ(file.size(), 235u); // no bypass flag after the chunk

    // Moved away from the saved 44 first, so that the load has something visible to restore.
    plugin->mFx.params[VuskFx::kDrive].SetValue(1.0f);
    EXPECT_TRUE(plugin->LoadPreset(path));
    EXPECT_EQ(plugin->mFx.params[VuskFx::kDrive].value, 44.0f);
    // A preset load updates the host's parameters as well as the engine; host index 2 is Amp
    // Drive.
    EXPECT_EQ(plugin->GetParam(2)->Value(), 44.0);

    // One byte more: applied, but not a clean load.
    std::string longer(file.begin(), file.end());
    tmp.Put("long.orvat", longer + "x");
    plugin->mFx.params[VuskFx::kDrive].SetValue(1.0f);
    EXPECT_FALSE(plugin->LoadPreset(tmp.Sub("long.orvat")));
    EXPECT_EQ(plugin->mFx.params[VuskFx::kDrive].value, 44.0f);
    EXPECT_EQ(plugin->mPresetName, "long");

    plugin->mPresetName = "keep";
    // A file that cannot be read changes nothing, not even the name.
    EXPECT_FALSE(plugin->LoadPreset(tmp.Sub("missing.orvat")));
    EXPECT_EQ(plugin->mPresetName, "keep");
    // A refused file (wrong header) leaves the name and the modified mark.
    plugin->mPresetChangeCount = 3;
    tmp.Put("bad.orvat", "0123456789");
    // Starts at the opposite of the expected value, so the call has to write it.
    bool applied = true;
    EXPECT_FALSE(plugin->LoadPreset(tmp.Sub("bad.orvat"), &applied));
    EXPECT_FALSE(applied);
    EXPECT_EQ(plugin->mPresetName, "keep");
    EXPECT_EQ(plugin->mPresetChangeCount, 3);
    // The same false result as for the bad file, yet the values did take effect. Only the applied
    // flag tells the two apart, and the name and count follow that flag, not the return value.
    EXPECT_FALSE(plugin->LoadPreset(tmp.Sub("long.orvat"), &applied));
    EXPECT_TRUE(applied);
    EXPECT_EQ(plugin->mPresetName, "long");
    EXPECT_EQ(plugin->mPresetChangeCount, 0);
    plugin->mPresetName = "keep";
    // A plain file where a folder is needed makes creating the path fail, and a failed save must
    // not rename the current preset.
    tmp.Put("blocker", "file");
    EXPECT_FALSE(plugin->SavePreset(tmp.Sub("blocker/x.orvat")));
    EXPECT_EQ(plugin->mPresetName, "keep");
}

TEST_F(Plugin, APresetAboveTheSizeLimitIsNotReadAtAll) {
    Make();
    VuskFx fx;
    fx.params[VuskFx::kDrive].SetValue(33.0f);
    const std::vector<uint8_t> bytes = WriteStateChunk(fx, {}, {});
    tmp.Put("huge.orvat", std::string(bytes.begin(), bytes.end()));
    // Growing the file keeps the valid chunk at its start, so a loader that read just a part would
    // set Drive to 33. One byte above the limit is the smallest size that must be refused.
    std::filesystem::resize_file(tmp.path() / "huge.orvat", kMaxWholeFileBytes + 1);
    EXPECT_FALSE(plugin->LoadPreset(tmp.Sub("huge.orvat")));
    EXPECT_EQ(plugin->mFx.params[VuskFx::kDrive].value, 10.0f); // nothing of it applied
}

TEST_F(Plugin, NamedPipesAmongTheDataFilesAreNeverWaitedOn) {
    // Opening a named pipe for reading normally blocks until someone opens it for writing, which
    // would freeze the plug-in. The pipes have to be in place before Make, because construction
    // and the first reset already look for two of them.
    const std::vector<std::string> pipes = {
        DataPath("Orvat Data/userSettings.dat"), DataPath("Orvat Presets/start.orvat"),
        DataPath("Orvat Amps/Pipe.amp"), DataPath("Orvat Data/Theme/Pipe.txt")};
    for (const std::string& pipe : pipes) {
        std::filesystem::create_directories(std::filesystem::path(pipe).parent_path());
        ASSERT_TRUE(MakeFifo(pipe)) << pipe;
    }
    // Construction reads the settings, the first reset the start preset.
    EXPECT_FALSE(OpensOnlyWithHelp(pipes, [&] { Make(); }));
    EXPECT_EQ(plugin->GetSetting("ui_theme"), "Default.txt"); // as for a missing file
    EXPECT_EQ(plugin->mFx.params[VuskFx::kDrive].value, 10.0f);
    EXPECT_EQ(plugin->mPresetName, "");

    // Starts as true so that the false below must come from the call itself.
    bool loaded = true;
    EXPECT_FALSE(OpensOnlyWithHelp(pipes, [&] { loaded = plugin->LoadPreset(pipes[1]); }));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(
        OpensOnlyWithHelp(pipes, [&] { loaded = plugin->LoadDevicePreset(1, pipes[2], nullptr); }));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(OpensOnlyWithHelp(pipes, [&] { plugin->ScanDevicePresets(1); }));
    // The lists are numbered from 0 but sections with designs from 1, so section 1 is found in
    // list 0.
    for (const DevicePresetEntry& entry : plugin->mDevicePresetLists[0].entries)
        EXPECT_NE(entry.name, "Pipe");
    // The question mark tells an empty result from a read that never assigned one.
    std::string theme = "?";
    EXPECT_FALSE(OpensOnlyWithHelp(pipes, [&] { theme = ReadFileToString(pipes[3]); }));
    EXPECT_EQ(theme, "");
    // The pipe is the only entry in the theme folder, so an empty listing means that it was left
    // out.
    EXPECT_TRUE(ListDirectory(GetThemeFolder()).empty());
}

class StartPreset : public PluginFixture {
protected:
    // Writes into the folder searched at the first reset, so it must be called before Make, which
    // performs that reset.
    void PutPreset(const std::string& name, float drive) {
        VuskFx fx;
        fx.params[VuskFx::kDrive].SetValue(drive);
        const std::vector<uint8_t> bytes = WriteStateChunk(fx, {}, {});
        tmp.Put("data/Brellin42/Orvat Presets/" + name, std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(StartPreset, FirstResetLoadsTheStartPresetOnce) {
    PutPreset("Bass.orvat", 20.0f);
    PutPreset("start here.orvat", 30.0f);
    Make();
    EXPECT_EQ(plugin->mFx.params[VuskFx::kDrive].value, 30.0f);
    // "start here" is chosen over "Bass", which sorts before it: a name beginning with "start"
    // wins whatever the order.
    EXPECT_EQ(plugin->mPresetName, "start here");
    // Make alone accounts for one, as the tests without preset files show, and loading the start
    // preset adds the second.
    EXPECT_EQ(plugin->mStateLoadCount, 2);
    plugin->mFx.params[VuskFx::kDrive].SetValue(5.0f);
    // A new sample rate initialises the engine again but must not bring the start preset back over
    // the user's Drive of 5.
    plugin->ResetDsp(44100.0f);
    plugin->ResetDsp(48000.0f);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kDrive].value, 5.0f);
}

TEST_F(StartPreset, WithoutAStartFileOneListedFileIsLoaded) {
    PutPreset("Bass.orvat", 20.0f);
    PutPreset("Lead.orvat", 40.0f);
    Make();
    const float drive = plugin->mFx.params[VuskFx::kDrive].value;
    // Either file is accepted, because the order in which a folder is listed is not fixed.
    EXPECT_TRUE(drive == 20.0f || drive == 40.0f) << drive;
}

TEST_F(StartPreset, RestoreBeforeTheFirstResetPreventsIt) {
    PutPreset("start.orvat", 30.0f);
    // Built directly and not through Make, which would reset at once and load the start preset
    // before the state could arrive.
    plugin = std::make_unique<VuskPlugin>(iplug::InstanceInfo{});
    VuskFx fx;
    fx.params[VuskFx::kDrive].SetValue(12.0f);
    plugin->UnserializeState(ChunkOf(WriteStateChunk(fx, {}, {})), 0);
    plugin->ResetDsp(48000.0f);
    // The first reset comes after the restore and must leave its 12 alone, although a start preset
    // with 30 is waiting.
    EXPECT_EQ(plugin->mFx.params[VuskFx::kDrive].value, 12.0f);
}

TEST_F(Plugin, ADesignLoadWinsOverEventsQueuedBeforeIt) {
    Make();
    // Both files carry a Bias, 0 in the preset and 80 in the design, so the final value shows
    // which one won.
    VuskFx preset, designed;
    preset.params[VuskFx::kBias].SetValue(0.0f);
    preset.params[VuskFx::kDrive].SetValue(20.0f);
    designed.params[VuskFx::kBias].SetValue(80.0f);
    designed.params[VuskFx::kFold].SetValue(40.0f);
    const std::vector<uint8_t> chunk = WriteStateChunk(preset, {}, {});
    const std::vector<uint8_t> amp = WriteDesignFile(1, designed);
    tmp.Put("p.orvat", std::string(chunk.begin(), chunk.end()));
    tmp.Put("Hot.amp", std::string(amp.begin(), amp.end()));

    ASSERT_TRUE(plugin->LoadPreset(tmp.Sub("p.orvat"))); // queues an event per parameter
    ASSERT_TRUE(plugin->LoadDevicePreset(1, tmp.Sub("Hot.amp"), nullptr));
    // The preset's queued events reach this block with Bias 0. If they still applied to design
    // parameters, the 80 would be overwritten and the design would show as modified. Drive belongs
    // to no amp design, so the preset's 20 must stay.
    Process(64);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kBias].value, 80.0f);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kFold].value, 40.0f);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kDrive].value, 20.0f); // not the design's
    EXPECT_EQ(plugin->mDeviceChangeCount[1], 0);                // the design shows unmodified

    // What changes after the design load applies as ever.
    Automate(VuskFx::kBias, 30.0, 10);
    Process(64);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kBias].value, 30.0f);
}

TEST_F(Plugin, DesignFilesLoadSaveAndScan) {
    Make();
    // An amp design with Drive 40 leaves Drive at 10 and sets Amp Amount.
    VuskFx designed;
    designed.params[VuskFx::kDrive].SetValue(40.0f);
    designed.params[VuskFx::kAmpAmount].SetValue(1.7f);
    const std::vector<uint8_t> amp = WriteDesignFile(1, designed);
    tmp.Put("Warm.amp", std::string(amp.begin(), amp.end()));
    plugin->mDeviceChangeCount[1] = 5;
    std::vector<float> out;
    // With an output vector the call only reads the design: its 14 values go to the caller, while
    // engine, name and count stay as they are.
    EXPECT_TRUE(plugin->LoadDevicePreset(1, tmp.Sub("Warm.amp"), &out));
    EXPECT_EQ(out.size(), 14u);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kAmpAmount].value, 1.0f); // nothing applied
    EXPECT_EQ(plugin->mDeviceChangeCount[1], 5);

    plugin->mPresetChangeCount = 0;
    EXPECT_TRUE(plugin->LoadDevicePreset(1, tmp.Sub("Warm.amp"), nullptr));
    EXPECT_EQ(plugin->mFx.params[VuskFx::kDrive].value, 10.0f);
    EXPECT_EQ(plugin->mFx.params[VuskFx::kAmpAmount].value, 1.7f);
    EXPECT_EQ(plugin->mDevicePresetNames[1], "Warm");
    EXPECT_EQ(plugin->mDeviceChangeCount[1], 0);
    // Only Amp Amount counts, going from 1 to 1.7. The design's other values equal the current
    // ones, and its Drive of 40 is not part of the file.
    EXPECT_EQ(plugin->mPresetChangeCount, 1);
    EXPECT_EQ(plugin->GetParam(5)->Value(), 1.0); // the host is not told

    // A design file fits only its own section, so Speaker refuses an amp file. Section 0 takes no
    // designs at all.
    EXPECT_FALSE(plugin->LoadDevicePreset(2, tmp.Sub("Warm.amp"), nullptr));
    EXPECT_FALSE(plugin->LoadDevicePreset(0, tmp.Sub("Warm.amp"), nullptr));
    EXPECT_EQ(plugin->mDevicePresetNames[2], "");

    plugin->mFx.params[VuskFx::kSize].SetValue(3.0f);
    EXPECT_GT(plugin->mDeviceChangeCount[2], 0);
    // Nothing has created the speakers folder yet, so the save has to do it.
    ASSERT_TRUE(plugin->SaveDevicePreset(2, GetSpeakersFolder() + "Boxy.cab"));
    EXPECT_EQ(plugin->mDevicePresetNames[2], "Boxy");
    EXPECT_EQ(plugin->mDeviceChangeCount[2], 0);
    EXPECT_EQ(ReadFileBytes(DataPath("Orvat Speakers/Boxy.cab").c_str()).size(), 80u);
    EXPECT_FALSE(plugin->SaveDevicePreset(3, tmp.Sub("x.cab")));

    // The scan lists the saved design as the one matching the current settings,
    // and changes neither the design name nor the change count.
    plugin->mDeviceChangeCount[2] = 4;
    plugin->ScanDevicePresets(2);
    const DevicePresetList& list = plugin->mDevicePresetLists[1];
    // The index is section minus one again. Boxy was saved from the current settings, which is why
    // defaultIndex points at it.
    ASSERT_EQ(list.entries.size(), 10u);
    EXPECT_EQ(list.entries[0].name, "Boxy");
    EXPECT_EQ(list.defaultIndex, 0);
    EXPECT_EQ(plugin->mDeviceChangeCount[2], 4);
    EXPECT_EQ(plugin->mDevicePresetNames[2], "Boxy");
}

TEST_F(Plugin, SettingsAreReadAtConstructionAndWrittenWhole) {
    Make();
    EXPECT_EQ(plugin->GetSetting("ui_theme"), "Default.txt");
    // Construction has already written the default theme to disk. The file alternates lines of key
    // and value.
    EXPECT_EQ(tmp.Get("data/Brellin42/Orvat Data/userSettings.dat"), "ui_theme\nDefault.txt\n");
    // An unknown key gives an empty string, not an error.
    EXPECT_EQ(plugin->GetSetting("missing"), "");
    plugin->SetSetting("ui_size_percent", "150");
    // The file is rewritten as a whole and sorted by key, so ui_size_percent comes first although
    // it was set last.
    EXPECT_EQ(tmp.Get("data/Brellin42/Orvat Data/userSettings.dat"),
              "ui_size_percent\n150\nui_theme\nDefault.txt\n");
    // A second instance shares the data folder but no memory with the first, so the value must
    // have come from the file.
    VuskPlugin second{iplug::InstanceInfo{}};
    EXPECT_EQ(second.GetSetting("ui_size_percent"), "150");
    EXPECT_EQ(plugin->CreateGraphics(), nullptr); // no editor factory registered here
}

TEST_F(Plugin, ASettingWithALineEndOrNothingInItIsRefusedAndTheFileKept) {
    Make();
    plugin->SetSetting("ui_size_percent", "150");
    const std::string file = "data/Brellin42/Orvat Data/userSettings.dat";
    const std::string before = tmp.Get(file);
    // Keys and values sit on alternate lines, so a line end inside either would shift all that
    // follows: "evil\nname.txt" would read back as the value "evil" and then a key "name.txt".
    // Empty keys and values are refused as well.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"ui_theme", "evil\nname.txt"},
        {"ui_theme", "evil\rname.txt"},
        {"ui_theme", "\n"},
        {"ui_theme", ""},
        {"bad\nkey", "1"},
        {"bad\rkey", "1"},
        {"", "1"},
    };
    for (const auto& c : cases) {
        plugin->SetSetting(c.key, c.value);
        // Checked both in memory and on disk, since a refusal that stopped only the write would
        // leave the two apart.
        EXPECT_EQ(plugin->GetSetting("ui_theme"), "Default.txt") << c.key << "=" << c.value;
        EXPECT_EQ(tmp.Get(file), before) << c.key << "=" << c.value;
    }
    VuskPlugin second{iplug::InstanceInfo{}};
    EXPECT_EQ(second.GetSetting("ui_theme"), "Default.txt");
    EXPECT_EQ(second.GetSetting("ui_size_percent"), "150");
    // Just the theme and the size: none of the refused keys found its way into the file.
    EXPECT_EQ(second.mSettings.size(), 2u);
}

} // namespace
