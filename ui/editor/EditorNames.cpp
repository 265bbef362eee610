/*
 * Stateless lookups by section or mode index, plus rectangle and vector arithmetic. An index
 * without an entry gets an empty string or a null extension, so callers can pass it without a
 * range check.
 */
#include "ui/editor/EditorNames.h"

#include "plugin/services/DataFolders.h"

#include <cmath>

using iplug::igraphics::IRECT;
using iplug::igraphics::IVec2;

const char* DeviceName(int i) {
    static const char* const kNames[4] = {"Filter", "Amp", "Speaker", "Mix"};
    return i >= 0 && i < 4 ? kNames[i] : "";
}

const char* ScopeModeName(int i) {
    static const char* const kNames[4] = {"Wave", "Spectrum", "In/Out", "Mid/Side"};
    return i >= 0 && i < 4 ? kNames[i] : "";
}

std::string DeviceFolder(int i) {
    if (i == 1) return GetAmpsFolder();
    if (i == 2) return GetSpeakersFolder();
    return "";
}

const char* DeviceExtension(int i) {
    if (i == 1) return ".amp";
    if (i == 2) return ".cab";
    return nullptr;
}

IRECT MakeSnappedRect(float x, float y, float w, float h, float grid) {
    IRECT r = IRECT(x, y, x + w, y + h).GetNormalized();
    if (grid > 0.f) {
        // Rounds each edge by itself to the nearest multiple, halves upward: with grid 4, 6 gives
        // floor(2.0) * 4 = 8 and -6 gives floor(-1.0) * 4 = -4. The size can change: edges 1 and 6
        // become 0 and 8.
        auto snap = [grid](float v) { return std::floor(v / grid + 0.5f) * grid; };
        r = IRECT(snap(r.L), snap(r.T), snap(r.R), snap(r.B));
    }
    return r;
}

IRECT MakeSnappedRectFromVecs(IVec2 position, IVec2 size, float grid) {
    return MakeSnappedRect(position.x, position.y, size.x, size.y, grid);
}

IVec2 Vec2Add(IVec2 a, IVec2 b) {
    return IVec2(a.x + b.x, a.y + b.y);
}

IVec2 Vec2Mul(IVec2 a, IVec2 b) {
    return IVec2(a.x * b.x, a.y * b.y);
}
