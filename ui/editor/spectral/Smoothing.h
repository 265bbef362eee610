#pragma once
// The analyser's per-frame smoothing steps, each a function of the frame's
// time step dt in seconds. Persistent state that is not finite (a sample from
// a broken host, say) returns to its start value instead of staying NaN.
// [ui thread]

#include <algorithm>
#include <cmath>

// The time step of one frame: dt = max(now − last, 5 ms), step = min(3·dt, 1)
// (the share of old traces that fades), a = √step (the alpha of new ones).
struct FrameStep {
    double dt = 0.0;
    float step = 0.f, a = 0.f;
};
inline FrameStep MakeFrameStep(double now, double last) {
    FrameStep f;
    const double d = now - last;
    f.dt = std::isfinite(d) ? std::max(d, 0.005) : 1000.0;
    f.step = float(std::min(3.0 * f.dt, 1.0));
    f.a = std::sqrt(f.step);
    return f;
}

// value, or start when value is not finite.
inline float FiniteOrStart(float value, float start) {
    return std::isfinite(value) ? value : start;
}

// Two-stage band smoothing toward target: attack q = dt/(dt + 0.02), release
// r = dt/(dt + 0.1), the second stage following the first.
inline void StepBand(float& first, float& second, float target, float dt) {
    const float q = dt / (dt + 0.02f), r = dt / (dt + 0.1f);
    first = FiniteOrStart(first, 0.f);
    second = FiniteOrStart(second, 0.f);
    const float d = target - first;
    first += (d > 0.f ? q : r) * d;
    const float d2 = first - second;
    second += (d2 > 0.f ? q : r) * d2;
}

// Per-sample coefficients of the X-Y level: 30 ms rise, 6 s fall.
struct XYLevelRates {
    float up = 1.f, down = 1.f;
};
inline XYLevelRates MakeXYLevelRates(float rate) {
    return {std::min(1.f / (0.03f * rate), 1.f), std::min(1.f / (6.f * rate), 1.f)};
}
// One sample of the X-Y peak follower; peak is floored at 0.001.
inline float StepXYLevel(float level, float peak, const XYLevelRates& r) {
    level = FiniteOrStart(level, 0.5f);
    peak = std::max(peak, 0.001f);
    return level + (peak - level) * (peak > level ? r.up : r.down);
}

// The Spectrum's top of scale toward the loudest band + 3 dB: 5.1 per second
// up, 0.1 per second down, never below −54 dB.
inline float StepTopDb(float top, float maxDb, float dt) {
    top = FiniteOrStart(top, 0.f);
    const float d = FiniteOrStart(maxDb, -100.f) + 3.f - top;
    const float k = std::min((d > 0.f ? 5.1f : 0.1f) * dt, 1.f);
    return std::max(top + k * d, -54.f);
}

// The section view's fade: 3 per second toward 1 while active, toward 0 otherwise.
inline float StepFade(float fade, bool active, float dt) {
    return std::clamp(FiniteOrStart(fade, 0.f) + (active ? 3.f : -3.f) * dt, 0.f, 1.f);
}

// The amp view's diagram level toward lv: 80 ms rise, 300 ms fall.
inline float StepAmpLevel(float level, float lv, float dt) {
    level = FiniteOrStart(level, 1.f);
    lv = FiniteOrStart(lv, 0.f);
    return level + (lv - level) * dt / (dt + (lv > level ? 0.08f : 0.3f));
}

// The cabinet's zoom toward target at 12 per second of the difference.
inline float StepCabinetZoom(float zoom, float target, float dt) {
    zoom = FiniteOrStart(zoom, 1.f);
    return zoom + (target - zoom) * std::min(12.f * dt, 1.f);
}
