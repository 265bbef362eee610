// orvat-render: runs an audio file, or a built-in demo phrase, through the
// Orvat plug-in and writes the result, with a short level summary. The
// plug-in is loaded from its VST3 bundle through the host library, across the
// module boundary, and driven as a host drives it: optional preset restore,
// set-up, then blocks with the --set values as parameter changes at the start.
//
// The output is written to a temporary file beside OUT and renamed over it
// only once everything succeeded, so a failed run never leaves a partial file
// under the output name.

#include "RenderOptions.h"
#include "SampleCheck.h"
#include "StopSignals.h"
#include "WriteErrors.h"
#include "tools/demo/DemoSignal.h"

#include "platform/host/Vst3Module.h"
#include "platform/host/Vst3Plugin.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Prints the message to stderr with the program's name and gives 1, so main can end with `return
// Fail(...)` and its locals, the temporary output among them, are still destroyed.
int Fail(const std::string& message) {
    std::fprintf(stderr, "orvat-render: %s\n", message.c_str());
    return 1;
}

// Folds only A to Z, whatever the locale; other bytes, such as those of UTF-8 letters, must match
// exactly.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// One --set resolved against the plug-in's host parameters.
struct Setting {
    vst3::ParamID id;
    double normalized;
};

// Resolves one --set; false with a message when the name or value is unusable.
bool ResolveSetting(const vst3host::Plugin& plugin, const std::string& name,
                    const std::string& text, Setting* setting, std::string* error) {
    const vst3host::ParamInfo* param = nullptr;
    // `param` will point into this vector, so it must stay a named local that outlives the loop.
    std::vector<vst3host::ParamInfo> params = plugin.Parameters();
    for (const vst3host::ParamInfo& p : params)
        if (EqualsIgnoringCase(p.title, name)) param = &p;
    if (!param) {
        *error = "unknown parameter \"" + name + "\" (orvat-params lists the names)";
        return false;
    }
    // Only a stepped parameter takes "on" and "off", as plain values 1 and 0; for a continuous one
    // these words reach strtod and fail as malformed.
    const bool stepped = param->stepCount > 0;
    double value = 0.0;
    if (stepped && EqualsIgnoringCase(text, "on")) {
        value = 1.0;
    } else if (stepped && EqualsIgnoringCase(text, "off")) {
        value = 0.0;
    } else {
        char* end = nullptr;
        value = std::strtod(text.c_str(), &end);
        // Three ways to fail: "" converts nothing, "3x" leaves text behind, and "inf" or "nan" are
        // accepted by strtod but are not finite.
        if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) {
            *error = "malformed --set \"" + name + "=" + text + "\": the value must be a number";
            return false;
        }
    }
    // The plain range comes from converting both ends of the normalized range; min and max also
    // cover a parameter whose plain value falls as the normalized one rises.
    const double a = plugin.ToPlain(param->id, 0.0), b = plugin.ToPlain(param->id, 1.0);
    const float lo = static_cast<float>(std::min(a, b)), hi = static_cast<float>(std::max(a, b));
    // Compared as floats, so that a typed limit is not refused for its rounding: if a lower limit
    // is 0.1 held as a float, the double 0.1 lies just below it, but equals it after this cast.
    const float plain = static_cast<float>(value);
    if (plain < lo || plain > hi) {
        const float clamped = std::clamp(plain, lo, hi);
        std::fprintf(stderr, "orvat-render: warning: %s = %g is outside %g .. %g; using %g\n",
                     param->title.c_str(), value, static_cast<double>(lo), static_cast<double>(hi),
                     static_cast<double>(clamped));
        // A value out of range is a warning, not an error. One inside the range keeps the double
        // precision it was typed with.
        value = clamped;
    }
    *setting = Setting{param->id, plugin.ToNormalized(param->id, value)};
    return true;
}

// The bundle this build made, unless --plugin names another.
std::string BundlePath(const RenderOptions& options) {
    return options.plugin.empty() ? std::string(ORVAT_RENDER_BUNDLE) : options.plugin;
}

vst3::Uid OrvatClassId() {
    return vst3::Uid::FromWords(0xF2AEE70D, 0x00DE4F4E, vst3::FourCC("Bn42"), vst3::FourCC("Orva"));
}

// The largest state the plug-in takes from a host.
constexpr std::uintmax_t kLargestPresetBytes = std::uintmax_t(64) << 20;

// Restores a preset file (the state chunk the plug-in writes) on the plug-in.
bool RestorePreset(vst3host::Plugin& plugin, const std::string& path, std::string* error) {
    // With an error_code these calls do not throw. If the size cannot be read, file_size gives the
    // largest uintmax_t, so the file is refused by the size test below.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        *error = "no such preset \"" + path + "\"";
        return false;
    }
    // No state the plug-in takes is larger: a bigger file is not read at all.
    if (fs::file_size(path, ec) > kLargestPresetBytes) {
        *error = "\"" + path + "\" is not an Orvat preset (it is larger than any state)";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without end-of-file, and ends here
    // rather than as an empty preset.
    if (!file.good() && !file.eof()) {
        *error = "cannot read preset \"" + path + "\"";
        return false;
    }
    if (bytes.empty() || !plugin.SetState(bytes)) {
        *error = "\"" + path + "\" is not an Orvat preset";
        return false;
    }
    return true;
}

// Picks the container from the extension alone; 0 means unsupported, and main stops on it before
// any output is opened.
int OutputMajorFormat(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".wav") return SF_FORMAT_WAV;
    if (ext == ".aif" || ext == ".aiff") return SF_FORMAT_AIFF;
    if (ext == ".flac") return SF_FORMAT_FLAC;
    if (ext == ".ogg") return SF_FORMAT_OGG;
    return 0;
}

// Running peak and RMS over interleaved samples of all channels together, fed block by block. For
// 0.5, -0.5, NaN, 0 the peak is 0.5 (-6.0 dB) and the RMS is sqrt(0.5 / 4), about 0.354 (-9.0 dB).
struct Levels {
    double peak = 0.0;
    double sumSquares = 0.0;
    long long samples = 0;
    void Add(const float* x, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            if (!std::isfinite(x[i])) continue; // counted and reported apart
            peak = std::max(peak, static_cast<double>(std::fabs(x[i])));
            sumSquares += static_cast<double>(x[i]) * x[i];
        }
        // Skipped samples are counted here too, so in the RMS they weigh as silence.
        samples += static_cast<long long>(n);
    }
    static std::string Db(double v) {
        // log10 of 0 has no finite value; the text is padded to the six characters that %6.1f
        // gives, which keeps the summary lines aligned.
        if (v <= 0.0) return "  -inf";
        char text[32];
        std::snprintf(text, sizeof text, "%6.1f", 20.0 * std::log10(v));
        return text;
    }
    std::string Text() const {
        // With no samples at all the division would be 0 / 0, so the level is taken as 0 and shown
        // as -inf.
        const double rms = samples ? std::sqrt(sumSquares / static_cast<double>(samples)) : 0.0;
        return "peak " + Db(peak) + " dBFS   RMS " + Db(rms) + " dBFS";
    }
};

// Where interleaved input comes from: a file or the demo in memory.
class Source {
public:
    // Sources are deleted through a pointer to this base; without a virtual destructor FileSource
    // would not close its file.
    virtual ~Source() = default;
    // Fills up to `frames` frames and returns how many it gave; 0 or less means the end. The
    // buffer must hold frames times the channel count.
    virtual long long Read(float* interleaved, long long frames) = 0;
};

// Owns the handle it is given and closes it on destruction, so nobody else may close it.
class FileSource : public Source {
public:
    explicit FileSource(SNDFILE* f) : mFile(f) {}
    ~FileSource() override { sf_close(mFile); }
    long long Read(float* x, long long frames) override { return sf_readf_float(mFile, x, frames); }

private:
    SNDFILE* mFile;
};

class MemorySource : public Source {
public:
    MemorySource(std::vector<float> data, int channels)
        : mData(std::move(data)), mChannels(channels) {}
    long long Read(float* x, long long frames) override {
        const long long total = static_cast<long long>(mData.size()) / mChannels;
        // The last read is cut to what is left, and later ones give 0: 100 frames read in blocks
        // of 64 come as 64, 36, 0.
        const long long n = std::min(frames, total - mPos);
        std::memcpy(x, mData.data() + mPos * mChannels, sizeof(float) * size_t(n * mChannels));
        mPos += n;
        return n;
    }

private:
    std::vector<float> mData;
    int mChannels;
    long long mPos = 0;
};

// The input, then `tail` frames of silence: what follows the last note in a
// host, so that the effect's ring-out reaches the output. Counts the frames
// that came from the input.
class TailedSource : public Source {
public:
    TailedSource(std::unique_ptr<Source> input, int channels, long long tail)
        : mInput(std::move(input)), mChannels(channels), mTailLeft(tail) {}
    long long Read(float* x, long long frames) override {
        mLastInput = 0;
        // Once the input has given nothing it is not asked again.
        if (!mInputEnded) {
            const long long n = mInput->Read(x, frames);
            if (n > 0) {
                mLastInput = n;
                mInputFrames += n;
                // A block holds either input or tail, not both. With 100 input frames, a tail of
                // 50 and blocks of 64, the reads give 64, 36, 50, 0, and LastInputFrames gives 64,
                // 36, 0, 0.
                return n;
            }
            mInputEnded = true;
        }
        // Reached in the same call that finds the input's end, so the caller does not see a 0
        // between input and tail and stop early.
        const long long n = std::min(frames, mTailLeft);
        std::fill_n(x, static_cast<size_t>(n * mChannels), 0.0f);
        mTailLeft -= n;
        return n;
    }
    long long InputFrames() const { return mInputFrames; }
    // Of the frames that the last Read gave, those that came from the input.
    long long LastInputFrames() const { return mLastInput; }

private:
    std::unique_ptr<Source> mInput;
    int mChannels;
    long long mTailLeft;
    bool mInputEnded = false;
    long long mInputFrames = 0;
    long long mLastInput = 0;
};

// The tail to render: the plug-in's own figure, limited to a minute so that a
// plug-in reporting an endless tail still ends.
long long TailFrames(vst3host::Plugin& plugin, int rate) {
    // At 48000 Hz the limit is 2,880,000 frames. VST3 marks an endless tail with the largest
    // 32-bit count, which this limit cuts down.
    return std::min<long long>(plugin.Processor()->getTailSamples(), 60LL * rate);
}

// A temporary file beside the output that disappears unless committed.
class PendingOutput {
public:
    // For "out/mix.wav" the temporary name is like "out/.mix.wav.partial-123456". It lies in the
    // same folder so that the final rename stays within one file system, and the random number
    // makes a clash between two runs unlikely.
    explicit PendingOutput(std::string finalPath) : mFinal(std::move(finalPath)) {
        std::random_device rd;
        const fs::path p(mFinal);
        mTemp = (p.parent_path() /
                 ("." + p.filename().string() + ".partial-" + std::to_string(rd() % 1000000)))
                    .string();
        // Registered before the file exists, so there is no moment at which a stop signal could
        // leave it behind.
        RemoveOnStop(mTemp);
    }
    // Runs on every return from main after construction. The file is closed before it is removed,
    // and the signal handler forgets the path last, so a stop during the removal still cleans up.
    ~PendingOutput() {
        if (mFile) sf_close(mFile);
        if (!mCommitted) {
            std::error_code ec;
            fs::remove(mTemp, ec);
        }
        RemoveOnStop("");
    }
    bool Open(SF_INFO* info) {
        errno = 0;
        mFile = sf_open(mTemp.c_str(), SFM_WRITE, info);
        // Saved at once, because later library calls may change errno before OpenError is asked.
        mErrno = errno;
        // Makes libsndfile clip floats beyond full scale when converting to integer samples;
        // otherwise they could wrap round to the opposite sign.
        if (mFile) sf_command(mFile, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        return mFile != nullptr;
    }
    // Writes n interleaved frames; false with the cause in *error.
    bool Write(const float* interleaved, sf_count_t n, std::string* error) {
        errno = 0;
        // A short write counts as a failure, even if some frames were written.
        if (sf_writef_float(mFile, interleaved, n) == n) return true;
        *error = SoundFileWriteError(mFile, errno);
        return false;
    }
    // Why Open failed.
    std::string OpenError() const { return SoundFileWriteError(nullptr, mErrno); }
    bool Commit(std::string* error) {
        errno = 0;
        // Closing writes out buffered data and completes the header, so a full disk may show only
        // here.
        if (sf_close(mFile) != 0) {
            const int closeErrno = errno;
            // The handle is gone even after a failed close; clearing it keeps the destructor from
            // closing it twice. mCommitted stays false, so the temporary file is removed.
            mFile = nullptr;
            *error = "cannot finish writing \"" + mFinal +
                     "\": " + SoundFileWriteError(nullptr, closeErrno);
            return false;
        }
        mFile = nullptr;
        std::error_code ec;
        // Replaces an existing file of that name in one step; if the rename fails, the old file is
        // still there.
        fs::rename(mTemp, mFinal, ec);
        if (ec) {
            *error = "cannot write \"" + mFinal + "\": " + ec.message();
            return false;
        }
        mCommitted = true;
        RemoveOnStop("");
        return true;
    }

private:
    std::string mFinal;
    std::string mTemp;
    SNDFILE* mFile = nullptr;
    int mErrno = 0;
    bool mCommitted = false;
};

// A bar on stderr, shown only on a terminal and for more than 20 seconds of audio, so that logs
// and short runs stay free of it.
class Progress {
public:
    Progress(long long total, int rate)
        : mTotal(total), mShow(total > 20LL * rate && isatty(STDERR_FILENO)) {}
    void Update(long long done) {
        if (!mShow) return;
        const int percent = static_cast<int>(done * 100 / std::max(1LL, mTotal));
        // Redraws only when the whole percentage changes, not for every block.
        if (percent == mLast) return;
        mLast = percent;
        // At 45 percent this gives 13 marks and 17 spaces; the two parts always add up to 30 while
        // percent is within 0 to 100.
        const int bar = percent * 30 / 100;
        std::fprintf(stderr, "\r[%.*s%*s] %3d%%", bar, "##############################", 30 - bar,
                     "", percent);
        std::fflush(stderr);
    }
    void Finish() {
        // Blanks the line, 37 characters wide at most, so that a following message starts clean.
        // Does nothing if no bar was drawn.
        if (mShow && mLast >= 0) std::fprintf(stderr, "\r%45s\r", "");
    }

private:
    long long mTotal;
    bool mShow;
    int mLast = -1;
};

} // namespace

int main(int argc, char** argv) {
    InstallStopSignalCleanup();
    RenderOptions options;
    std::string error;
    if (!ParseRenderOptions(argc, argv, &options, &error)) return Fail(error);
    if (options.help) {
        std::fputs(kRenderUsage, stdout);
        return 0;
    }

    const std::string bundle = BundlePath(options);
    std::unique_ptr<vst3host::Module> module = vst3host::Module::Load(bundle, &error);
    if (!module) return Fail("cannot load the plug-in \"" + bundle + "\": " + error);
    // Declared after `module` and so destroyed before it: the plug-in's code must stay loaded
    // while the instance exists.
    std::unique_ptr<vst3host::Plugin> plugin =
        vst3host::Plugin::Create(*module, OrvatClassId().bytes, &error);
    if (!plugin) return Fail("cannot create Orvat from \"" + bundle + "\": " + error);
    // The preset comes before the settings, so a --set value overrides what the preset holds.
    if (!options.preset.empty() && !RestorePreset(*plugin, options.preset, &error))
        return Fail(error);
    std::vector<Setting> settings;
    for (const auto& [name, value] : options.sets) {
        Setting setting{};
        if (!ResolveSetting(*plugin, name, value, &setting, &error)) return Fail(error);
        settings.push_back(setting);
    }

    // The source: the named file, or the demo.
    std::unique_ptr<Source> source;
    int rate = options.rate;
    int channels = 2;
    long long frames = 0;
    // Used for the demo, which has no file format to copy: its output is 24-bit where the
    // container allows.
    int inFormat = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    if (!options.input.empty()) {
        std::error_code ec;
        if (!fs::exists(options.input, ec)) return Fail("no such file \"" + options.input + "\"");
        if (fs::is_directory(options.input, ec))
            return Fail("\"" + options.input + "\" is a folder, not an audio file");
        SF_INFO info{};
        SNDFILE* f = sf_open(options.input.c_str(), SFM_READ, &info);
        if (!f) return Fail("cannot read \"" + options.input + "\": " + sf_strerror(nullptr));
        // Owned from here on, so the early returns below close the file.
        source = std::make_unique<FileSource>(f);
        // The planar buffers and pointer arrays below have two entries; more channels would run
        // past them.
        if (info.channels < 1 || info.channels > 2)
            return Fail("\"" + options.input + "\" has " + std::to_string(info.channels) +
                        " channels; only mono and stereo are supported");
        if (info.samplerate < 8000 || info.samplerate > 768000)
            return Fail("\"" + options.input + "\" has an unusable sample rate of " +
                        std::to_string(info.samplerate) + " Hz");
        if (options.rateGiven && options.rate != info.samplerate)
            std::fprintf(stderr,
                         "orvat-render: warning: --rate ignored: \"%s\" plays at %d Hz and is "
                         "not resampled\n",
                         options.input.c_str(), info.samplerate);
        rate = info.samplerate;
        channels = info.channels;
        frames = info.frames;
        inFormat = info.format;
    } else {
        std::vector<float> demo = MakeDemoSignal(rate);
        frames = static_cast<long long>(demo.size() / 2);
        source = std::make_unique<MemorySource>(std::move(demo), 2);
    }

    const std::string output =
        options.output.empty() ? DefaultOutputPath(options.input) : options.output;
    {
        std::error_code ec;
        if (fs::is_directory(output, ec))
            return Fail("\"" + output + "\" is a folder; name the output file (with .wav, .aiff, " +
                        ".flac or .ogg)");
    }
    const int major = OutputMajorFormat(output);
    if (!major)
        return Fail("unsupported output format \"" + fs::path(output).extension().string() +
                    "\" (use .wav, .aiff, .flac or .ogg)");
    {
        std::error_code ec;
        // Compares the files themselves, not the spelling: "a.wav", "./a.wav" and a link to it are
        // all recognised.
        if (!options.input.empty() && fs::equivalent(options.input, output, ec))
            return Fail("the output would overwrite the input \"" + options.input + "\"");
        // An empty parent means the current folder and needs no check.
        const fs::path dir = fs::path(output).parent_path();
        if (!dir.empty() && !fs::is_directory(dir, ec))
            return Fail("cannot write \"" + output + "\": no folder \"" + dir.string() + "\"");
    }

    SF_INFO outInfo{};
    outInfo.samplerate = rate;
    outInfo.channels = channels;
    // Keeps the input's sample encoding if the new container takes it. A float WAV written as FLAC
    // falls back to 24-bit PCM; Ogg, which takes no PCM, goes on to Vorbis.
    outInfo.format = major | (inFormat & SF_FORMAT_SUBMASK);
    if (!sf_format_check(&outInfo)) outInfo.format = major | SF_FORMAT_PCM_24;
    if (!sf_format_check(&outInfo)) outInfo.format = major | SF_FORMAT_VORBIS;
    // Created only after the checks on names and formats; from here every return without Commit
    // removes the temporary file.
    PendingOutput pending(output);
    if (!pending.Open(&outInfo))
        return Fail("cannot write \"" + output + "\": " + pending.OpenError());

    const int block = options.block;
    if (!plugin->SetChannels(channels))
        return Fail("the plug-in refused " + std::to_string(channels) + " channels");
    if (!plugin->Prepare(rate, block)) return Fail("the plug-in refused its processing set-up");
    // The settings arrive as a host sends them: the controller's value, and a
    // change at the first sample of the first block.
    vst3host::ParameterChanges changes;
    for (const Setting& s : settings) {
        plugin->Controller()->setParamNormalized(s.id, s.normalized);
        changes.Add(s.id, 0, s.normalized);
    }
    // Handed to the first Process call only and null afterwards, so the changes are not sent again
    // with each block.
    vst3host::ParameterChanges* pendingChanges = &changes;
    const long long tail = options.tail ? TailFrames(*plugin, rate) : 0;
    TailedSource input(std::move(source), channels, tail);

    std::vector<float> interleaved(static_cast<size_t>(block * channels));
    std::vector<float> planarIn[2] = {std::vector<float>(static_cast<size_t>(block)),
                                      std::vector<float>(static_cast<size_t>(block))};
    std::vector<float> planarOut[2] = {std::vector<float>(static_cast<size_t>(block)),
                                       std::vector<float>(static_cast<size_t>(block))};
    // Both pointers are valid even for mono, where the second buffer just goes unused.
    const float* ins[2] = {planarIn[0].data(), planarIn[1].data()};
    float* outs[2] = {planarOut[0].data(), planarOut[1].data()};
    Levels in, out;
    NonFiniteCount inBad, outBad;
    Progress progress(frames + tail, rate);
    std::chrono::steady_clock::duration engineTime{};
    long long done = 0;
    for (;;) {
        // A block may be shorter than `block`, at the input's end for instance; everything below
        // works with n.
        const long long n = input.Read(interleaved.data(), block);
        if (n <= 0) break;
        const size_t count = static_cast<size_t>(n * channels);
        // The tail's silence is left out of the input's levels, as it would pull the RMS down.
        const size_t inputCount = static_cast<size_t>(input.LastInputFrames() * channels);
        in.Add(interleaved.data(), inputCount);
        // The start index counts samples, not frames: in stereo with 64 frames done, i = 5 is
        // sample 133, which divided by 2 is frame 66.
        inBad.Add(interleaved.data(), inputCount, done * channels);
        for (long long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                planarIn[c][static_cast<size_t>(i)] =
                    interleaved[static_cast<size_t>(i * channels + c)];
        // Only Process is timed, so disk access and copying do not count in the speed shown at the
        // end.
        const auto t0 = std::chrono::steady_clock::now();
        const vst3::tresult result =
            plugin->Process(ins, outs, static_cast<int>(n), pendingChanges);
        engineTime += std::chrono::steady_clock::now() - t0;
        pendingChanges = nullptr;
        if (result != vst3::kResultOk) {
            progress.Finish();
            return Fail("the plug-in failed to process a block");
        }
        for (long long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                interleaved[static_cast<size_t>(i * channels + c)] =
                    planarOut[c][static_cast<size_t>(i)];
        out.Add(interleaved.data(), count);
        outBad.Add(interleaved.data(), count, done * channels);
        // Tested before the block is written, and it ends the run; the temporary file with the
        // earlier blocks is then removed.
        if (outBad.count > 0) {
            progress.Finish();
            return Fail("the plug-in's output holds NaN or infinite samples (from frame " +
                        std::to_string(outBad.firstAt / channels) + "); nothing was written");
        }
        if (!pending.Write(interleaved.data(), n, &error)) {
            progress.Finish();
            return Fail("cannot write \"" + output + "\": " + error);
        }
        done += n;
        progress.Update(done);
    }
    progress.Finish();
    // A read gives 0 on an error as well as at the end, so the count is held against the header's
    // length. This comes before Commit, so a cut-off input leaves no output.
    if (frames > 0 && input.InputFrames() < frames)
        return Fail("\"" + options.input + "\" ended early: read " +
                    std::to_string(input.InputFrames()) + " of " + std::to_string(frames) +
                    " frames");
    if (!pending.Commit(&error)) return Fail(error);

    // Includes the tail, since the plug-in processed it too: 10 seconds handled in 0.05 seconds
    // are shown as 200x.
    const double seconds = static_cast<double>(done) / rate;
    const double engineSeconds = std::chrono::duration<double>(engineTime).count();
    const double tailSeconds = static_cast<double>(done - input.InputFrames()) / rate;
    char tailText[32] = "";
    if (tailSeconds > 0.0) std::snprintf(tailText, sizeof tailText, " + %.2f s tail", tailSeconds);
    std::printf("%s -> %s  (%.2f s%s, %d Hz, %s)\n",
                options.input.empty() ? "built-in demo" : options.input.c_str(), output.c_str(),
                static_cast<double>(input.InputFrames()) / rate, tailText, rate,
                channels == 1 ? "mono" : "stereo");
    std::printf("  in   %s\n", in.Text().c_str());
    std::printf("  out  %s\n", out.Text().c_str());
    if (engineSeconds > 0.0) std::printf("  plug-in: %.0fx real time\n", seconds / engineSeconds);
    if (inBad.count > 0)
        std::fprintf(stderr,
                     "orvat-render: warning: the input holds %lld NaN or infinite samples (the "
                     "first at frame %lld); the plug-in took them as silence\n",
                     inBad.count, inBad.firstAt / channels);
    // Exactly 1.0 is 0 dBFS and gives no warning. The peak was taken from the plug-in's floats,
    // before any conversion to the file's format.
    if (out.peak > 1.0)
        std::fprintf(stderr, "orvat-render: warning: the output peaks above 0 dBFS and was %s\n",
                     (outInfo.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT ? "kept as is"
                                                                             : "clipped");
    return 0;
}
