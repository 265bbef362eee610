// orvat-render driven through its command line, in a fresh folder per test.

#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// The tail that the Orvat module reports, in samples.
constexpr int kTail = 8192;

// What a finished run left behind: its exit code, or -1 if the shell did not exit normally, and
// the full text of both streams.
struct Result {
    int exitCode;
    std::string stdoutText;
    std::string stderrText;
};

// Runs orvat-render with `args` (already quoted for the shell) in `dir`,
// after the shell commands `before` (limits, say).
Result Render(const TempDir& dir, const std::string& args, const std::string& before = "") {
    // All of it runs in one shell, so limits set in before hold for the program, and relative file
    // names in args are looked up in dir. The redirections belong to the last command only, so
    // before may end in variable assignments for the program.
    const std::string cmd = "cd '" + dir.path().string() + "' && " + before +
                            "'" ORVAT_RENDER_EXE "' " + args + " > out.txt 2> err.txt";
    const int status = std::system(cmd.c_str());
    Result r;
    // A crash shows up either as -1 or as the shell's 128 plus the signal number; both differ from
    // 0, so it cannot pass for success.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.stdoutText = dir.Get("out.txt");
    r.stderrText = dir.Get("err.txt");
    return r;
}

// The samples are interleaved: channel c of frame i is at i * channels + c.
struct Audio {
    SF_INFO info{};
    std::vector<float> samples;
};

// Fails on a file that cannot be opened and also on one with fewer frames than its header
// announces, so a true result means that the file is complete.
bool ReadAudio(const std::string& path, Audio* a) {
    // For reading, libsndfile wants the format field to be zero beforehand, so each read needs a
    // fresh Audio.
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &a->info);
    if (!f) return false;
    a->samples.resize(static_cast<size_t>(a->info.frames * a->info.channels));
    const sf_count_t n = sf_readf_float(f, a->samples.data(), a->info.frames);
    sf_close(f);
    return n == a->info.frames;
}

// Writes a sine with a peak of 0.3 whose frequency is multiplied by the channel's number, so that
// swapped or merged channels would differ. At 48000 Hz the first channel is at about 382 Hz and
// the second at twice that.
void WriteSine(const std::string& path, int channels, int rate, int frames, int format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // A fatal assertion leaves only this helper, not the test that called it.
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<float> x(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            x[static_cast<size_t>(i * channels + c)] =
                0.3f * std::sin(0.05f * static_cast<float>(i) * static_cast<float>(c + 1));
    sf_writef_float(f, x.data(), frames);
    sf_close(f);
}

// Nothing but the captured text files is left behind: no output, no partial.
void ExpectNoAudioLeft(const TempDir& dir, const std::string& keep = "") {
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        if (name == "out.txt" || name == "err.txt" || name == keep) continue;
        // Not fatal, so that one run lists every file left over.
        ADD_FAILURE() << "left behind: " << name;
    }
}

// Counts line ends, so text after the last newline does not count: "a\nb" is one line.
int Lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

TEST(RenderCommand, NoArgumentsWritesTheDemoAsAValidWav) {
    TempDir dir;
    const Result r = Render(dir, "");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    Audio a;
    ASSERT_TRUE(ReadAudio(dir.Sub("orvat-demo.wav"), &a));
    // The format field packs container and sample type together; the mask keeps the container.
    EXPECT_EQ(a.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
    EXPECT_EQ(a.info.channels, 2);
    EXPECT_EQ(a.info.samplerate, 48000);
    // More than three seconds, so that a cut-off demo does not pass.
    EXPECT_GT(a.info.frames, 48000 * 3);
    float peak = 0;
    for (float v : a.samples) {
        // Checked for each sample, because the comparison in the peak search could pass over a
        // NaN.
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
    }
    // The lower bound rules out silence; the upper one keeps the demo within full scale.
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
    // The summary names both levels and the speed.
    EXPECT_NE(r.stdoutText.find("in   peak"), std::string::npos) << r.stdoutText;
    EXPECT_NE(r.stdoutText.find("out  peak"), std::string::npos);
    EXPECT_NE(r.stdoutText.find("real time"), std::string::npos);
    // Also shows that the partial file is gone after a successful run.
    ExpectNoAudioLeft(dir, "orvat-demo.wav");
}

TEST(RenderCommand, RendersFilesMonoAndStereoWithSettings) {
    for (int channels : {1, 2}) {
        TempDir dir;
        WriteSine(dir.Sub("in.wav"), channels, 44100, 30000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        // Three settings in one call: a number, a name written in lower case and a switch given as
        // a word.
        const Result r = Render(dir, "--set 'Amp Drive=30' --set 'filter low cutoff=200' "
                                     "--set 'Speaker On=off' --block 100 in.wav out.wav");
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        Audio a;
        ASSERT_TRUE(ReadAudio(dir.Sub("out.wav"), &a));
        EXPECT_EQ(a.info.channels, channels);
        EXPECT_EQ(a.info.samplerate, 44100);
        // 30000 + 8192 = 38192 is not a multiple of the block size 100, so an output rounded up to
        // whole blocks would have 38200 frames and fail here.
        EXPECT_EQ(a.info.frames, 30000 + kTail);
        EXPECT_EQ(a.info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16); // the input's subtype
    }
}

TEST(RenderCommand, TheEffectsTailFollowsTheInputUnlessNoTailIsGiven) {
    // An impulse at the very last input sample: everything after it in the
    // output is the effect's ring-out.
    constexpr int kFrames = 4800;
    TempDir dir;
    {
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* f = sf_open(dir.Sub("impulse.wav").c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        std::vector<float> x(kFrames, 0.0f);
        // Frame 4799, the last of the input. Float samples keep the zeros before it exact.
        x.back() = 0.9f;
        sf_writef_float(f, x.data(), kFrames);
        sf_close(f);
    }
    struct Case {
        const char* args;
        sf_count_t frames;
        bool ringsOut;
    };
    const Case cases[] = {{"impulse.wav tail.wav", kFrames + kTail, true},
                          {"--no-tail impulse.wav cut.wav", kFrames, false}};
    for (const Case& c : cases) {
        const Result r = Render(dir, c.args);
        ASSERT_EQ(r.exitCode, 0) << c.args << ": " << r.stderrText;
        // The output is the last word of args, "cut.wav" in the second case, so the names in the
        // table must not contain spaces.
        const std::string out = std::string(c.args).substr(std::string(c.args).rfind(' ') + 1);
        Audio a;
        ASSERT_TRUE(ReadAudio(dir.Sub(out), &a)) << c.args;
        EXPECT_EQ(a.info.frames, c.frames) << c.args;
        float pastTheInput = 0.0f;
        // The file is mono, so sample 4800 is the first frame after the input. With --no-tail
        // there is none, and the peak stays 0.
        for (size_t i = kFrames; i < a.samples.size(); ++i)
            pastTheInput = std::max(pastTheInput, std::fabs(a.samples[i]));
        // 1e-4 is -80 dB below full scale, enough to tell a ring-out from rounding noise.
        EXPECT_EQ(pastTheInput > 1e-4f, c.ringsOut) << c.args << ": peak " << pastTheInput;
    }
}

TEST(RenderCommand, DefaultOutputNameFollowsTheInput) {
    TempDir dir;
    WriteSine(dir.Sub("take.flac"), 2, 48000, 4800, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    const Result r = Render(dir, "take.flac");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    Audio a;
    // The suffix goes before the extension, so take.flac becomes take-orvat.flac and the container
    // stays the same.
    EXPECT_TRUE(ReadAudio(dir.Sub("take-orvat.flac"), &a));
}

TEST(RenderCommand, OutOfRangeValueIsClampedWithAWarning) {
    TempDir dir;
    // No file is named, so the demo is rendered, here at the requested rate. The clamped value is
    // only a warning: the exit code stays 0 and the output is written.
    const Result r = Render(dir, "--set 'Amp Drive=80' --rate 22050");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("warning: Amp Drive = 80 is outside 0 .. 50; using 50"),
              std::string::npos)
        << r.stderrText;
    Audio a;
    ASSERT_TRUE(ReadAudio(dir.Sub("orvat-demo.wav"), &a));
    EXPECT_EQ(a.info.samplerate, 22050);
}

TEST(RenderCommand, BadInputFailsWithOneLineAndLeavesNoOutput) {
    struct Case {
        const char* name;
        const char* args;
        const char* message;
    };
    // Each message is a fragment that the single error line must contain. The first column only
    // labels a failure.
    const Case cases[] = {
        {"missing file", "nothere.wav out.wav", "no such file"},
        {"not audio", "junk.wav out.wav", "cannot read"},
        {"truncated header", "short.wav out.wav", "cannot read"},
        {"folder as input", "folder out.wav", "is a folder"},
        {"three channels", "three.wav out.wav", "3 channels"},
        {"unknown parameter", "--set 'Amp Drivee=3' good.wav out.wav", "unknown parameter"},
        {"set without =", "--set 'Amp Drive' good.wav out.wav", "malformed --set"},
        {"set without value", "--set 'Amp Drive=' good.wav out.wav", "malformed --set"},
        {"set with a word", "--set 'Amp Drive=loud' good.wav out.wav", "malformed --set"},
        {"set at the end", "good.wav out.wav --set", "--set needs a value"},
        {"bad rate", "--rate fast", "--rate"},
        {"bad block", "--block 0 good.wav out.wav", "--block"},
        {"unknown option", "--loud good.wav out.wav", "unknown option"},
        {"unsupported output", "good.wav out.mp3", "unsupported output format"},
        {"folder as output", "good.wav folder", "is a folder; name the output file"},
        {"huge preset", "--preset huge.orvat good.wav out.wav", "is not an Orvat preset"},
        {"no output folder", "good.wav nowhere/out.wav", "no folder"},
        {"overwrite input", "good.wav ./good.wav", "overwrite the input"},
        {"too many names", "good.wav out.wav extra.wav", "too many file names"},
    };
    for (const Case& c : cases) {
        // Every case gets the full set of files in a new folder, so nothing left by one case can
        // hide a fault in the next.
        TempDir dir;
        WriteSine(dir.Sub("good.wav"), 1, 48000, 1000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        WriteSine(dir.Sub("three.wav"), 3, 48000, 1000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        dir.Put("junk.wav", "this is not a sound file at all, just some text");
        // Kept to show afterwards that the input was not changed.
        const std::string good = dir.Get("good.wav");
        // A plain WAV header takes 44 bytes; the first 20 end just before the fields that describe
        // the format.
        dir.Put("short.wav", good.substr(0, 20));
        std::filesystem::create_directory(dir.path() / "folder");
        dir.Put("huge.orvat", "");
        // One byte more than 64 MiB. Growing an empty file fills it with zeros without having to
        // write them from here.
        std::filesystem::resize_file(dir.path() / "huge.orvat", (64 << 20) + 1);

        const Result r = Render(dir, c.args);
        EXPECT_NE(r.exitCode, 0) << c.name;
        // Exactly one line: neither silence nor a second message that follows from the first.
        EXPECT_EQ(Lines(r.stderrText), 1) << c.name << ": " << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.message), std::string::npos)
            << c.name << ": " << r.stderrText;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.wav")) << c.name;
        // The case with the bad rate names no files, so the demo's default name is where its
        // output would go.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "orvat-demo.wav")) << c.name;
        // Matters most for "./good.wav", which spells the input's path differently but means the
        // same file.
        EXPECT_EQ(dir.Get("good.wav"), good) << c.name;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find("partial"), std::string::npos) << c.name;
    }
}

// The partial output file's name in `dir`, or "" while there is none.
std::string PartialFile(const TempDir& dir) {
    // The name's ending is not known to the test, so any file with this marker counts.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        if (name.find(".partial-") != std::string::npos) return name;
    }
    return "";
}

TEST(RenderCommand, AStopSignalRemovesThePartialOutputAndExitsWithItsStatus) {
    TempDir dir;
    // Twenty seconds one frame per call: long enough to be stopped midway.
    WriteSine(dir.Sub("long.wav"), 1, 48000, 20 * 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // The runs share one folder. Each must remove its partial file, or the wait in the next round
    // would end at once on the old one.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        const std::string in = dir.Sub("long.wav"), out = dir.Sub("out.wav");
        // Started directly rather than through Render: the test needs the program's own process
        // id, and a shell in between would receive the signal instead. The strings in and out must
        // outlive argv, which only points into them.
        const char* argv[] = {ORVAT_RENDER_EXE, "--block", "1", in.c_str(), out.c_str(), nullptr};
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // Descriptors 1 and 2 go to the same file names that Render uses.
        posix_spawn_file_actions_addopen(&files, 1, dir.Sub("out.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, dir.Sub("err.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Whatever this test runs under, the program gets the signals' defaults.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        // Without this flag the set of signals given above is ignored.
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        // posix_spawn returns the error number itself, so 0 means that it started.
        ASSERT_EQ(
            posix_spawn(&pid, ORVAT_RENDER_EXE, &files, &attr, const_cast<char**>(argv), environ),
            0);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attr);

        // The partial file shows that the program is in the middle of writing, which is when the
        // signal has to arrive. The deadline turns a program that never gets there into a failure
        // rather than a hang.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (PartialFile(dir).empty() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Not fatal, so that the program is still stopped and waited for below.
        EXPECT_NE(PartialFile(dir), "") << sig;
        kill(pid, sig);
        int status = 0;
        // Once the process has been reaped nothing more can change in the folder, so the checks
        // after this have no race.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The program has to catch the signal and exit by itself; being killed by it would not
        // count as an exit.
        ASSERT_TRUE(WIFEXITED(status)) << sig;
        // The shell's convention: 130 for SIGINT (2), 143 for SIGTERM (15) and 129 for SIGHUP (1).
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        EXPECT_EQ(PartialFile(dir), "") << sig;
        EXPECT_FALSE(std::filesystem::exists(out)) << sig;
        EXPECT_NE(dir.Get("err.txt").find("stopped"), std::string::npos) << dir.Get("err.txt");
    }
}

TEST(RenderCommand, NonFiniteInputSamplesAreSilenceWithOneWarning) {
    TempDir dir;
    const std::string in = dir.Sub("bad.wav");
    {
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 2;
        // Float, because integer samples cannot hold NaN or infinity.
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* f = sf_open(in.c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        std::vector<float> x(2 * 48000);
        for (size_t i = 0; i < x.size(); ++i) x[i] = 0.3f * std::sin(0.01f * static_cast<float>(i));
        // The samples are interleaved in pairs: this is the left channel of frame 1000, and the
        // next line the right channel of frame 2000. Hence the count of 2 and "frame 1000" in the
        // warning.
        x[2 * 1000] = std::numeric_limits<float>::quiet_NaN();
        x[2 * 2000 + 1] = std::numeric_limits<float>::infinity();
        sf_writef_float(f, x.data(), 48000);
        sf_close(f);
    }
    const Result r = Render(dir, "bad.wav out.wav");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    // Two bad samples far apart still give a single line.
    EXPECT_EQ(Lines(r.stderrText), 1) << r.stderrText;
    EXPECT_NE(r.stderrText.find("2 NaN or infinite samples (the first at frame 1000)"),
              std::string::npos)
        << r.stderrText;
    Audio out;
    ASSERT_TRUE(ReadAudio(dir.Sub("out.wav"), &out));
    // Covers the whole output, tail included: a NaN that got into a recursive filter would stay in
    // its state and spoil everything after it.
    for (float v : out.samples) ASSERT_TRUE(std::isfinite(v));
}

TEST(RenderCommand, AWriteThatTheSystemRefusesNamesTheCause) {
    // A file size limit of 1 KiB (with its signal ignored): every encoder's
    // writes fail with EFBIG, which some of them do not name themselves.
    // (The Ogg encoder's failed open leaks inside libogg, which a leak-checking
    // build would report on exit: not ours to mend, so not checked here.)
    for (const char* out : {"x.wav", "x.flac", "x.ogg"}) {
        TempDir dir;
        // Written by the test process, which the limit does not touch. Its 192000 bytes of samples
        // are far more than the program may write.
        WriteSine(dir.Sub("good.wav"), 2, 48000, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        // The last item has no semicolon, so it is a variable for the program's environment rather
        // than a command of its own.
        const Result r = Render(dir, std::string("good.wav ") + out,
                                "ulimit -f 1; trap '' XFSZ; ASAN_OPTIONS=detect_leaks=0 ");
        EXPECT_NE(r.exitCode, 0) << out;
        EXPECT_EQ(Lines(r.stderrText), 1) << out << ": " << r.stderrText;
        EXPECT_NE(r.stderrText.find("File too large"), std::string::npos)
            << out << ": " << r.stderrText;
        EXPECT_EQ(r.stderrText.find("No error"), std::string::npos) << out << ": " << r.stderrText;
        // The refused write must not leave a partial file or a truncated output.
        ExpectNoAudioLeft(dir, "good.wav");
    }
}

TEST(RenderCommand, AFailedRunKeepsAnOlderOutputIntact) {
    TempDir dir;
    dir.Put("out.wav", "older render");
    // The input does not exist, so the run has to fail without having touched the output.
    const Result r = Render(dir, "--set 'Nope=1' nothere.wav out.wav");
    EXPECT_NE(r.exitCode, 0);
    // Compared byte by byte: the old file need not be audio, it only has to be unchanged.
    EXPECT_EQ(dir.Get("out.wav"), "older render");
}

} // namespace
