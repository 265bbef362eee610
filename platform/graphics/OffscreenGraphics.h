#pragma once
// A graphics context without a window, for tests and for snapshots of the
// editor: it draws into its image at a given scale, runs frames on request,
// takes mouse events in unscaled coordinates, keeps its own clock (so double
// clicks are scripted, not timed) and answers dialogs from a ScriptedPresenter.
// While it lives, its clock is the process's clock (platform/clock): every
// SecondsSinceLoad reads it, so one AdvanceTime moves every timing together.
//
//     OffscreenGraphics off(644, 486, 2.f);
//     off.Graphics().AttachControl(new MyControl(IRECT(10, 10, 60, 30)));
//     off.Frame();
//     off.Click(20, 20);
//     off.WritePNG("scene.png");

#include "platform/clock/ClockSource.h"
#include "platform/graphics/IGraphics.h"
#include "platform/graphics/ScriptedPresenter.h"

#include <memory>
#include <string>

namespace iplug::igraphics {

class OffscreenGraphics {
public:
    // delegate may be null: controls then have no delegate.
    OffscreenGraphics(int width, int height, float scale, IEditorDelegate* delegate = nullptr,
                      int fps = 60);

    IGraphics& Graphics() { return *mGraphics; }
    ScriptedPresenter& Presenter() { return *mPresenter; }

    // One display frame; true when anything was redrawn.
    bool Frame() { return mGraphics->RunFrame(); }

    // Mouse events at unscaled (x, y).
    void MouseDown(float x, float y, const IMouseMod& mod = IMouseMod(true));
    // Deltas from the last reported position.
    void MouseDrag(float x, float y, const IMouseMod& mod = IMouseMod(true));
    void MouseUp(float x, float y, const IMouseMod& mod = IMouseMod(true));
    void MouseMove(float x, float y);
    // The pointer leaves the window.
    void MouseOut() { mGraphics->OnMouseOut(); }
    // Press and release at one point.
    void Click(float x, float y);

    double Now() const { return mTime; }
    void AdvanceTime(double seconds) { mTime += seconds; }

    // Straight colour of the window pixel (x, y).
    IColor Pixel(int x, int y) const { return mGraphics->GetPixel(x, y); }
    bool WritePNG(const std::string& path) const { return mGraphics->WritePNG(path); }

private:
    static double ReadTime(const void* self) {
        return static_cast<const OffscreenGraphics*>(self)->mTime;
    }

    std::unique_ptr<IGraphics> mGraphics;
    ScriptedPresenter* mPresenter;
    double mTime = 100.0;
    platform::ClockSource mClockSource{&ReadTime, this};
    platform::ScopedClockSource mClockScope{&mClockSource};
    float mLastX = 0.f, mLastY = 0.f; // window pixels
};

} // namespace iplug::igraphics
