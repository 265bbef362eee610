// Writes the seed corpora of the fuzz targets: well-formed files of each
// kind, so the fuzzers start from inputs that pass the first checks.
//   orvat_fuzz_seeds <corpus root>   (makes <root>/<target>/...)
#include "core/engine/VuskFx.h"
#include "core/util/FileUtils.h"
#include "core/util/KeyValueFile.h"
#include "plugin/state/DesignFile.h"
#include "plugin/state/StateChunk.h"
#include "plugin/theme/DefaultTheme.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The size is narrowed to int, so data must stay below 2 GiB. The last argument creates missing
// folders, which is why main makes none itself.
bool Put(const std::string& path, const void* data, size_t size) {
    if (WriteBytesToFile(data, static_cast<int>(size), path.c_str(), true)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

bool Put(const std::string& path, const std::string& text) {
    return Put(path, text.data(), text.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    const std::string root = std::string(argv[1]) + "/";
    // Collects the results with &=, which still evaluates its right side after a failure: one
    // failed write does not stop the others, but the program then returns 1.
    bool ok = true;

    VuskFx fresh, changed;
    // Moves each parameter to 0.3 of its normalized range, so the second chunk carries other
    // values than a fresh engine.
    for (Param& p : changed.params) p.SetValue(p.FromNormalized(0.3f));
    const std::vector<uint8_t> chunks[] = {
        WriteStateChunk(fresh, {}, {}),
        WriteStateChunk(changed, {"Crunch", true}, {"Boxy", false}),
    };
    for (size_t i = 0; i < 2; ++i) {
        const std::string dir = root + "state_chunk/";
        ok &= Put(dir + "chunk" + std::to_string(i), chunks[i].data(), chunks[i].size());
        // Works on a copy, leaving the chunk as written. Eleven letters go in without a
        // terminator, byte 11 keeps its value and bytes 12 to 15 are set, so a chunk needs at
        // least 16 bytes.
        std::vector<uint8_t> old = chunks[i];
        std::memcpy(old.data(), "DumvexState", 11);
        old[12] = 0x02, old[13] = 0x06, old[14] = 0, old[15] = 0;
        ok &= Put(dir + "old" + std::to_string(i), old.data(), old.size());
    }
    for (int device : {1, 2}) {
        const std::vector<uint8_t> design = WriteDesignFile(device, changed);
        ok &=
            Put(root + "design_file/design" + std::to_string(device), design.data(), design.size());
    }
    const std::string_view theme = DefaultThemeText();
    ok &= Put(root + "theme/default", theme.data(), theme.size());
    // Mixes both line endings and leaves the last line without one.
    ok &= Put(root + "theme/small", "var_x: #123\ncolor_a: var_x\nvalue_b: -.25\r\ncolor_c: #f808");
    ok &= Put(root + "settings/settings", "ui_size_percent\n150\nui_theme\nDefault.txt\n");
    // Once the empty line is dropped this pairs a with b, and c plus its carriage return with d.
    ok &= Put(root + "settings/odd", "a\n\nb\nc\r\nd");
    return ok ? 0 : 1;
}
