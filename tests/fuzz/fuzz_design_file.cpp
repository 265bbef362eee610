// The design-file reader on arbitrary bytes, for both sections.
#include "plugin/state/DesignFile.h"

#include <cstdlib>
#include <vector>

// Feeds inputs of up to 65536 bytes to the reader for devices 0 to 3 and aborts when an accepted
// file has no section or a value count other than the section's storedCount.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const std::vector<char> bytes(data, data + size); // exactly sized
    for (int device = 0; device <= 3; ++device) {
        std::vector<float> values;
        const bool ok =
            ReadDesignFile(device, bytes.data(), static_cast<int>(bytes.size()), values);
        const DesignSection* section = GetDesignSection(device);
        if (ok && (section == nullptr || values.size() != size_t(section->storedCount)))
            std::abort();
    }
    return 0;
}
