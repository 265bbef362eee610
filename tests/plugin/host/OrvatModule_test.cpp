// Orvat as a host sees it: the built bundle loaded across the module
// boundary, created, processed with automation, saved and restored.

#include "platform/host/OffscreenEditor.h"
#include "platform/host/Vst3Module.h"
#include "platform/host/Vst3Plugin.h"
#include "platform/vst3/abi/PlugView.h"
#include "plugin/state/StateChunk.h"
#if !defined(_WIN32)
#include "tests/plugin/support/ScopedDataHome.h"
#endif
#include "tests/support/FailingStream.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using vst3host::ParameterChanges;

namespace {

std::string OrvatBundle() {
    // ORVAT_BUNDLE is a string macro that has to be defined when this test is compiled.
    std::string path = ORVAT_BUNDLE;
#if defined(_WIN32)
    if (!path.empty() && path[0] == '/') path = "Z:" + path; // wine's view of the build
#endif
    return path;
}

#if defined(_WIN32)
// Windows keeps the plug-in's files in the system's shared data folder, which
// a test cannot move: the files a test puts there go again after it.
class ScopedDataHome {
public:
    // Takes the same argument as the real class and does nothing with it, so the fixture's
    // constructor is the same on both platforms. Here the clean-up is done by mPut and TearDown.
    explicit ScopedDataHome(const std::string&) {}
};
#endif

// The class ID under which a host finds the plug-in. Saved projects refer to a plug-in by this ID,
// so a changed word would keep them from finding it.
vst3::Uid OrvatCid() {
    return vst3::Uid::FromWords(0xF2AEE70D, 0x00DE4F4E, vst3::FourCC("Bn42"), vst3::FourCC("Orva"));
}

// A sample depends only on channel and start + i. A stretch generated from start + pos is
// therefore bit for bit the same as that part of the whole block, which Reference::Run relies on.
// The second channel's slow sine runs at twice the rate, so swapped channels would show.
std::vector<float> Signal(int channel, int n, int start) {
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        s[static_cast<size_t>(i)] =
            static_cast<float>(0.6 * std::sin(0.031 * (start + i) * (1 + channel)) +
                               0.2 * std::sin(0.4 * (start + i)));
    return s;
}

// Stereo input and output for one Process call. The pointer arrays refer to the block's own
// vectors, so a copy would still point into the block it was copied from.
struct Block {
    Block(int n, int start) : frames(n) {
        for (int c = 0; c < 2; ++c) {
            in[c] = Signal(c, n, start);
            out[c].assign(static_cast<size_t>(n), 0.0f);
            // Taken after the vectors have their final size; resizing one later could leave its
            // pointer dangling.
            inPtrs[c] = in[c].data();
            outPtrs[c] = out[c].data();
        }
    }
    int frames;
    std::vector<float> in[2], out[2];
    const float* inPtrs[2];
    float* outPtrs[2];
};

// The engine driven by hand, stretch by stretch, as the plug-in should drive it.
class Reference {
public:
    // The rate and channel count must match what a comparing test gives to SetChannels and
    // Prepare, here 48000 and 2.
    Reference() { fx.Init(48000.0f, 2); }
    void Set(int param, float value) { fx.params[static_cast<size_t>(param)].SetValue(value); }
    // Runs n frames at offset pos of the block that begins at start. The input is generated anew
    // and only the output goes into b. The engine carries its state from call to call, so
    // stretches have to be run in time order and without gaps.
    void Run(Block& b, int start, int pos, int n) {
        std::vector<float> l = Signal(0, n, start + pos), r = Signal(1, n, start + pos);
        float* in[2] = {l.data(), r.data()};
        float* out[2] = {b.out[0].data() + pos, b.out[1].data() + pos};
        fx.ProcessBlock(in, out, 2, n);
    }
    VuskFx fx;
};

// Loads the bundle once for the whole suite and gives each test a new plugin made from it. Tests
// may create further instances with Create, which must be gone before the suite ends and the
// module is released.
class OrvatModule : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        std::string error;
        module = vst3host::Module::Load(OrvatBundle(), &error);
        ASSERT_NE(module, nullptr) << error;
    }
    static void TearDownTestSuite() { module.reset(); }

protected:
    OrvatModule() : home(tmp.Sub("data")) {}

    // A failed creation is reported but still returns null, so a caller that goes on to use the
    // result has to check it, as SetUp does.
    std::unique_ptr<vst3host::Plugin> Create() {
        std::string error;
        auto p = vst3host::Plugin::Create(*module, OrvatCid().bytes, &error);
        EXPECT_NE(p, nullptr) << error;
        return p;
    }
    void SetUp() override {
        // Create dereferences module, so a bundle that did not load has to stop the test here.
        ASSERT_NE(module, nullptr);
        plugin = Create();
        ASSERT_NE(plugin, nullptr);
    }
    void TearDown() override {
        // The instance goes first, so the preset files are removed only when this plug-in no
        // longer uses them.
        plugin.reset();
        std::error_code ec;
        // The error_code overload does not throw, so one file that cannot be removed does not keep
        // the others from being tried.
        for (const std::filesystem::path& p : mPut) std::filesystem::remove(p, ec);
    }

    // The plain value the plug-in sees for a normalised host value.
    float Plain(vst3::ParamID id, double normalized) const {
        return static_cast<float>(plugin->ToPlain(id, normalized));
    }
    // Reads the controller's values in the order of the parameter list, so two snapshots can be
    // compared with ==.
    std::vector<double> Normalized(vst3host::Plugin& p) const {
        std::vector<double> v;
        for (const vst3host::ParamInfo& info : p.Parameters())
            v.push_back(p.Controller()->getParamNormalized(info.id));
        return v;
    }
    // Writes a preset that differs from the engine's defaults only in Drive. It has to be in place
    // before the first Prepare of the instance that should find it.
    void PutPreset(const std::string& name, float drive) {
        VuskFx fx;
        fx.params[VuskFx::kDrive].SetValue(drive);
        const std::vector<uint8_t> bytes = WriteStateChunk(fx, {}, {});
#if defined(_WIN32)
        const std::filesystem::path folder =
            std::filesystem::path(std::getenv("ProgramData")) / "Brellin42" / "Orvat Presets";
#else
        const std::filesystem::path folder = tmp.path() / "data" / "Brellin42" / "Orvat Presets";
#endif
        std::filesystem::create_directories(folder);
        // Noted before the file is written, so that TearDown also removes one that was written
        // only in part.
        mPut.push_back(folder / name);
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete when PutPreset returns.
        std::ofstream(mPut.back(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::filesystem::path> mPut;

    static inline std::unique_ptr<vst3host::Module> module;
    // Order matters: home is built from a folder inside tmp, and members are destroyed in reverse,
    // so the plugin goes before home and home before the folder.
    TempDir tmp;
    ScopedDataHome home;
    std::unique_ptr<vst3host::Plugin> plugin;
};

TEST_F(OrvatModule, FactoryOffersTheOneClass) {
    const vst3host::FactoryInfo info = module->Info();
    EXPECT_EQ(info.vendor, "Brellin42");
    EXPECT_EQ(info.flags, 16);
    const auto classes = module->Classes();
    ASSERT_EQ(classes.size(), 1u);
    const vst3host::ClassInfo& c = classes[0];
    EXPECT_TRUE(OrvatCid().Matches(c.cid));
#if ORVAT_VST3_COM_COMPATIBLE
    // In the COM layout the first word is stored with its lowest byte first (F2AEE70D becomes 0D
    // E7 AE F2), and the second as two 16-bit halves, each with its bytes swapped (00DE 4F4E
    // becomes DE 00 4E 4F). The last two words keep their order.
    const unsigned char com[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                   'B',  'n',  '4',  '2',  'O',  'r',  'v',  'a'};
    EXPECT_EQ(std::memcmp(c.cid, com, 16), 0);
#endif
    EXPECT_EQ(c.cardinality, 0x7FFFFFFF);
    EXPECT_EQ(c.category, "Audio Module Class");
    EXPECT_EQ(c.name, "Orvat");
    EXPECT_EQ(c.subCategories, "Fx");
    EXPECT_EQ(c.vendor, "");
    EXPECT_EQ(c.version, "1.0.0");
    EXPECT_EQ(c.sdkVersion, "VST 3.7.12");
    EXPECT_EQ(c.classFlags, 2u);

    // Each call of the entry point returns the same object and adds a reference that the caller
    // has to release.
    vst3::IPluginFactory* first = module->FactoryEntry()();
    vst3::IPluginFactory* second = module->FactoryEntry()();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, module->Factory());
    EXPECT_EQ(first->addRef(), 4u); // the module's reference and the two calls
    // Three releases match the addRef above and the two entry calls. first and second are the same
    // object, so only the module's own reference is left.
    first->release();
    first->release();
    second->release();
}

TEST_F(OrvatModule, OffersOneEditorViewAtATime) {
    vst3::IPlugView* view = plugin->Controller()->createView(vst3::kViewTypeEditor);
    ASSERT_NE(view, nullptr);
    vst3::ViewRect size{};
    EXPECT_EQ(view->getSize(&size), vst3::kResultTrue);
    EXPECT_EQ(size.getWidth(), 644);
    EXPECT_EQ(size.getHeight(), 486);
    // While the first view is alive a second request gets null. Releasing the view makes room
    // again, as the next request shows.
    EXPECT_EQ(plugin->Controller()->createView(vst3::kViewTypeEditor), nullptr);
    view->release();
    view = plugin->Controller()->createView(vst3::kViewTypeEditor);
    ASSERT_NE(view, nullptr);
    view->release();
}

// The editor without a window, as tools and display-less tests open it.
TEST_F(OrvatModule, OffscreenEditorDrawsAtItsScaleAndTakesTheMouse) {
    std::string error;
    auto editor = vst3host::OffscreenEditor::Open(*plugin, 1.5f, &error);
    ASSERT_NE(editor, nullptr) << error;
    EXPECT_TRUE(editor->Frame());
    // The unscaled view of 644 x 486 times 1.5 gives 966 x 729.
    ASSERT_EQ(editor->Width(), 966);
    ASSERT_EQ(editor->Height(), 729);
    const vst3::OffscreenImage image = editor->Image();
    std::uint32_t background = 0;
    // Row 4, pixel 300, at four bytes per pixel. Rows are stride bytes apart, which need not equal
    // the width times four.
    std::memcpy(&background, image.data + 4 * image.stride + 300 * 4, 4); // (200, 3) unscaled
    // The mask drops the top byte and leaves the default theme's main_bg colour.
    EXPECT_EQ(background & 0xFFFFFF, 0xD0D0D5u) << std::hex << background;

    // Drops whatever opening the editor reported, so that only the click's own calls are searched.
    plugin->Handler().calls.clear();
    editor->Click(18, 142); // the Amp's power button
    bool switched = false;
    for (const auto& call : plugin->Handler().calls)
        switched = switched ||
                   (call.kind == vst3host::ComponentHandler::Kind::Perform && call.value == 0.0);
    EXPECT_TRUE(switched);
    EXPECT_TRUE(editor->Frame());
}

TEST_F(OrvatModule, FiftyFourParametersNamedRangedAndOrdered) {
    // The order is part of the contract with the host. The other tests address parameters by their
    // place in this list: 2 is Amp Drive, 12 Wet Mix, 13 Filter On, 52 Channel Mode and 53
    // Balance.
    const char* const names[54] = {
        "Filter Low Cutoff",
        "Filter High Cutoff",
        "Amp Drive",
        "Amp Out Gain",
        "Amp Auto Gain",
        "Amp Amount",
        "Speaker Size",
        "Speaker Fidelity",
        "Speaker Presence",
        "Speaker Amount",
        "Mix Flux",
        "Mix Dynamics",
        "Wet Mix",
        "Filter On",
        "Amp On",
        "Speaker On",
        "Global On",
        "Filter Low Peak",
        "Filter Low Slope",
        "Filter High Peak",
        "Filter High Slope",
        "Filter Residue Mix",
        "Amp Bias",
        "Amp Dyn. Bias",
        "Amp Hard Clip",
        "Amp Fold",
        "Amp Rectify",
        "Amp Smoothing",
        "Amp Emphasis Center",
        "Amp Emphasis Gain",
        "Amp Emphasis Width",
        "Amp Emphasis Compensate",
        "Speaker Bass Reflex",
        "Speaker Mid Pos",
        "Speaker Mid Gain",
        "Speaker Mid Width",
        "Speaker Reflection",
        "Speaker Damping",
        "Speaker X Scale",
        "Speaker X Scatter",
        "Speaker X Leak",
        "Speaker Y Scale",
        "Speaker Y Scatter",
        "Speaker Y Leak",
        "Speaker Z Scale",
        "Speaker Z Scatter",
        "Speaker Z Leak",
        "Mix Flux Scale Amp",
        "Mix Flux Scale Speaker",
        "Mix Flux Rate",
        "Mix Flux Chaos",
        "Mix Flux Stereo",
        "Mix Channel Mode",
        "Mix Balance",
    };
    const std::vector<vst3host::ParamInfo> params = plugin->Parameters();
    ASSERT_EQ(params.size(), 54u);
    VuskFx fx;
    fx.ExposeAllParams();
    for (size_t h = 0; h < 54; ++h) {
        const vst3host::ParamInfo& info = params[h];
        // hostParams translates a place in the host's list into an index in the engine's params;
        // the two orders are not interchangeable.
        const Param& p = fx.params[static_cast<size_t>(fx.hostParams[h])];
        EXPECT_EQ(info.title, names[h]) << h;
        const bool stepped = p.shape == ParamShape::kStepped;
        EXPECT_EQ(info.stepCount, stepped ? 1 : 0) << names[h];
        for (double n : {0.0, 0.3, 0.5, 1.0}) {
            // A stepped parameter has two values and switches at the middle: 0.3 gives 0 and 0.5
            // already gives 1.
            const float expected = stepped ? (n < 0.5 ? 0.0f : 1.0f) : p.FromNormalized(float(n));
            // The tolerance grows with the value, because ranges differ widely: 0.0001 around 0,
            // but about 0.1 around 1000.
            EXPECT_NEAR(plugin->ToPlain(info.id, n), expected, 1e-4 * (1 + std::fabs(expected)))
                << names[h] << " at " << n;
        }
        // Defaults: the engine's, except 0 for the switches and Channel Mode.
        EXPECT_NEAR(plugin->ToPlain(info.id, info.defaultNormalized),
                    stepped ? 0.0 : double(p.value), 1e-3 * (1 + std::fabs(double(p.value))))
            << names[h];
    }
    // The host sees the values the engine runs with: the four switches on.
    for (vst3::ParamID id : {13u, 14u, 15u, 16u})
        EXPECT_EQ(plugin->Controller()->getParamNormalized(id), 1.0) << id;
    EXPECT_EQ(plugin->Controller()->getParamNormalized(52), 0.0); // Channel Mode L / R
    std::vector<std::string> units;
    for (const vst3host::UnitDesc& u : plugin->UnitList()) units.push_back(u.name);
    for (const char* group : {"Filter", "Amp", "Speaker", "Mix"})
        EXPECT_NE(std::find(units.begin(), units.end(), group), units.end()) << group;

    ASSERT_EQ(plugin->Buses(vst3::kInput).size(), 1u);
    ASSERT_EQ(plugin->Buses(vst3::kOutput).size(), 1u);
    EXPECT_EQ(plugin->Buses(vst3::kInput)[0].name, "Input");
    EXPECT_EQ(plugin->Buses(vst3::kOutput)[0].name, "Main");
    // Starts with all bits set, so the 0 checked below must have been written by the call.
    vst3::uint32 contextFlags = 0xFFFFFFFF;
    ASSERT_TRUE(plugin->ProcessContextRequirements(contextFlags));
    EXPECT_EQ(contextFlags, 0u);
}

TEST_F(OrvatModule, AutomationPointsSplitTheBlockAtTheirOffsets) {
    ASSERT_TRUE(plugin->SetChannels(2));
    ASSERT_TRUE(plugin->Prepare(48000.0, 512));
    Reference ref;

    Block first(64, 0), firstRef(64, 0);
    // A block without changes first, to show that plug-in and reference agree before automation
    // comes into play.
    ASSERT_EQ(plugin->Process(first.inPtrs, first.outPtrs, 64, nullptr), vst3::kResultOk);
    ref.Run(firstRef, 0, 0, 64);
    EXPECT_EQ(first.out[0], firstRef.out[0]);

    // Drive and Out Gain at 10, Wet Mix at 5: applied at 5, then at 10.
    ParameterChanges changes;
    // The points are added by parameter, not by time: Wet Mix comes last here but takes effect
    // first.
    changes.Add(2, 10, 0.8);
    changes.Add(3, 10, 0.25);
    changes.Add(12, 2, 0.9); // an earlier point of the same parameter: only the last counts
    changes.Add(12, 5, 0.4);
    Block second(128, 64), secondRef(128, 64);
    ASSERT_EQ(plugin->Process(second.inPtrs, second.outPtrs, 128, &changes), vst3::kResultOk);
    // The stretches are 5, 5, 64 and 54 frames, 128 in all. A stretch ends at the next point or
    // after 64 frames, and the count starts again at a point, so the third runs from 10 to 74.
    ref.Run(secondRef, 64, 0, 5);
    // The plug-in's own conversion supplies the plain value, so the reference gets the same float
    // and the outputs can be compared exactly.
    ref.Set(VuskFx::kWetMix, Plain(12, 0.4));
    ref.Run(secondRef, 64, 5, 5);
    ref.Set(VuskFx::kDrive, Plain(2, 0.8));
    ref.Set(VuskFx::kOutGain, Plain(3, 0.25));
    ref.Run(secondRef, 64, 10, 64);
    ref.Run(secondRef, 64, 74, 54);
    EXPECT_EQ(second.out[0], secondRef.out[0]);
    EXPECT_EQ(second.out[1], secondRef.out[1]);

    // 200 frames without points: stretches of 64, 64, 64 and 8.
    Block third(200, 192), thirdRef(200, 192);
    ASSERT_EQ(plugin->Process(third.inPtrs, third.outPtrs, 200, nullptr), vst3::kResultOk);
    for (int pos = 0; pos < 200; pos += 64) ref.Run(thirdRef, 192, pos, std::min(64, 200 - pos));
    EXPECT_EQ(third.out[0], thirdRef.out[0]);
    EXPECT_EQ(third.out[1], thirdRef.out[1]);
}

TEST_F(OrvatModule, SaveAndRestoreGiveTheSameBytesAndValues) {
    ASSERT_TRUE(plugin->Prepare(48000.0, 256));
    ParameterChanges changes;
    changes.Add(2, 0, 0.7);
    changes.Add(13, 0, 0.0); // Filter On off
    changes.Add(53, 0, 0.8); // Balance
    Block b(64, 0);
    // The changes reach the plug-in with this block, so it has to run before the state is read.
    plugin->Process(b.inPtrs, b.outPtrs, 64, &changes);
    std::vector<uint8_t> saved;
    ASSERT_TRUE(plugin->GetState(saved));
    // 17 bytes come before the parameters, 54 floats take 216, each empty name is a single zero
    // byte and the flag takes 4: 17 + 216 + 2 + 4 = 239.
    ASSERT_EQ(saved.size(), 234u + 1 + 4); // chunk with two empty names, then the bypass flag

    auto other = Create();
    // A read may return fewer bytes than asked for, so the restore has to keep reading until a
    // field is complete.
    ASSERT_TRUE(other->SetState(saved, 1)) << "a stream that moves one byte per call";
    std::vector<uint8_t> again;
    ASSERT_TRUE(other->GetState(again));
    EXPECT_EQ(again, saved);
    EXPECT_EQ(Normalized(*other), Normalized(*plugin));
    EXPECT_NEAR(other->Controller()->getParamNormalized(2), 0.7, 1e-6);
    EXPECT_EQ(other->Controller()->getParamNormalized(13), 0.0);
}

TEST_F(OrvatModule, AFailingHostStreamRestoresNothingAndFailsTheSave) {
    std::vector<uint8_t> state;
    {
        VuskFx fx;
        fx.params[VuskFx::kDrive].SetValue(25.0f);
        fx.params[VuskFx::kZLeak].SetValue(80.0f);
        state = WriteStateChunk(fx, {"Crunch", false}, {});
    }
    // Snapshots of both sides: the controller's values and the component's saved bytes. A failed
    // restore must change neither.
    const std::vector<double> before = Normalized(*plugin);
    std::vector<uint8_t> savedBefore;
    ASSERT_TRUE(plugin->GetState(savedBefore));
    // Header and version alone; part of the parameter block; the whole chunk.
    for (const size_t good : {size_t(0), size_t(16), size_t(100), state.size()}) {
        FailingStream broken(state, good);
        EXPECT_EQ(plugin->Component()->setState(&broken), vst3::kResultFalse) << good;
        EXPECT_EQ(Normalized(*plugin), before) << good;
        std::vector<uint8_t> now;
        plugin->GetState(now);
        EXPECT_EQ(now, savedBefore) << good;
        // The same limit is used for writing, but only while it is too small for the whole save;
        // with enough room the save would succeed.
        if (good < savedBefore.size()) {
            FailingStream full({}, good);
            EXPECT_EQ(plugin->Component()->getState(&full), vst3::kResultFalse) << good;
        }
    }
}

TEST_F(OrvatModule, OldHeaderIsAcceptedBadHeaderOrVersionChangesNothing) {
    std::vector<uint8_t> state;
    {
        VuskFx fx;
        fx.params[VuskFx::kDrive].SetValue(25.0f);
        state = WriteStateChunk(fx, {"Crunch", true}, {}); // a preset-style chunk, no flag
    }
    const std::vector<double> before = Normalized(*plugin);
    std::vector<uint8_t> savedBefore;
    plugin->GetState(savedBefore);

    // Four ways to be refused: a wrong header letter, version 0x0601 (1537, one below the accepted
    // 1538), a version raised by 0x20000 through its third byte, and data that ends within the
    // header.
    for (auto mutate : std::vector<void (*)(std::vector<uint8_t>&)>{
             [](std::vector<uint8_t>& s) { s[0] = 'X'; },
             [](std::vector<uint8_t>& s) { s[12] = 0x01, s[13] = 0x06, s[14] = 0, s[15] = 0; },
             [](std::vector<uint8_t>& s) { s[14] = 0x02; },
             [](std::vector<uint8_t>& s) { s.resize(10); }}) {
        std::vector<uint8_t> bad = state;
        mutate(bad);
        EXPECT_FALSE(plugin->SetState(bad));
        EXPECT_EQ(Normalized(*plugin), before);
        std::vector<uint8_t> now;
        plugin->GetState(now);
        EXPECT_EQ(now, savedBefore);
    }

    std::vector<uint8_t> old = state;
    // Both header names are 11 characters long, so everything behind them stays at its offset.
    std::memcpy(old.data(), "DumvexState", 11);
    old[12] = 0x02, old[13] = 0x06, old[14] = 0, old[15] = 0; // 1538
    ASSERT_TRUE(plugin->SetState(old));
    EXPECT_NEAR(plugin->ToPlain(2, plugin->Controller()->getParamNormalized(2)), 25.0, 1e-4);
    std::vector<uint8_t> now;
    plugin->GetState(now);
    // Written back with today's header and version; the amp design stays modified.
    EXPECT_EQ(std::string(now.begin(), now.begin() + 11), "Orvat_State");
    // The names start at 233, after 17 bytes and 54 floats. The explicit length of 8 keeps the
    // closing zero in the expected string.
    EXPECT_EQ(std::string(now.begin() + 233, now.begin() + 241), std::string("Crunch*\0", 8));
}

TEST_F(OrvatModule, FirstSetUpLoadsTheStartPreset) {
    // The fixture's instance was made before the presets existed, so it is replaced by one created
    // after them.
    plugin.reset();
    PutPreset("Bass.orvat", 20.0f);
    // Drive tells the files apart: 30 means that this one was loaded although Bass.orvat comes
    // earlier in the alphabet.
    PutPreset("start here.orvat", 30.0f);
    plugin = Create();
    ASSERT_TRUE(plugin->Prepare(48000.0, 256));
    EXPECT_NEAR(plugin->ToPlain(2, plugin->Controller()->getParamNormalized(2)), 30.0, 1e-4);

    // A restore before the first set-up prevents it.
    auto restored = Create();
    std::vector<uint8_t> state;
    {
        VuskFx fx;
        fx.params[VuskFx::kDrive].SetValue(12.0f);
        state = WriteStateChunk(fx, {}, {});
    }
    // The start preset is still on disk, so a Drive of 12 after Prepare shows that the restored
    // state was not overwritten.
    ASSERT_TRUE(restored->SetState(state));
    ASSERT_TRUE(restored->Prepare(48000.0, 256));
    EXPECT_NEAR(restored->ToPlain(2, restored->Controller()->getParamNormalized(2)), 12.0, 1e-4);
}

TEST_F(OrvatModule, ChannelModeResetsBalance) {
    ASSERT_TRUE(plugin->Prepare(48000.0, 256));
    Block b(64, 0);
    ParameterChanges balance;
    // Balance is set in a block of its own, so the 0 found later can only come from the mode
    // change.
    balance.Add(53, 0, 0.65); // Balance 30
    plugin->Process(b.inPtrs, b.outPtrs, 64, &balance);
    ParameterChanges mode;
    mode.Add(52, 3, 1.0); // Channel Mode M / S
    plugin->Process(b.inPtrs, b.outPtrs, 64, &mode);

    std::vector<uint8_t> state;
    ASSERT_TRUE(plugin->GetState(state));
    float stored = -1.0f;
    // The chunk holds the parameters in the engine's order, four bytes each from offset 17, so the
    // engine's index is used here and not the host's 53. The offset is not a multiple of four,
    // hence memcpy.
    std::memcpy(&stored, state.data() + 17 + 4 * VuskFx::kBalance, 4);
    EXPECT_EQ(stored, 0.0f);
    std::memcpy(&stored, state.data() + 17 + 4 * VuskFx::kChannelMode, 4);
    EXPECT_EQ(stored, 1.0f);
}

} // namespace

namespace {

TEST_F(OrvatModule, MonoAndBlocksLongerThanTheSetUpProcessWithinTheirBuffers) {
    ASSERT_TRUE(plugin->SetChannels(1));
    ASSERT_TRUE(plugin->Prepare(44100.0, 256));
    // 1, 64 and 65 lie around the 64-frame stretch; 1000 and 4096 exceed the 256 frames announced
    // to Prepare and must still be processed in full.
    for (int frames : {256, 1, 64, 65, 1000, 4096}) {
        // The buffers hold exactly the frames passed, so an access beyond the block would leave
        // the vector.
        std::vector<float> in = Signal(0, frames, 0), out(static_cast<size_t>(frames), 9.0f);
        const float* ins[1] = {in.data()};
        float* outs[1] = {out.data()};
        ParameterChanges changes;
        // The point lies on the last frame, which leaves a stretch of a single frame: 65 frames
        // split into 64 and 1. With one frame the offset is 0.
        changes.Add(2, frames - 1, 0.9);
        ASSERT_EQ(plugin->Process(ins, outs, frames, &changes), vst3::kResultOk) << frames;
        for (float v : out) ASSERT_TRUE(std::isfinite(v)) << frames;
    }
}

} // namespace
