// orvat-snapshot: a picture of the Orvat editor as a user sees it. The
// plug-in is loaded from its VST3 bundle through the host library and its
// editor opened without a window (the view's offscreen interface); the demo
// phrase of orvat-render plays through it in real time while frames run, and
// the asked-for state is reached the way a user reaches it: the analyser's
// mode label, the designer or map button, then the pointer moved away.
//
// The plug-in's data folder is a fresh temporary one unless --data names
// another, so nothing of the user's is read or written. The PNG is written
// beside OUT and renamed over it once complete: a failed run leaves no
// partial file under the output name.

#include "SnapshotOptions.h"

#include "platform/host/OffscreenEditor.h"
#include "platform/host/Vst3Module.h"
#include "platform/host/Vst3Plugin.h"
#include "tools/demo/DemoSignal.h"

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

int Fail(const std::string& message) {
    std::fprintf(stderr, "orvat-snapshot: %s\n", message.c_str());
    return 1;
}

vst3::Uid OrvatClassId() {
    return vst3::Uid::FromWords(0xF2AEE70D, 0x00DE4F4E, vst3::FourCC("Bn42"), vst3::FourCC("Orva"));
}

bool ReadWhole(const std::string& path, std::vector<std::uint8_t>* bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return file.good() || file.eof();
}

// A temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        mPath = fs::temp_directory_path() /
                ("orvat-snapshot-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(mPath);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(mPath, ec);
    }
    const fs::path& Path() const { return mPath; }

private:
    fs::path mPath;
};

// The user-settings file: "key" and "value" lines in turn, keys in order.
bool SetSetting(const fs::path& file, const std::string& key, const std::string& value) {
    std::map<std::string, std::string> settings;
    {
        std::ifstream in(file);
        std::string k, v;
        while (std::getline(in, k) && std::getline(in, v)) settings[k] = v;
    }
    settings[key] = value;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const auto& [k, v] : settings) out << k << '\n' << v << '\n';
    return out.good();
}

// Plays the demo phrase (looping) through the plug-in in real time and runs
// the editor's frames and idle work meanwhile.
class Player {
public:
    Player(vst3host::Plugin& plugin, vst3host::OffscreenEditor& editor)
        : mPlugin(plugin), mEditor(editor), mDemo(MakeDemoSignal(kRate)), mIn(2),
          mOut(2, std::vector<float>(kBlock)) {
        for (auto& c : mIn) c.resize(kBlock);
        mStart = std::chrono::steady_clock::now();
    }
    void Play(double seconds) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
            while (static_cast<double>(mProcessed + kBlock) <= elapsed * kRate) ProcessBlock();
            mEditor.Idle();
            mEditor.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }

private:
    void ProcessBlock() {
        const size_t frames = mDemo.size() / 2;
        for (int i = 0; i < kBlock; ++i) {
            const size_t at = static_cast<size_t>((mProcessed + i) % static_cast<int64_t>(frames));
            mIn[0][static_cast<size_t>(i)] = mDemo[2 * at];
            mIn[1][static_cast<size_t>(i)] = mDemo[2 * at + 1];
        }
        const float* in[2] = {mIn[0].data(), mIn[1].data()};
        float* out[2] = {mOut[0].data(), mOut[1].data()};
        mPlugin.Process(in, out, kBlock, nullptr);
        mProcessed += kBlock;
    }

    vst3host::Plugin& mPlugin;
    vst3host::OffscreenEditor& mEditor;
    std::vector<float> mDemo;
    std::vector<std::vector<float>> mIn, mOut;
    std::chrono::steady_clock::time_point mStart;
    int64_t mProcessed = 0;
};

// Writes the editor's pixels as a PNG beside `path`, then renames it over.
bool WritePng(const vst3::OffscreenImage& image, const std::string& path, std::string* error) {
    if (!image.data || image.width <= 0 || image.height <= 0) {
        *error = "the editor gave no picture";
        return false;
    }
    std::random_device rd;
    const fs::path final(path);
    const fs::path temp = final.parent_path() / ("." + final.filename().string() + ".partial-" +
                                                 std::to_string(rd() % 1000000));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        const_cast<unsigned char*>(image.data), CAIRO_FORMAT_ARGB32, image.width, image.height,
        image.stride);
    const cairo_status_t status = cairo_surface_write_to_png(surface, temp.c_str());
    cairo_surface_destroy(surface);
    std::error_code ec;
    if (status != CAIRO_STATUS_SUCCESS) {
        fs::remove(temp, ec);
        *error = "cannot write \"" + path + "\": " + cairo_status_to_string(status);
        return false;
    }
    fs::rename(temp, final, ec);
    if (ec) {
        fs::remove(temp, ec);
        *error = "cannot write \"" + path + "\": " + ec.message();
        return false;
    }
    return true;
}

// Row tops of the four sections; their buttons sit 4..28 below.
constexpr float kRowTop[4] = {36, 128, 276, 404};

} // namespace

int main(int argc, char** argv) {
    SnapshotOptions options;
    std::string error;
    if (!ParseSnapshotOptions(argc, argv, &options, &error)) return Fail(error);
    if (options.help) {
        std::fputs(kSnapshotUsage, stdout);
        return 0;
    }
    {
        std::error_code ec;
        const fs::path dir = fs::path(options.output).parent_path();
        if (fs::is_directory(options.output, ec))
            return Fail("\"" + options.output + "\" is a folder; name the output file (.png)");
        if (!dir.empty() && !fs::is_directory(dir, ec))
            return Fail("cannot write \"" + options.output + "\": no folder \"" + dir.string() +
                        "\"");
    }
    std::vector<std::uint8_t> preset, theme;
    if (!options.preset.empty() && !ReadWhole(options.preset, &preset))
        return Fail("cannot read preset \"" + options.preset + "\"");
    if (!options.theme.empty() && (!ReadWhole(options.theme, &theme) || theme.empty()))
        return Fail("cannot read theme \"" + options.theme + "\"");

    // The plug-in's data folder: read when the plug-in is made.
    std::unique_ptr<TempFolder> temp;
    fs::path data = options.data;
    if (data.empty()) {
        temp = std::make_unique<TempFolder>();
        data = temp->Path();
    }
    data = fs::absolute(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const fs::path root = data / "Brellin42";
    if (!theme.empty()) {
        const std::string name = fs::path(options.theme).filename().string();
        const fs::path target = root / "Orvat Data" / "Theme" / name;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(theme.data()),
                  static_cast<std::streamsize>(theme.size()));
        if (!out.good() || !SetSetting(root / "Orvat Data" / "userSettings.dat", "ui_theme", name))
            return Fail("cannot put the theme into \"" + root.string() + "\"");
    }

    const std::string bundle =
        options.plugin.empty() ? std::string(ORVAT_SNAPSHOT_BUNDLE) : options.plugin;
    std::unique_ptr<vst3host::Module> module = vst3host::Module::Load(bundle, &error);
    if (!module) return Fail("cannot load the plug-in \"" + bundle + "\": " + error);
    std::unique_ptr<vst3host::Plugin> plugin =
        vst3host::Plugin::Create(*module, OrvatClassId().bytes, &error);
    if (!plugin) return Fail("cannot create Orvat from \"" + bundle + "\": " + error);
    if (!preset.empty() && !plugin->SetState(preset))
        return Fail("\"" + options.preset + "\" is not an Orvat preset");
    if (!plugin->SetChannels(2) || !plugin->Prepare(kRate, kBlock))
        return Fail("the plug-in did not set up for processing");

    auto editor = vst3host::OffscreenEditor::Open(
        *plugin, static_cast<float>(options.scalePercent) / 100.f, &error);
    if (!editor) return Fail("the plug-in \"" + bundle + "\" opens no editor: " + error);

    Player player(*plugin, *editor);
    player.Play(1.5);
    if (options.scope >= 0) {
        // The mode labels show while the pointer is over the analyser.
        editor->MouseMove(474, 200);
        player.Play(0.1);
        editor->Click(426.f + 60.f * static_cast<float>(options.scope), 54);
        player.Play(0.1);
    }
    if (options.section >= 0) {
        editor->Click(288, kRowTop[options.section] + 16);
        player.Play(0.4);
    }
    if (options.page > 0) {
        editor->Click(260, kRowTop[options.page] + 16);
        player.Play(0.6);
    }
    editor->MouseMove(-10, -10);
    player.Play(0.5);
    editor->Frame();
    if (!WritePng(editor->Image(), options.output, &error)) return Fail(error);
    return 0;
}
