#pragma once
// One loaded test plug-in module for a whole test suite, and a fresh instance
// for each test, driven through the host library across the module boundary.

#include "platform/host/Vst3Module.h"
#include "platform/host/Vst3Plugin.h"
#include "tests/testplugin/TestGain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Where the build put the test plug-in's bundle.
inline std::string TestPluginBundle() {
    std::string path = ORVAT_TESTPLUGIN_BUNDLE;
#if defined(_WIN32)
    // Under wine the build's Unix path is reached through drive Z:.
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
#endif
    return path;
}

inline vst3::Uid TestPluginCid() {
    return vst3::Uid::FromWords(kTestGainCid[0], kTestGainCid[1], kTestGainCid[2], kTestGainCid[3]);
}

class TestPluginTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        std::string error;
        module = vst3host::Module::Load(TestPluginBundle(), &error);
        ASSERT_NE(module, nullptr) << error;
    }
    static void TearDownTestSuite() { module.reset(); }

protected:
    void SetUp() override {
        ASSERT_NE(module, nullptr);
        std::string error;
        plugin = vst3host::Plugin::Create(*module, TestPluginCid().bytes, &error);
        ASSERT_NE(plugin, nullptr) << error;
    }
    void TearDown() override { plugin.reset(); }

    static inline std::unique_ptr<vst3host::Module> module;
    std::unique_ptr<vst3host::Plugin> plugin;
};
