// The state chunk reader on arbitrary bytes: no read past the buffer, no
// crash; an accepted chunk leaves every parameter in its range and writes
// back to a chunk that reads to the same values.
#include "plugin/state/StateChunk.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    // Exactly sized, so that AddressSanitizer sees any read past the end.
    std::vector<uint8_t> bytes(data, data + size);
    VuskFx fx;
    SectionDesign amp, speaker;
    const int end =
        ReadStateChunk(bytes.data(), static_cast<int>(bytes.size()), 0, fx, amp, speaker);
    if (end == 0) return 0;
    for (const Param& p : fx.params) {
        const float lo = std::min(p.FromNormalized(0.0f), p.FromNormalized(1.0f));
        const float hi = std::max(p.FromNormalized(0.0f), p.FromNormalized(1.0f));
        if (!(p.value >= lo && p.value <= hi)) std::abort(); // NaN fails too
    }
    const std::vector<uint8_t> again = WriteStateChunk(fx, amp, speaker);
    VuskFx reread;
    SectionDesign amp2, speaker2;
    if (ReadStateChunk(again.data(), static_cast<int>(again.size()), 0, reread, amp2, speaker2) !=
        static_cast<int>(again.size()))
        std::abort();
    for (size_t i = 0; i < fx.params.size(); ++i)
        if (std::memcmp(&reread.params[i].value, &fx.params[i].value, 4) != 0 &&
            !(reread.params[i].value == fx.params[i].value))
            std::abort();
    if (amp2.name != amp.name || speaker2.name != speaker.name) std::abort();
    return 0;
}
