// Pictures of the box gradient: a rounded box whose edge fades over the feather
// width, evaluated per pixel from the box's signed distance and kept for reuse.

#include "platform/graphics/GraphicsImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

namespace iplug::igraphics {

namespace {
constexpr size_t kMaxShadowPictures = 128;

// Signed distance from p to a rounded box centred at the origin.
double RoundBoxDistance(double px, double py, double ex, double ey, double r) {
    const double dx = std::fabs(px) - (ex - r), dy = std::fabs(py) - (ey - r);
    const double ox = std::max(dx, 0.0), oy = std::max(dy, 0.0);
    return std::min(std::max(dx, dy), 0.0) + std::sqrt(ox * ox + oy * oy) - r;
}

double Channel(unsigned argb, int shift) {
    return ((argb >> shift) & 0xFF) / 255.0;
}
} // namespace

bool BoxShadowCache::Key::operator<(const Key& o) const {
    return std::tie(width, height, cx, cy, ex, ey, r, f, inner, outer) <
           std::tie(o.width, o.height, o.cx, o.cy, o.ex, o.ey, o.r, o.f, o.inner, o.outer);
}

const engine::Surface* BoxShadowCache::Get(const Key& key) {
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        if (!(it->first < key) && !(key < it->first)) {
            mEntries.splice(mEntries.begin(), mEntries, it);
            return it->second.get();
        }
    }
    std::unique_ptr<engine::Surface> s =
        engine::Surface::Create(engine::Surface::Format::ARGB32, key.width, key.height);
    if (!s) return nullptr;
    unsigned char* data = s->Data();
    const int stride = s->Stride();
    const double cx = key.cx / 64.0, cy = key.cy / 64.0, ex = key.ex / 64.0, ey = key.ey / 64.0;
    const double r = std::min({key.r / 64.0, ex, ey});
    const double f = std::max(key.f / 64.0, 1.0);
    double in[4], out[4];
    for (int c = 0; c < 4; ++c) {
        in[c] = Channel(key.inner, 24 - 8 * c);
        out[c] = Channel(key.outer, 24 - 8 * c);
    }
    auto fillRow = [&](std::uint32_t* row, double py) {
        for (int x = 0; x < key.width; ++x) {
            const double d = RoundBoxDistance(x + 0.5 - cx, py, ex, ey, r);
            const double t = std::clamp((d + 0.5 * f) / f, 0.0, 1.0);
            std::uint32_t p = 0;
            for (int c = 0; c < 4; ++c) {
                const double v = in[c] + (out[c] - in[c]) * t;
                p |= static_cast<std::uint32_t>(v * 255.0 + 0.5) << (24 - 8 * c);
            }
            row[x] = p;
        }
    };
    // Rows along the straight sides depend on x alone (where y would matter the
    // value is the inner colour either way), so they are copies of one row.
    std::vector<std::uint32_t> side(static_cast<size_t>(key.width));
    fillRow(side.data(), 0.0);
    const double sideLimit = std::min(ey - r, ey - 0.5 * f);
    for (int y = 0; y < key.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        const double py = y + 0.5 - cy;
        if (std::fabs(py) <= sideLimit)
            std::memcpy(row, side.data(), side.size() * sizeof(std::uint32_t));
        else
            fillRow(row, py);
    }
    s->MarkDirty();
    mEntries.emplace_front(key, std::move(s));
    if (mEntries.size() > kMaxShadowPictures) mEntries.pop_back();
    return mEntries.front().second.get();
}

} // namespace iplug::igraphics
