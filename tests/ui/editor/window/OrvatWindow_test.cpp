// Orvat's editor as a Linux host shows it: the built module loaded through the
// host library, its view attached to a host parent window at 100, 150 and
// 200 % (the size setting of the test's data folder), an audio thread
// processing the demo phrase as a host's would. First frames, clicks and drags by XTest, and
// open/close cycles that leave nothing behind.

#include "tests/support/TempDir.h"
#include "tests/support/window/TestHost.h"
#include "tests/support/window/XUser.h"

#include "platform/host/Vst3Module.h"
#include "platform/host/Vst3Plugin.h"
#include "platform/vst3/abi/PlugView.h"
#include "tools/demo/DemoSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

using namespace windowtest;

namespace {

vst3::Uid OrvatClassId() {
    return vst3::Uid::FromWords(0xF2AEE70D, 0x00DE4F4E, vst3::FourCC("Bn42"), vst3::FourCC("Orva"));
}

// Processes blocks of the demo phrase, looped, at about real time while it
// lives, as a host playing a track would.
class AudioThread {
public:
    explicit AudioThread(vst3host::Plugin& plugin) : mPlugin(plugin), mDemo(MakeDemoSignal(48000)) {
        mThread = std::thread([this] { Run(); });
    }
    ~AudioThread() {
        mStop = true;
        mThread.join();
    }
    // The next block carries a host automation point of the parameter.
    void Automate(vst3::ParamID id, double value) {
        mAutomateValue = value;
        mAutomateId = id;
        mAutomate = true;
    }

private:
    void Run() {
        constexpr size_t kBlock = 256;
        std::vector<float> l(kBlock), r(kBlock), ol(kBlock), orr(kBlock);
        const size_t frames = mDemo.size() / 2;
        size_t pos = 0;
        while (!mStop) {
            for (size_t i = 0; i < kBlock; ++i, pos = (pos + 1) % frames) {
                l[i] = mDemo[2 * pos];
                r[i] = mDemo[2 * pos + 1];
            }
            const float* in[2] = {l.data(), r.data()};
            float* out[2] = {ol.data(), orr.data()};
            vst3host::ParameterChanges changes;
            if (mAutomate.exchange(false)) changes.Add(mAutomateId, 0, mAutomateValue);
            mPlugin.Process(in, out, static_cast<int>(kBlock), &changes);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    vst3host::Plugin& mPlugin;
    const std::vector<float> mDemo;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mAutomate{false};
    std::atomic<vst3::ParamID> mAutomateId{0};
    std::atomic<double> mAutomateValue{0.0};
    std::thread mThread;
};

vst3::ParamID IdOf(const vst3host::Plugin& plugin, const std::string& title) {
    for (const auto& p : plugin.Parameters())
        if (p.title == title) return p.id;
    ADD_FAILURE() << "no parameter " << title;
    return 0;
}

// Runs the host's loop while a user acts on another thread.
void AsUser(TestRunLoop& loop, const std::function<void(XUser&)>& act) {
    std::atomic<bool> done{false};
    std::thread user([&] {
        XUser u;
        if (u.Ok()) {
            act(u);
            // A failed step can leave a menu open, whose modal loop would then
            // wait for ever: close whatever is still open so the test fails
            // instead of hanging.
            for (int i = 0; i < 20 && u.CountPopups() > 0; ++i) {
                u.Key("Escape");
                XUser::Sleep(100);
            }
        }
        done = true;
    });
    loop.RunUntil([&] { return done.load(); }, 10000);
    user.join();
    loop.RunFor(150);
}

// The process's open file descriptors.
int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

bool Near(uint32_t rgb, uint32_t expected, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

class OrvatWindow : public ::testing::Test {
protected:
    void SetUp() override {
        display = UseTestDisplay();
        if (!display) GTEST_SKIP() << "ORVAT_TEST_DISPLAY names no X display";
        setenv("XDG_DATA_HOME", tmp.Sub("data").c_str(), 1);
        std::string error;
        module = vst3host::Module::Load(ORVAT_BUNDLE, &error);
        ASSERT_NE(module, nullptr) << error;
    }
    void TearDown() override {
        plugin.reset();
        module.reset();
        unsetenv("XDG_DATA_HOME");
    }
    void MakePlugin(int percent) {
        tmp.Put("data/Brellin42/Orvat Data/userSettings.dat",
                "ui_size_percent\n" + std::to_string(percent) + "\nui_theme\nDefault.txt\n");
        std::string error;
        plugin = vst3host::Plugin::Create(*module, OrvatClassId().bytes, &error);
        ASSERT_NE(plugin, nullptr) << error;
        ASSERT_TRUE(plugin->SetChannels(2));
        ASSERT_TRUE(plugin->Prepare(48000.0, 512));
    }

    // A new editor view with its frame, attached to the host's window;
    // null (with the failure noted) when it would not open.
    vst3::IPlugView* OpenView(TestFrame& frame, const HostParentWindow& parent) {
        vst3::IPlugView* view = plugin->Controller()->createView(vst3::kViewTypeEditor);
        if (!view) {
            ADD_FAILURE() << "the editor gave no view";
            return nullptr;
        }
        view->setFrame(&frame);
        if (view->attached(parent.Handle(), "X11EmbedWindowID") != vst3::kResultOk) {
            ADD_FAILURE() << "the view would not attach";
            view->setFrame(nullptr);
            view->release();
            return nullptr;
        }
        return view;
    }

    // Removes the view from the host's window and lets it go.
    static void CloseView(vst3::IPlugView* view) {
        EXPECT_EQ(view->removed(), vst3::kResultOk);
        view->setFrame(nullptr);
        view->release();
    }

    const char* display = nullptr;
    TempDir tmp;
    std::unique_ptr<vst3host::Module> module;
    std::unique_ptr<vst3host::Plugin> plugin;
};

TEST_F(OrvatWindow, OpensAtEachScaleDrawsAndTakesTheMouse) {
    DisplayLock lock(display);
    HostParentWindow parent(1400, 1000);
    ASSERT_TRUE(parent.Ok());

    for (int percent : {100, 150, 200}) {
        SCOPED_TRACE(percent);
        MakePlugin(percent);
        AudioThread audio(*plugin);
        TestRunLoop loop;
        TestFrame frame(loop);
        vst3::IPlugView* view = plugin->Controller()->createView(vst3::kViewTypeEditor);
        ASSERT_NE(view, nullptr);
        view->setFrame(&frame);
        vst3::ViewRect size{};
        ASSERT_EQ(view->getSize(&size), vst3::kResultTrue);
        const float s = static_cast<float>(percent) / 100.f;
        EXPECT_EQ(size.getWidth(), static_cast<int>(644 * s));
        EXPECT_EQ(size.getHeight(), static_cast<int>(486 * s));
        ASSERT_EQ(view->attached(parent.Handle(), "X11EmbedWindowID"), vst3::kResultOk);
        loop.RunFor(400);
        {
            XUser look;
            const Screenshot shot = look.Grab(0, 0, size.getWidth(), size.getHeight());
            shot.WritePNG(std::string(ORVAT_WINDOW_TEST_OUTPUT) + "/orvat-window-" +
                          std::to_string(percent) + ".png");
            auto at = [&](float x, float y) {
                return shot.At(static_cast<int>(x * s), static_cast<int>(y * s));
            };
            EXPECT_TRUE(Near(at(200, 3), 0xD0D0D5, 3)) << std::hex << at(200, 3);    // background
            EXPECT_TRUE(Near(at(150, 60), 0xE7E7EB, 10)) << std::hex << at(150, 60); // row panel
            // Logo letters: dark pixels in the logo's box.
            int dark = 0;
            for (float x = 8; x < 80; x += 1)
                for (float y = 8; y < 28; y += 1) dark += (at(x, y) & 0xFF) < 0x80 ? 1 : 0;
            EXPECT_GT(dark, 50);
        }
        if (percent == 100) {
            auto grab = [&](int x, int y) {
                XUser look;
                return look.Grab(0, 0, size.getWidth(), size.getHeight()).At(x, y);
            };
            const uint32_t ampRow = grab(230, 166);
            plugin->Handler().calls.clear();
            AsUser(loop, [](XUser& u) { u.Click(18, 142); }); // Amp On
            loop.RunFor(100);
            EXPECT_NE(grab(230, 166), ampRow) << "the Amp overlay shows";
            using Kind = vst3host::ComponentHandler::Kind;
            const vst3::ParamID ampOn = IdOf(*plugin, "Amp On");
            int edits = 0;
            for (const auto& call : plugin->Handler().calls)
                if (call.kind == Kind::Perform && call.id == ampOn) {
                    ++edits;
                    EXPECT_EQ(call.value, 0.0);
                }
            EXPECT_EQ(edits, 1);

            plugin->Handler().calls.clear();
            AsUser(loop, [](XUser& u) { u.Drag(58, 224, 0, -5, 8); });
            const vst3::ParamID drive = IdOf(*plugin, "Amp Drive");
            const auto& calls = plugin->Handler().calls;
            ASSERT_GE(calls.size(), 3u);
            EXPECT_EQ(calls.front().kind, Kind::Begin);
            EXPECT_EQ(calls.front().id, drive);
            EXPECT_EQ(calls.back().kind, Kind::End);
            double last = -1;
            for (const auto& call : calls)
                if (call.kind == Kind::Perform && call.id == drive) {
                    EXPECT_GE(call.value, last);
                    last = call.value;
                }
            EXPECT_GT(last, 0.0);

            // A click on Drive, then 20 and Enter: 20 dB through the host.
            plugin->Handler().calls.clear();
            AsUser(loop, [](XUser& u) { u.Click(58, 224); });
            loop.RunFor(500); // the entry opens a moment after the release
            AsUser(loop, [](XUser& u) {
                u.Type("20");
                u.Key("Return");
            });
            bool typed = false;
            for (const auto& call : plugin->Handler().calls)
                if (call.kind == Kind::Perform && call.id == drive)
                    typed =
                        typed || std::fabs(call.value - plugin->ToNormalized(drive, 20.0)) < 1e-4;
            EXPECT_TRUE(typed);

            // Resting on Out Gain shows its help below it; a click hides it.
            const uint32_t below = grab(240, 272);
            AsUser(loop, [](XUser& u) { u.MoveTo(250, 236); });
            loop.RunFor(1300);
            const uint32_t withHelp = grab(240, 272);
            EXPECT_NE(withHelp, below);
            AsUser(loop, [](XUser& u) { u.Click(250, 236); });
            loop.RunFor(600);
            EXPECT_EQ(grab(240, 272), below);

            // Host-side changes reach the editor within two idle periods:
            // automation in the processed blocks, then a restored state.
            auto region = [&](int x0, int y0, int x1, int y1) {
                XUser look;
                const Screenshot shot = look.Grab(0, 0, size.getWidth(), size.getHeight());
                std::vector<uint32_t> pixels;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x) pixels.push_back(shot.At(x, y));
                return pixels;
            };
            std::vector<uint8_t> state;
            ASSERT_TRUE(plugin->GetState(state));
            const auto knobBefore = region(18, 184, 98, 264);
            audio.Automate(drive, 0.95);
            loop.RunFor(100);
            EXPECT_NE(region(18, 184, 98, 264), knobBefore) << "automated Drive shows";
            ASSERT_TRUE(plugin->SetState(state));
            loop.RunFor(1000); // the knob glides back and its change mark ends
            EXPECT_EQ(region(18, 184, 98, 264), knobBefore) << "the restored Drive shows";

            // The Amp card opens the Amp designer panel after its slide (its
            // light rows replace the dark analyser there); a second click on
            // the card, now tall, closes it.
            auto light = [](uint32_t rgb) { return ((rgb >> 16) & 0xFF) > 0x60; };
            // Away from the knobs, so that the analyser's section view ends.
            AsUser(loop, [](XUser& u) { u.MoveTo(200, 3); });
            loop.RunFor(800);
            EXPECT_FALSE(light(grab(320, 400)));
            AsUser(loop, [](XUser& u) { u.Click(474, 434); });
            loop.RunFor(400);
            EXPECT_TRUE(light(grab(320, 400))) << "the Amp panel shows";
            // Its Hard Clip row takes a drag and sends its edits.
            plugin->Handler().calls.clear();
            AsUser(loop, [](XUser& u) { u.Drag(358, 370, 0, -5, 6); });
            const vst3::ParamID hardClip = IdOf(*plugin, "Amp Hard Clip");
            int clipEdits = 0;
            for (const auto& call : plugin->Handler().calls)
                if (call.kind == Kind::Perform && call.id == hardClip) ++clipEdits;
            EXPECT_GT(clipEdits, 0);
            ASSERT_FALSE(plugin->Handler().calls.empty());
            EXPECT_EQ(plugin->Handler().calls.back().kind, Kind::End);
            AsUser(loop, [](XUser& u) {
                u.Click(474, 314);
                u.MoveTo(200, 3);
            });
            loop.RunFor(800);
            EXPECT_FALSE(light(grab(320, 400))) << "the Amp panel closed";

            // The Amp map button opens the map page over the analyser; its
            // close button returns.
            const uint32_t screen = grab(470, 200);
            AsUser(loop, [](XUser& u) { u.Click(260, 144); });
            loop.RunFor(500);
            XUser look;
            look.Grab(0, 0, size.getWidth(), size.getHeight())
                .WritePNG(std::string(ORVAT_WINDOW_TEST_OUTPUT) + "/orvat-window-map.png");
            EXPECT_NE(grab(470, 200), screen);
            AsUser(loop, [](XUser& u) { u.Click(628, 18); });
            loop.RunFor(500);
            EXPECT_TRUE(Near(grab(200, 3), 0xD0D0D5, 3));
        }
        CloseView(view);
        EXPECT_EQ(loop.Timers(), 0);
        EXPECT_EQ(loop.Handlers(), 0);
    }
    EXPECT_EQ(parent.Children(), 0u) << "a window was left behind";
}

// The analyser's mode labels, in unscaled pixels: 56 × 24 boxes from x = 398
// every 60, y = 42 (row is grabbed from y = 40). The chosen one has an opaque
// dark grey face and white text; the others darken the analyser's background
// and have grey text, never as bright as the chosen one's.
enum class ModeLabel { Hidden, Off, On };
ModeLabel ModeLabelAt(const Screenshot& row, int index) {
    int chosenFace = 0, otherFace = 0, bright = 0;
    for (int y = 2; y < 24; ++y)
        for (int x = 398 + 60 * index + 2; x < 398 + 60 * index + 54; ++x) {
            const uint32_t rgb = row.At(x, y);
            chosenFace += Near(rgb, 0x333333, 4) ? 1 : 0;
            otherFace += Near(rgb, 0x080808, 3) ? 1 : 0;
            bright += (rgb & 0xFF) > 0xA0 ? 1 : 0;
        }
    if (chosenFace > 500 && bright > 10) return ModeLabel::On;
    if (otherFace > 500 && bright == 0) return ModeLabel::Off;
    return ModeLabel::Hidden;
}

TEST_F(OrvatWindow, HoveringTheAnalyserShowsItsModesAndTheChosenOneStaysForTheNextEditor) {
    DisplayLock lock(display);
    HostParentWindow parent(1400, 1000);
    ASSERT_TRUE(parent.Ok());
    MakePlugin(100);
    AudioThread audio(*plugin);
    TestRunLoop loop;
    TestFrame frame(loop);
    // The labels of Wave (0) and Spectrum (1) as the screen shows them.
    std::pair<ModeLabel, ModeLabel> shown;
    auto labels = [&] {
        XUser look;
        const Screenshot row = look.Grab(0, 40, 644, 26);
        shown = {ModeLabelAt(row, 0), ModeLabelAt(row, 1)};
        return shown;
    };
    auto waitFor = [&](ModeLabel wave, ModeLabel spectrum) {
        const std::pair<ModeLabel, ModeLabel> want{wave, spectrum};
        return loop.RunUntil([&] { return labels() == want; }, 3000);
    };
    auto grabScreen = [] {
        XUser look;
        return look.Grab(310, 70, 328, 300);
    };

    vst3::IPlugView* view = OpenView(frame, parent);
    ASSERT_NE(view, nullptr);
    AsUser(loop, [](XUser& u) { u.MoveTo(200, 3); });
    ASSERT_TRUE(waitFor(ModeLabel::Hidden, ModeLabel::Hidden)) << "no labels away from it";
    AsUser(loop, [](XUser& u) { u.MoveTo(470, 200); });
    ASSERT_TRUE(waitFor(ModeLabel::On, ModeLabel::Off)) << "hovering shows Wave chosen";
    const Screenshot wave = grabScreen();

    AsUser(loop, [](XUser& u) { u.Click(486, 54); }); // "Spectrum"
    EXPECT_TRUE(waitFor(ModeLabel::Off, ModeLabel::On)) << "Spectrum chosen";
    // The analyser draws another picture: its pixels differ from the wave's
    // in most of the screen area, not only where the trace moved.
    const Screenshot spectrum = grabScreen();
    spectrum.WritePNG(std::string(ORVAT_WINDOW_TEST_OUTPUT) + "/orvat-window-spectrum.png");
    int differing = 0;
    for (int y = 0; y < 300; y += 4)
        for (int x = 0; x < 328; x += 4) differing += wave.At(x, y) != spectrum.At(x, y) ? 1 : 0;
    EXPECT_GT(differing, 82 * 75 / 10);
    AsUser(loop, [](XUser& u) { u.MoveTo(200, 3); });
    EXPECT_TRUE(waitFor(ModeLabel::Hidden, ModeLabel::Hidden)) << "the labels hide again";
    CloseView(view);
    loop.RunFor(100);

    // The next editor of this plug-in opens in Spectrum.
    view = OpenView(frame, parent);
    ASSERT_NE(view, nullptr);
    AsUser(loop, [](XUser& u) { u.MoveTo(470, 200); });
    EXPECT_TRUE(waitFor(ModeLabel::Off, ModeLabel::On))
        << "the next editor shows " << static_cast<int>(shown.first) << " "
        << static_cast<int>(shown.second);
    CloseView(view);
    EXPECT_EQ(loop.Timers(), 0);
    EXPECT_EQ(loop.Handlers(), 0);
}

// The product information of this process as the plug-in writes it.
std::string ExpectedProductInfo() {
    char exe[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    utsname name{};
    uname(&name);
    const std::string lines[] = {"(hit ctrl+c to copy this)",
                                 "",
                                 "Product: Orvat",
                                 "Version: 1.0.0",
                                 "Format: VST3",
                                 "Arch: x86-64",
                                 "Host: " + std::string(exe, n > 0 ? static_cast<size_t>(n) : 0),
                                 std::string("OS: Linux ") + name.release,
                                 "Buffersize: 256",
                                 "Samplerate: 48000",
                                 "Channels: 2"};
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

TEST_F(OrvatWindow, SettingsAndPresetCommandsThroughTheWindow) {
    DisplayLock lock(display);
    HostParentWindow parent(1400, 1000);
    ASSERT_TRUE(parent.Ok());
    MakePlugin(100);
    AudioThread audio(*plugin);
    TestRunLoop loop;
    TestFrame frame(loop);
    vst3::IPlugView* view = OpenView(frame, parent);
    ASSERT_NE(view, nullptr);
    loop.RunFor(400);
    float scale = 1.f;
    const auto gear = [&](XUser& u) {
        XUser::Sleep(450); // never a double click
        u.MoveTo(static_cast<int>(624 * scale), static_cast<int>(18 * scale));
        XUser::Sleep(100);
        u.Click(static_cast<int>(624 * scale), static_cast<int>(18 * scale));
        ASSERT_EQ(u.WaitForPopups(1).size(), 1u);
    };
    const auto presetMenu = [](XUser& u) {
        XUser::Sleep(450);
        u.MoveTo(322, 18);
        XUser::Sleep(100);
        u.Click(322, 18);
        ASSERT_EQ(u.WaitForPopups(1).size(), 1u);
    };

    // Escape closes the settings menu with nothing changed.
    AsUser(loop, [&](XUser& u) {
        gear(u);
        u.Key("Escape");
        XUser::Sleep(100);
        EXPECT_EQ(u.CountPopups(), 0u);
    });
    EXPECT_TRUE(frame.requests.empty());

    // The keyboard into "Resize UI", then 150 %.
    AsUser(loop, [&](XUser& u) {
        gear(u);
        for (const char* key : {"Down", "Down", "Down", "Down", "Right"}) u.Key(key);
        ASSERT_EQ(u.WaitForPopups(2).size(), 2u);
        for (const char* key : {"Down", "Down", "Return"}) u.Key(key);
        XUser::Sleep(100);
        EXPECT_EQ(u.CountPopups(), 0u);
    });
    ASSERT_FALSE(frame.requests.empty());
    EXPECT_EQ(frame.requests.back().getWidth(), 966);
    EXPECT_EQ(frame.requests.back().getHeight(), 729);
    vst3::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), vst3::kResultTrue);
    EXPECT_EQ(size.getWidth(), 966);
    EXPECT_EQ(size.getHeight(), 729);
    scale = 1.5f;
    // Stored for the next editor.
    EXPECT_NE(tmp.Get("data/Brellin42/Orvat Data/userSettings.dat").find("ui_size_percent\n150\n"),
              std::string::npos);

    // The product information, copied whole with Ctrl+C.
    std::string copied;
    AsUser(loop, [&](XUser& u) {
        gear(u);
        for (const char* key : {"Down", "Down", "Return"}) u.Key(key);
        Geometry box;
        ASSERT_TRUE(u.WaitForDialog("Product Info", box));
        u.Key("c", true);
        copied = u.ReadClipboard();
        u.Key("Return");
        EXPECT_TRUE(u.WaitForNoTitled("Product Info"));
    });
    EXPECT_EQ(copied, ExpectedProductInfo());

    // Back to 100 % for the clicks below, which are in unscaled pixels.
    AsUser(loop, [&](XUser& u) {
        gear(u);
        for (const char* key : {"Down", "Down", "Down", "Down", "Right"}) u.Key(key);
        ASSERT_EQ(u.WaitForPopups(2).size(), 2u);
        u.Key("Return");
        XUser::Sleep(100);
    });
    ASSERT_EQ(view->getSize(&size), vst3::kResultTrue);
    ASSERT_EQ(size.getWidth(), 644);
    scale = 1.f;

    // Save Preset with a typed name; the same name again asks first.
    const std::string saved = tmp.Sub("data/Brellin42/Orvat Presets/Mine.orvat");
    auto openSave = [&](XUser& u, Geometry& box) {
        presetMenu(u);
        u.Key("Down");
        u.Key("Return");
        return u.WaitForDialog("Save", box);
    };
    AsUser(loop, [&](XUser& u) {
        Geometry box;
        ASSERT_TRUE(openSave(u, box));
        u.Type("Mine");
        u.Key("Return");
        EXPECT_TRUE(u.WaitForNoTitled("Save"));
    });
    EXPECT_TRUE(std::filesystem::is_regular_file(saved));
    AsUser(loop, [&](XUser& u) {
        Geometry box;
        ASSERT_TRUE(openSave(u, box));
        u.Type("Mine");
        u.Key("Return");
        EXPECT_TRUE(u.WaitForTitled("Replace File", box));
        u.Key("Escape");
        EXPECT_TRUE(u.WaitForNoTitled("Replace File"));
        u.Key("Escape");
        EXPECT_TRUE(u.WaitForNoTitled("Save"));
    });

    // Choosing the preset applies it and tells the host once.
    plugin->Handler().calls.clear();
    AsUser(loop, [&](XUser& u) {
        presetMenu(u);
        for (const char* key : {"Down", "Down", "Down", "Return"}) u.Key(key);
        XUser::Sleep(100);
        EXPECT_EQ(u.CountPopups(), 0u);
    });
    int restarts = 0;
    for (const auto& call : plugin->Handler().calls)
        if (call.kind == vst3host::ComponentHandler::Kind::Restart) {
            ++restarts;
            EXPECT_EQ(call.flags, vst3::kParamValuesChanged);
        }
    EXPECT_EQ(restarts, 1);

    CloseView(view);

    // The next editor opens at the stored size.
    view = plugin->Controller()->createView(vst3::kViewTypeEditor);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->getSize(&size), vst3::kResultTrue);
    EXPECT_EQ(size.getWidth(), 644);
    view->release();
}

TEST_F(OrvatWindow, ResizeUIInAHostThatAsksTheViewItsSizeFirst) {
    // The host's window is the view's size and follows the view's requests;
    // before it resizes it compares the request with getSize.
    DisplayLock lock(display);
    MakePlugin(100);
    AudioThread audio(*plugin);
    TestRunLoop loop;
    TestFrame frame(loop);
    frame.style = ResizeStyle::AsksGetSize;
    vst3::IPlugView* view = plugin->Controller()->createView(vst3::kViewTypeEditor);
    ASSERT_NE(view, nullptr);
    view->setFrame(&frame);
    vst3::ViewRect size{};
    ASSERT_EQ(view->getSize(&size), vst3::kResultTrue);
    HostParentWindow parent(size.getWidth(), size.getHeight());
    ASSERT_TRUE(parent.Ok());
    frame.resizeWindow = [&](int w, int h) { parent.Resize(w, h); };
    ASSERT_EQ(view->attached(parent.Handle(), "X11EmbedWindowID"), vst3::kResultOk);
    loop.RunFor(400);

    const struct Step {
        int percent, width, height;
        const char* keys; // in the "Resize UI" sub-menu
    } steps[] = {{150, 966, 729, "Down Down Return"}, {100, 644, 486, "Return"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.percent);
        const float was = step.percent == 150 ? 1.f : 1.5f;
        AsUser(loop, [&](XUser& u) {
            XUser::Sleep(450); // never a double click
            const int gx = static_cast<int>(624 * was), gy = static_cast<int>(18 * was);
            u.MoveTo(gx, gy);
            XUser::Sleep(100);
            u.Click(gx, gy);
            ASSERT_EQ(u.WaitForPopups(1).size(), 1u);
            for (const char* key : {"Down", "Down", "Down", "Down", "Right"}) u.Key(key);
            ASSERT_EQ(u.WaitForPopups(2).size(), 2u);
            std::string keys = step.keys;
            for (size_t at = 0; at < keys.size();) {
                const size_t end = std::min(keys.find(' ', at), keys.size());
                u.Key(keys.substr(at, end - at).c_str());
                at = end + 1;
            }
            XUser::Sleep(100);
            EXPECT_EQ(u.CountPopups(), 0u);
        });
        loop.RunFor(400);
        int w = 0, h = 0;
        parent.Size(w, h);
        EXPECT_EQ(w, step.width);
        EXPECT_EQ(h, step.height);
        ASSERT_EQ(view->getSize(&size), vst3::kResultTrue);
        EXPECT_EQ(size.getWidth(), step.width);
        EXPECT_EQ(size.getHeight(), step.height);
        EXPECT_NE(tmp.Get("data/Brellin42/Orvat Data/userSettings.dat")
                      .find("ui_size_percent\n" + std::to_string(step.percent) + "\n"),
                  std::string::npos);

        // The editor fills the host's window to its edges: no black margin,
        // and the gear (the way back) is inside it.
        XUser look;
        const Screenshot shot = look.Grab(0, 0, step.width, step.height);
        shot.WritePNG(std::string(ORVAT_WINDOW_TEST_OUTPUT) + "/orvat-window-resized-" +
                      std::to_string(step.percent) + ".png");
        int black = 0;
        for (int x = 0; x < step.width; ++x)
            black += (shot.At(x, step.height - 1) == 0) + (shot.At(x, step.height - 2) == 0);
        for (int y = 0; y < step.height; ++y)
            black += (shot.At(step.width - 1, y) == 0) + (shot.At(step.width - 2, y) == 0);
        EXPECT_EQ(black, 0);
        const float s = static_cast<float>(step.percent) / 100.f;
        EXPECT_TRUE(Near(shot.At(static_cast<int>(200 * s), 3), 0xD0D0D5, 3))
            << std::hex << shot.At(static_cast<int>(200 * s), 3);
        EXPECT_TRUE(
            Near(shot.At(static_cast<int>(640 * s), static_cast<int>(480 * s)), 0xD0D0D5, 12))
            << std::hex << shot.At(static_cast<int>(640 * s), static_cast<int>(480 * s));
    }
    CloseView(view);
}

TEST_F(OrvatWindow, TheLastOfFiveThousandPresetsIsReachedByKeysAndLoads) {
    // 50 banks of 100: the banks' menu about fits the screen, each bank's
    // menu is twice as tall as the screen.
    std::string preset;
    {
        MakePlugin(100);
        std::vector<uint8_t> state;
        ASSERT_TRUE(plugin->GetState(state));
        preset.assign(state.begin(), state.end() - 4); // without the host's bypass flag
        plugin.reset();
    }
    for (int f = 10; f < 60; ++f)
        for (int i = 0; i < 100; ++i)
            tmp.Put("data/Brellin42/Orvat Presets/Bank " + std::to_string(f) + "/Preset " +
                        std::to_string(f * 100 + i) + ".orvat",
                    preset);
    // The last one alone has Drive at 40 dB (the state's float at byte 45).
    const float drive = 40.f;
    std::memcpy(&preset[45], &drive, 4);
    tmp.Put("data/Brellin42/Orvat Presets/Bank 59/Preset 5999.orvat", preset);
    DisplayLock lock(display);
    HostParentWindow parent(1400, 1000);
    ASSERT_TRUE(parent.Ok());
    MakePlugin(100);
    TestRunLoop loop;
    TestFrame frame(loop);
    vst3::IPlugView* view = OpenView(frame, parent);
    ASSERT_NE(view, nullptr);
    loop.RunFor(400);
    plugin->Handler().calls.clear();
    AsUser(loop, [&](XUser& u) {
        XUser::Sleep(450);
        u.MoveTo(322, 18);
        XUser::Sleep(100);
        u.Click(322, 18);
        ASSERT_EQ(u.WaitForPopups(1).size(), 1u);
        // The menu takes the keyboard just after it shows.
        XUser::Sleep(200);
        // Keys a beat apart, as a person types: each is read by the menu
        // that the one before it opened.
        for (const char* key : {"End", "Right"}) {
            u.Key(key);
            XUser::Sleep(60);
        }
        const auto menus = u.WaitForPopups(2);
        ASSERT_EQ(menus.size(), 2u);
        for (const Geometry& m : menus) EXPECT_LE(m.h, 1200);
        for (const char* key : {"Next", "Next", "End", "Return"}) {
            u.Key(key);
            XUser::Sleep(60);
        }
        XUser::Sleep(100);
        EXPECT_EQ(u.CountPopups(), 0u);
    });
    int restarts = 0;
    for (const auto& call : plugin->Handler().calls)
        restarts += call.kind == vst3host::ComponentHandler::Kind::Restart ? 1 : 0;
    EXPECT_EQ(restarts, 1);
    const vst3::ParamID driveId = IdOf(*plugin, "Amp Drive");
    EXPECT_NEAR(plugin->Controller()->getParamNormalized(driveId),
                plugin->ToNormalized(driveId, 40.0), 1e-6);
    CloseView(view);
}

TEST_F(OrvatWindow, FiftyOpenCloseCyclesAtEachScaleLeaveNothingBehind) {
    DisplayLock lock(display);
    HostParentWindow parent(1400, 1000);
    ASSERT_TRUE(parent.Ok());
    for (int percent : {100, 150, 200}) {
        MakePlugin(percent);
        AudioThread audio(*plugin);
        TestRunLoop loop;
        TestFrame frame(loop);
        int descriptors = -1;
        for (int cycle = 0; cycle < 50; ++cycle) {
            // After the first cycle (which may open what stays for the process:
            // fonts, the drawing libraries' own files) the count holds.
            if (cycle == 1) descriptors = OpenDescriptors();
            vst3::IPlugView* view = OpenView(frame, parent);
            ASSERT_NE(view, nullptr);
            loop.RunFor(20);
            CloseView(view);
            ASSERT_EQ(loop.Timers(), 0) << percent << " " << cycle;
            ASSERT_EQ(loop.Handlers(), 0) << percent << " " << cycle;
        }
        EXPECT_EQ(OpenDescriptors(), descriptors) << percent;
    }
    EXPECT_EQ(parent.Children(), 0u) << "a window was left behind";
}

} // namespace
