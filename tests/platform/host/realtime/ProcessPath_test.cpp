// How the module behaves inside a host process: loading it starts no thread,
// and the process path allocates nothing and takes no lock. Global operator new
// and pthread_mutex_lock are replaced in this executable (exported, so that
// the loaded module's calls land here too) and counted while the test plug-in
// processes blocks with automation, in stereo and mono, with zero-sample calls.

#include "tests/platform/host/TestPluginFixture.h"

#include "tests/support/AllocationCounter.h"

#include <filesystem>
#include <vector>

namespace {
using Counting = testsupport::CountingScope;
using testsupport::AllocationCount;
using testsupport::LockCount;

int ThreadCount() {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++n;
    }
    return n;
}
} // namespace

// Hosts scan modules in processes of their own: loading, reading the factory
// and creating and processing an instance start no thread.
TEST(ModuleLoad, StartsNoThread) {
    const int before = ThreadCount();
    std::string error;
    auto loaded = vst3host::Module::Load(TestPluginBundle(), &error);
    ASSERT_NE(loaded, nullptr) << error;
    ASSERT_EQ(loaded->Classes().size(), 1u);
    auto instance = vst3host::Plugin::Create(*loaded, TestPluginCid().bytes, &error);
    ASSERT_NE(instance, nullptr) << error;
    ASSERT_TRUE(instance->Prepare(44100.0, 64));
    float in[2][64] = {}, out[2][64];
    const float* ins[2] = {in[0], in[1]};
    float* outs[2] = {out[0], out[1]};
    ASSERT_EQ(instance->Process(ins, outs, 64, nullptr), vst3::kResultOk);
    EXPECT_EQ(ThreadCount(), before);
}

TEST_F(TestPluginTest, CountersSeeTheModulesCalls) {
    // The counters are live: creating an instance inside the module allocates.
    std::unique_ptr<vst3host::Plugin> other;
    {
        Counting counting;
        std::string error;
        other = vst3host::Plugin::Create(*module, TestPluginCid().bytes, &error);
        testsupport::PauseCounting();
        ASSERT_NE(other, nullptr) << error;
    }
    EXPECT_GT(AllocationCount(), 0);
    EXPECT_GT(LockCount(), 0) << "the creation lock is counted";
}

TEST_F(TestPluginTest, ProcessingAllocatesNothingAndTakesNoLock) {
    constexpr int kBlock = 512;
    for (int channels : {2, 1}) {
        ASSERT_TRUE(plugin->SetChannels(channels));
        ASSERT_TRUE(plugin->Prepare(48000.0, kBlock));
        std::vector<std::vector<float>> in(2, std::vector<float>(kBlock, 0.25f));
        std::vector<std::vector<float>> out(2, std::vector<float>(kBlock));
        float* inPtrs[2] = {in[0].data(), in[1].data()};
        float* outPtrs[2] = {out[0].data(), out[1].data()};
        vst3host::ParameterChanges changes;
        {
            Counting counting;
            for (int block = 0; block < 200; ++block) {
                changes.Clear();
                for (vst3::ParamID id = 0; id < TestGain::kNumParams; ++id) {
                    changes.Add(id, block % kBlock, (block % 10) / 10.0);
                    changes.Add(id, (block * 7) % kBlock, (block % 7) / 7.0);
                }
                const int frames = block % 5 == 0 ? 0 : kBlock - block % 3;
                ASSERT_EQ(plugin->Process(inPtrs, outPtrs, frames, &changes), vst3::kResultOk);
            }
        }
        EXPECT_EQ(AllocationCount(), 0) << channels << " channels";
        EXPECT_EQ(LockCount(), 0) << channels << " channels";
        plugin->Unprepare();
    }
}
