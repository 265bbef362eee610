#pragma once
// DualFilterUI: the strip in which the user drags the low cut (left handle)
// and the high cut (right handle) of the Filter section. It draws a schematic
// pass band over a logarithmic grid (100, 1k, 10k) from the two Params alone,
// so it follows changes made elsewhere through its per-frame check.
//
// Dragging a handle across the other pushes the other cutoff along, so the
// low cutoff never ends above the high one. Every value sent to the host lies
// inside a gesture of its Param: the held one from press to release, a pushed
// one from its first push to the release. [ui thread] only.

#include "ui/toolkit/Widget.h"

#include <cstdint>
#include <string>

struct Param;

class DualFilterUI : public Widget {
public:
    // low and high: the cutoff Params (not owned, outlive the widget).
    DualFilterUI(const IRECT& bounds, std::string styleKey, Param* low, Param* high);

    // Handle i (0 low, 1 high) as laid out now; stores its position in mHandlePos.
    IRECT GetHandleRect(int i);

    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
    void Draw(IGraphics& g) override;
    void UpdateFrame() override;

    float mInnerWidth;                  // travel of each handle: width - 2 handles
    float mHandleWidth = 36.f;          // pixels
    float mHandlePos[2] = {-1.f, -1.f}; // normalised positions of the last layout
    Param* mParams[2];                  // low cut, high cut
    int32_t mDragState = 0;             // 0 none, 1 low held, 2 high held

private:
    // Clamp(ToNormalized(value), 0, 1) of Param i; NaN counts as 0.
    float Normalized(int i) const;
    // Tells the host about Param i's new value, opening its gesture first
    // when this press has not opened one yet.
    void SendToHost(int i, float n);
    void EndGestures();
    bool mGestureOpen[2] = {false, false};
};
