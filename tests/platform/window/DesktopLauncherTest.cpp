/*
 * Checks which folder is shown for a path and that a launched program receives its target
 * unchanged. RevealTarget is compared on plain strings, while LaunchDetached really runs a small
 * script that writes its arguments to a file, which the test then polls.
 */
#include "platform/window/DesktopLauncher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace platform::window;

namespace {

TEST(DesktopLauncher, RevealTargetsAreTheFolderOrTheFolderOfASelectedFile) {
    struct Case {
        std::string path;
        bool select;
        std::string expected;
    } cases[] = {
        {"/home/u/Orvat Presets/", false, "/home/u/Orvat Presets"},
        {"/home/u/AC\\DC", false, "/home/u/AC\\DC"}, // a backslash is a letter here
        {"/home/u/Orvat Presets/Warm.orvat", true, "/home/u/Orvat Presets"},
        {"/", false, "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(RevealTarget(c.path, c.select), c.expected) << c.path;
}

TEST(DesktopLauncher, TheTargetIsOneArgumentAndNoShellSeesIt) {
    EXPECT_EQ(OpenCommand("https://example.org/a b").size(), 2u);
    const std::string dir = ORVAT_WINDOW_TEST_OUTPUT;
    const std::string script = dir + "/record-args.sh", out = dir + "/record-args.txt",
                      marker = dir + "/shell-ran";
    // Files left from an earlier run would end the polling too soon or look like a shell at work.
    unlink(out.c_str());
    unlink(marker.c_str());
    {
        // The inner scope closes the script before it is run, as Linux refuses to execute a file
        // still open for writing.
        std::ofstream s(script);
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << out << "\"\n";
    }
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    const std::string nasty = "a b; touch " + marker + " $(touch " + marker + ")";
    ASSERT_TRUE(LaunchDetached({script, nasty}));
    std::string got;
    // The launch does not wait for the script, so its output gets up to 200 × 10 ms, two seconds.
    for (int i = 0; i < 200 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        got = ss.str();
    }
    EXPECT_EQ(got, nasty + "\n");
    EXPECT_NE(access(marker.c_str(), F_OK), 0) << "a shell interpreted the argument";
    EXPECT_FALSE(LaunchDetached({dir + "/no-such-program"}));
    EXPECT_FALSE(LaunchDetached({}));
}

} // namespace
