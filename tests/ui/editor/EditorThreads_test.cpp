// The editor open while the host plays: frames, page switches, design steps
// and map drags on the user-interface thread; processing with host
// automation on the audio thread; host parameter reads and state saves on a
// third. CI runs it under ThreadSanitizer, which fails the run on any data
// race between them. Every thread's work is bounded by a count, not a clock.
#include "tests/ui/editor/EditorFixture.h"

#include "platform/plug/IByteChunk.h"
#include "plugin/services/DataFolders.h"
#include "ui/toolkit/DirDropDown.h"
#include "ui/toolkit/NodeCanvas.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using EditorThreads = EditorFixture;

// Designs for the steps and the maps: each section's current settings with
// one value moved.
void SaveDesigns(VuskPlugin& p) {
    for (int i = 0; i < 4; ++i) {
        p.mFx.params[VuskFx::kBias].SetValue(-0.6f + 0.4f * float(i));
        ASSERT_TRUE(p.SaveDevicePreset(1, GetAmpsFolder() + "amp " + std::to_string(i) + ".amp"));
        p.mFx.params[VuskFx::kSize].SetValue(20.f + 20.f * float(i));
        ASSERT_TRUE(p.SaveDevicePreset(2, GetSpeakersFolder() + "speaker " + std::to_string(i) +
                                              ".speaker"));
    }
}

TEST_F(EditorThreads, FramesPagesDesignsAndMapsBesideAudioAndHostCalls) {
    Make();
    SaveDesigns(*plugin);
    plugin->WrapperInitialize();
    Open();
    ASSERT_NE(gui, nullptr);
    constexpr int kFrames = 240;
    const int drive = HostIndex(VuskFx::kDrive);
    const int wet = HostIndex(VuskFx::kWetMix);
    IByteChunk saved; // a state for the host to restore
    ASSERT_TRUE(plugin->WrapperGetState(saved));

    std::atomic<bool> uiDone{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> in[2] = {std::vector<float>(256), std::vector<float>(256)};
        std::vector<float> out[2] = {std::vector<float>(256), std::vector<float>(256)};
        float* ins[2] = {in[0].data(), in[1].data()};
        float* outs[2] = {out[0].data(), out[1].data()};
        int64_t t = 0;
        // At least a few blocks, then as long as the editor runs (bounded).
        for (int b = 0; b < 20000 && (b < 64 || !uiDone); ++b) {
            for (int c = 0; c < 2; ++c)
                for (size_t i = 0; i < 256; ++i)
                    in[c][i] = 0.5f * std::sin(0.01f * float(t + int64_t(i)) * float(1 + c));
            t += 256;
            plugin->WrapperSetParameterFromHost(drive, 0.3 + 0.2 * std::sin(0.1 * b), b % 256);
            plugin->WrapperProcess(ins, 2, outs, 2, 256);
            blocks.fetch_add(1, std::memory_order_relaxed);
            std::this_thread::yield();
        }
    });
    // The host's calls of its user-interface side come from a thread of its
    // own, one at a time with the editor's frames (a host makes them on its
    // user-interface thread); reads of parameters need no turn.
    std::mutex hostTurn;
    std::atomic<int> hostCalls{0};
    std::thread host([&] {
        for (int i = 0; i < 20000 && (i < 16 || !uiDone); ++i) {
            // What a host's own parameter list and automation lane read.
            iplug::IParam* p = plugin->GetParam(i % plugin->NParams());
            WDL_String text;
            p->GetDisplay(p->GetNormalized(), true, text);
            EXPECT_TRUE(std::isfinite(plugin->GetParam(wet)->Value()));
            if (i % 8 == 0) {
                std::lock_guard<std::mutex> turn(hostTurn);
                switch (i / 8 % 3) {
                case 0:
                    plugin->WrapperSetParameterFromHostUI(wet, 0.01 * (i % 100));
                    break;
                case 1: {
                    IByteChunk chunk;
                    EXPECT_TRUE(plugin->WrapperGetState(chunk));
                    break;
                }
                default:
                    EXPECT_TRUE(plugin->WrapperSetState(saved));
                    break;
                }
                hostCalls.fetch_add(1, std::memory_order_relaxed);
            }
            std::this_thread::yield();
        }
    });

    IVec2 dragStart;
    int mapDrags = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        std::lock_guard<std::mutex> turn(hostTurn);
        switch (frame % 60) {
        case 0:
            gui->ShowBrowserPage(-1);
            break;
        case 5:
            gui->SetScopeMode((frame / 60) % 4);
            break;
        case 10:
            gui->SelectTab(1, true);
            break;
        case 20:
            gui->mSectionPresetMenus[1]->StepSelection(+1);
            EXPECT_FALSE(plugin->mDevicePresetNames[1].empty()); // a design was loaded
            break;
        case 25:
            gui->mSectionPresetMenus[2]->StepSelection(-1);
            break;
        case 30:
            gui->ShowBrowserPage(1 + (frame / 60) % 2);
            break;
        default:
            break;
        }
        if (frame % 60 >= 32 && frame % 60 < 56) { // a drag across the open map
            NodeCanvas& map = gui->mPage == 1 ? *gui->mAmpMap : *gui->mSpeakerMap;
            const IRECT r = map.GetRECT();
            const float k = float(frame % 60 - 32) / 24.f;
            const float x = r.L + r.W() * (0.2f + 0.6f * k), y = r.T + r.H() * (0.7f - 0.4f * k);
            if (frame % 60 == 32) {
                off->MouseDown(x, y);
                dragStart = map.mPointer;
            } else if (frame % 60 == 55) {
                off->MouseUp(x, y);
                mapDrags += map.mPointer.x != dragStart.x ? 1 : 0; // the marker followed
            } else {
                off->MouseDrag(x, y);
            }
        }
        plugin->WrapperOnIdle();
        off->AdvanceTime(1.0 / 60.0);
        off->Frame();
    }
    uiDone = true;
    audio.join();
    host.join();
    EXPECT_GT(blocks.load(), 0);
    EXPECT_GT(hostCalls.load(), 0);
    EXPECT_EQ(mapDrags, kFrames / 60);
    // The editor followed the audio: the capture counter moved with the blocks.
    EXPECT_EQ(plugin->mScopeWritePos.load(), int64_t(blocks.load()) * 256);
}

} // namespace
