/*
 * Converts one section's settings to and from a small fixed-size file and builds the browser list
 * for a folder of such files. Writing, reading and scanning take the file size, tag and parameter
 * range from the same section entry, so they stay in step. A scan passes each file through the
 * reader, normalises the listed values, looks for the file nearest to the engine's current
 * settings and rescales the levels once every file has been seen. The engine is only read.
 */
#include "plugin/state/DesignFile.h"

#include "core/util/ByteBuffer.h"
#include "core/util/FileUtils.h"
#include "core/util/Random.h"
#include "core/util/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The file size follows from the stored count: 4 + 4 * 14 = 60 bytes here and 4 + 4 * 19 = 80 for
// the speaker. The listed range must end where the stored range ends, because the scan walks from
// the first listed value to the end of the file.
const DesignSection kAmp{"amp", ".amp", VuskFx::kDrive, 14, VuskFx::kAmpAmount, 11};
const DesignSection kSpeaker{"cab", ".cab", VuskFx::kSize, 19, VuskFx::kSize, 19};

} // namespace

const DesignSection* GetDesignSection(int device) {
    if (device == 1) return &kAmp;
    if (device == 2) return &kSpeaker;
    return nullptr;
}

std::vector<uint8_t> WriteDesignFile(int device, const VuskFx& fx) {
    const DesignSection* section = GetDesignSection(device);
    if (section == nullptr) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(section->FileSize()), 0);
    std::memcpy(bytes.data(), section->tag, 3);
    bytes[3] = static_cast<uint8_t>(kDesignFileVersion);
    int pos = 4;
    for (int i = 0; i < section->storedCount; ++i)
        WriteFloat(bytes.data(), &pos, section->FileSize(),
                   fx.params[static_cast<size_t>(section->firstStored + i)].value);
    return bytes;
}

bool ReadDesignFile(int device, const char* data, int size, std::vector<float>& values) {
    const DesignSection* section = GetDesignSection(device);
    if (section == nullptr || data == nullptr || size != section->FileSize()) return false;
    if (std::memcmp(data, section->tag, 3) != 0) return false;
    if (static_cast<int8_t>(data[3]) != kDesignFileVersion) return false;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data);
    std::vector<float> read(static_cast<size_t>(section->storedCount));
    int pos = 4;
    for (float& v : read) {
        const int bits = ReadInt(bytes, &pos, size, 4, false);
        std::memcpy(&v, &bits, 4);
        // No setting is NaN or infinite: such a file is broken, and its value
        // would reach the browser's levels and the design map unclamped.
        if (!std::isfinite(v)) return false;
    }
    values = std::move(read);
    return true;
}

void ScanDesignFolder(int device, const std::string& folder, const VuskFx& fx,
                      DevicePresetList& list) {
    const DesignSection* section = GetDesignSection(device);
    if (section == nullptr) return;
    std::vector<std::string> paths = ScanDirectoryRecursive(folder);
    // Sorting fixes the entry order and, with the strict comparison below, lets the first path win
    // when two files are equally near.
    std::sort(paths.begin(), paths.end());

    list.params.clear();
    list.entries.clear();
    for (int i = 0; i < section->listedCount; ++i) list.params.push_back(section->firstListed + i);

    DevicePresetEntry init;
    init.name = "init";
    for (int32_t p : list.params) {
        const Param& param = fx.params[static_cast<size_t>(p)];
        init.values.push_back(param.ToNormalized(param.value));
    }

    float lowest = 1e9f, highest = -1e9f, bestDistance = 1e9f;
    int best = -1;
    const int skipped = section->firstListed - section->firstStored;
    for (const std::string& path : paths) {
        const std::string fullPath = folder + path;
        // A file of another size cannot be a design: a folder full of other
        // files then costs its listing, not a read of each.
        std::vector<char> bytes;
        if (GetFileSize(fullPath) == section->FileSize()) bytes = ReadFileBytes(fullPath.c_str());
        std::vector<float> stored;
        if (!ReadDesignFile(device, bytes.data(), static_cast<int>(bytes.size()), stored)) {
            std::printf("failed to load category preset <%s>, skipping\n", fullPath.c_str());
            continue;
        }
        DevicePresetEntry entry;
        entry.name = RemoveExtension(GetFileName(path));
        entry.path = path;
        float distance = 0.0f;
        for (size_t k = static_cast<size_t>(skipped); k < stored.size(); ++k) {
            const Param& param = fx.params[static_cast<size_t>(section->firstStored) + k];
            const float n = param.ToNormalized(stored[k]);
            entry.level += n;
            // The size before the push is the index of this value's counterpart in the init entry,
            // so the push has to come after.
            distance += std::fabs(n - init.values[entry.values.size()]);
            entry.values.push_back(n);
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(list.entries.size());
        }
        lowest = std::min(lowest, entry.level);
        highest = std::max(highest, entry.level);
        list.entries.push_back(std::move(entry));
    }

    // The distance is a sum over the listed values: eleven amp values each off by 0.0002 give
    // 0.0022, so the init entry is added. With no readable file it is still 1e9, which adds the
    // entry too.
    if (bestDistance > 0.001f) {
        list.defaultIndex = static_cast<int32_t>(list.entries.size());
        list.entries.push_back(std::move(init));
    } else {
        list.defaultIndex = best;
    }

    // With one file (or equal sums) there is no spread to rescale over: every
    // entry then sits in the middle.
    const float range = highest - lowest;
    for (DevicePresetEntry& entry : list.entries)
        entry.level = range > 0.0f ? (entry.level - lowest) / range : 0.5f;

    // An empty folder leaves the init entry alone and ends with ten entries; one file that differs
    // from the settings already makes two, so nothing is added. This runs after the rescaling
    // because the random levels lie within 0..1 already, and appending keeps the default index
    // valid.
    if (list.entries.size() < 2) {
        for (int i = 1; i <= 9; ++i) {
            DevicePresetEntry entry;
            entry.name = "random " + std::to_string(i);
            for (size_t k = 0; k < list.params.size(); ++k) {
                entry.values.push_back(static_cast<float>(Rand()) / static_cast<float>(kRandMax));
                entry.level += entry.values.back();
            }
            // Random designs sit at the mean of their values.
            entry.level /= static_cast<float>(list.params.size());
            list.entries.push_back(std::move(entry));
        }
    }
}
