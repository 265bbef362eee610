/*
 * Builds the phrase note by note: a noise burst fills a ring of one pitch period, which is then
 * read round and round, averaged and damped, and added to the stereo mix. Last, the end is faded
 * and the whole scaled. The noise starts from a fixed seed and runs on from note to note, so the
 * output is repeatable, but reordering the notes changes their bursts.
 */
#include "DemoSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct Note {
    float start; // seconds
    int midi;
    float pan; // −1 left … +1 right
    float velocity;
};

// A slow arpeggio that ends on a held chord.
const Note kPhrase[] = {
    {0.00f, 40, -0.3f, 1.0f}, {0.40f, 47, 0.2f, 0.8f},  {0.80f, 52, -0.1f, 0.8f},
    {1.20f, 55, 0.3f, 0.7f},  {1.60f, 59, -0.2f, 0.7f}, {2.00f, 64, 0.1f, 0.8f},
    {2.60f, 62, 0.2f, 0.7f},  {3.00f, 59, -0.3f, 0.7f}, {3.40f, 57, 0.0f, 0.8f},
    {4.00f, 45, -0.3f, 1.0f}, {4.02f, 52, -0.1f, 0.8f}, {4.04f, 57, 0.1f, 0.8f},
    {4.06f, 60, 0.2f, 0.7f},  {4.08f, 64, 0.3f, 0.7f},
};
constexpr float kLength = 6.5f;

} // namespace

std::vector<float> MakeDemoSignal(int sampleRate) {
    const float rate = static_cast<float>(sampleRate);
    const size_t frames = static_cast<size_t>(kLength * rate);
    std::vector<float> out(frames * 2, 0.0f);
    uint32_t seed = 0x2545F491u;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed) * 4.6566e-10f - 1.0f;
    };

    std::vector<float> line;
    for (const Note& note : kPhrase) {
        const float hz = 440.0f * std::exp2((static_cast<float>(note.midi) - 69.0f) / 12.0f);
        // Note 57 is 220 Hz, so 48000 / 220 + 0.5 = 218.68 gives a ring of 218 samples.
        const size_t period = std::max<size_t>(2, static_cast<size_t>(rate / hz + 0.5f));
        // The burst is low-passed once so that the attack is a pluck, not a click.
        line.assign(period, 0.0f);
        float lp = 0.0f;
        for (float& v : line) {
            lp += (noise() - lp) * 0.5f;
            v = lp * note.velocity;
        }
        // Equal-power pan: the squares of the two gains add up to 1.
        const float left = std::sqrt(0.5f * (1.0f - note.pan));
        const float right = std::sqrt(0.5f * (1.0f + note.pan));
        // Decay per period so that every note rings for about the same time.
        const float decay = std::pow(0.001f, 1.0f / (3.0f * hz));
        const size_t begin = static_cast<size_t>(note.start * rate);
        size_t pos = 0;
        for (size_t i = begin; i < frames; ++i) {
            const size_t next = (pos + 1) % period;
            const float y = line[pos];
            // Each slot is rewritten once per period, so after three seconds, 3 x hz periods,
            // decay alone has multiplied to 0.001. The average with the next slot takes off the
            // high tones first.
            line[pos] = 0.5f * (y + line[next]) * decay;
            pos = next;
            out[2 * i] += y * left;
            out[2 * i + 1] += y * right;
        }
    }

    // Taken before the fade, which only lowers samples, so the scaled output stays within about
    // 0.5.
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    // A short fade-out keeps the end from clicking.
    const size_t fade = static_cast<size_t>(0.3f * rate);
    for (size_t i = 0; i < fade && i < frames; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        out[2 * (frames - 1 - i)] *= g;
        out[2 * (frames - 1 - i) + 1] *= g;
    }
    const float gain = peak > 0.0f ? 0.5f / peak : 1.0f;
    for (float& v : out) v *= gain;
    return out;
}
