#pragma once
// IGraphics: the editor's drawing context, its control list and its input.
//
// Life of an editor:
//  1. MakeGraphics(delegate, w, h, fps, scale) creates the context with its image
//     (w x h unscaled units, w*scale x h*scale pixels).
//  2. AttachControl(...) adds controls; attach order is draw order, so later
//     controls lie on top and take the mouse first.
//  3. The window calls RunFrame() fps times a second: the display tick function
//     runs, the dirty controls are collected, everything in the dirty area is
//     redrawn in attach order, and GetImage() / GetDirtyRegion() hand the pixels
//     over. A frame with nothing dirty costs next to nothing.
//  4. The window forwards mouse events in window pixels (OnMouseDown, ...); the
//     context divides by the draw scale, so controls see unscaled coordinates.
//  5. Destroying the context destroys every control (last attached first).
// While it exists the context is its delegate's editor view, so host-side
// parameter changes reach the linked controls.
//
// Drawing calls take unscaled coordinates; the context applies the draw scale.
// Everything here runs on the user-interface thread.

#include "platform/graphics/IControl.h"
#include "platform/graphics/IGraphicsPresenter.h"
#include "platform/graphics/IGraphicsStructs.h"
#include "platform/graphics/IPopupMenu.h"
#include "platform/plug/IEditorDelegate.h"
#include "platform/plug/WDLString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics {

class IGraphics;

// A parsed SVG document, shared by every handle that LoadSVG returned for its
// name. An empty ISVG (a document that did not parse) draws nothing.
class ISVG {
public:
    ISVG() = default;
    bool IsValid() const { return mDoc != nullptr; }
    explicit operator bool() const { return IsValid(); }
    // The document's own size in pixels (0 when empty).
    float W() const;
    float H() const;

    struct Document;

private:
    friend class IGraphics;
    explicit ISVG(std::shared_ptr<Document> doc) : mDoc(std::move(doc)) {}
    std::shared_ptr<Document> mDoc;
};

// An offscreen picture that keeps its pixels across frames (see StartLayer).
class ILayer {
public:
    ~ILayer();
    ILayer(const ILayer&) = delete;
    ILayer& operator=(const ILayer&) = delete;
    const IRECT& Bounds() const { return mRECT; }

    struct Surface;

private:
    friend class IGraphics;
    ILayer(const IControl* owner, const IRECT& r, float scale, std::unique_ptr<Surface> surface);
    const IControl* mOwner;
    IRECT mRECT;
    float mScale;
    bool mInvalid = false;
    std::unique_ptr<Surface> mSurface;
};
using ILayerPtr = std::unique_ptr<ILayer>;

// The pixels of the context: premultiplied ARGB, 32 bits per pixel in native
// byte order, rows stride bytes apart.
struct IGraphicsImage {
    const std::uint8_t* data = nullptr;
    int width = 0, height = 0, stride = 0;
};

class IGraphics : public IEditorView {
public:
    IGraphics(IEditorDelegate* delegate, int width, int height, int fps, float scale);
    ~IGraphics();
    IGraphics(const IGraphics&) = delete;
    IGraphics& operator=(const IGraphics&) = delete;

    // ---- size and scale ----
    int Width() const { return mWidth; }   // unscaled
    int Height() const { return mHeight; } // unscaled
    IRECT GetBounds() const { return IRECT(0.f, 0.f, float(mWidth), float(mHeight)); }
    int WindowWidth() const; // pixels
    int WindowHeight() const;
    int FPS() const { return mFPS; }
    float GetDrawScale() const { return mScale; }
    // New base size and scale; every control redraws and layers made at the old
    // scale stop being valid. With needsPlatformResize the presenter asks the
    // host for the new window size.
    void Resize(int width, int height, float scale, bool needsPlatformResize = true);

    IEditorDelegate* GetDelegate() const { return mDelegate; }

    // ---- the window's side ----
    // Replaces the presenter (the context starts with a ScriptedPresenter).
    void SetPresenter(std::unique_ptr<IGraphicsPresenter> presenter);
    IGraphicsPresenter& GetPresenter() const { return *mPresenter; }
    // Tick, collect dirty controls, redraw. True when any pixel was redrawn.
    // A control wholly under the opaque part of a later one (GetOpaqueRECT)
    // is not drawn: every pixel it would touch is painted over.
    bool RunFrame();
    // Drawing of occluded controls (on by default); off only to compare.
    void SetOcclusionSkip(bool skip) { mOcclusionSkip = skip; }
    IGraphicsImage GetImage() const;
    // Window-pixel rectangles that the last RunFrame redrew.
    const std::vector<IRECT>& GetDirtyRegion() const { return mLastRegion; }
    // The premultiplied pixel at window pixel (x, y), as a straight colour.
    IColor GetPixel(int x, int y) const;
    bool WritePNG(const std::string& path) const;
    // Seconds used for double-click timing; the default is a monotonic clock.
    void SetTimeSource(std::function<double()> clock) { mClock = std::move(clock); }

    // Mouse input in window pixels.
    void OnMouseDown(float x, float y, const IMouseMod& mod);
    void OnMouseUp(float x, float y, const IMouseMod& mod);
    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
    // Motion without a pressed button.
    void OnMouseOver(float x, float y, const IMouseMod& mod);
    // The pointer left the window.
    void OnMouseOut();
    void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta);
    void OnDrop(const std::vector<std::string>& paths, float x, float y);
    // The edit field opened by CreateTextEntry closed with this text / without one.
    void CompleteTextEntry(const char* str);
    void CancelTextEntry();

    // ---- controls ----
    // Takes ownership. Sets the control's context and delegate, appends it (and
    // children its container added before) to the list, then calls OnAttached.
    IControl* AttachControl(IControl* control, int ctrlTag = kNoTag, const char* group = "");
    int NControls() const { return static_cast<int>(mControls.size()); }
    IControl* GetControl(int index) const;
    int GetControlIdx(const IControl* control) const;
    IControl* GetControlWithTag(int tag) const;
    void SetAllControlsDirty();
    // Host -> editor: every control linked to paramIdx takes the value and redraws
    // (no action, nothing sent back). The delegate reaches it as its editor view.
    void SetControlValueFromDelegate(int paramIdx, double normalizedValue);
    void UpdateLinkedControls(int paramIdx, double normalizedValue) override {
        SetControlValueFromDelegate(paramIdx, normalizedValue);
    }
    // Internal use by IControl::SetDirty: peers of a linked control follow it.
    void UpdatePeerControls(IControl* caller, int paramIdx, double normalizedValue);

    void EnableMouseOver(bool enable);
    bool MouseOverEnabled() const { return mMouseOverEnabled; }
    // Index in the control list of the control under the mouse, -1 for none.
    int GetMouseOver() const { return mMouseOverIdx; }
    // Unscaled position of the pointer; kPointerOutside on both axes before
    // the pointer came over the window and after it left.
    void GetMouseLocation(float& x, float& y) const;
    static constexpr float kPointerOutside = -1.0e6f;
    // Unscaled position of the last press, and whether a button is held.
    void GetMouseDownPoint(float& x, float& y) const;
    bool IsMouseDown() const { return mMouseDown; }
    // The host parameter whose press gesture is open (begun at the press, ended
    // at the release), or kNoParameter.
    int GetGestureParam() const { return mGestureParam; }
    // Presses since the context was made, counted as events: a quick click
    // between two frames, even on the pixel of the previous press, moves it.
    uint64_t GetMouseDownCount() const { return mMouseDownCount; }
    // Top-most control that takes the mouse at the unscaled point, or null.
    IControl* GetMouseControl(float x, float y) const;

    void SetDisplayTickFunction(std::function<void()> func) { mTickFunc = std::move(func); }

    // ---- services (through the presenter) ----
    // Modal: the popup function of the (sub)menu that holds the chosen item (or,
    // without one, the control's OnPopupMenuSelection) runs before this returns.
    void CreatePopupMenu(IControl& control, IPopupMenu& menu, const IRECT& bounds, int valIdx = 0);
    void CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds,
                         const char* str = "", int valIdx = kNoValIdx);
    void RemoveTextEntryControl();
    void HideMouseCursor(bool hide = true, bool lock = true);
    bool IsCursorHidden() const { return mCursorHidden; }
    // Modal: completion(full path, its folder) runs before this returns, only when
    // a file was chosen. fileName and dir are updated to the choice.
    void PromptForFile(
        std::string& fileName, std::string& dir, EFileAction action, const char* ext,
        std::function<void(const std::string& file, const std::string& dir)> completion = nullptr);
    // The same with the plug-in base's strings.
    void PromptForFile(
        WDL_String& fileName, WDL_String& dir, EFileAction action, const char* ext,
        std::function<void(const WDL_String& file, const WDL_String& dir)> completion = nullptr);
    EMsgBoxResult ShowMessageBox(const char* text, const char* caption, EMsgBoxType type);
    bool OpenURL(const char* url);
    bool RevealPathInExplorerOrFinder(const char* path, bool select = false);

    // ---- resources ----
    // Keeps its own copy of the TrueType bytes. False (and text in that font uses
    // the built-in fallback) when they do not parse.
    bool LoadFont(const char* fontID, const void* data, int size);
    // Parses once and caches by name. A document that does not parse gives an
    // empty ISVG (cached too).
    ISVG LoadSVG(const char* name, const void* data, int size, const char* units = "px",
                 float dpi = 72.f);

    // ---- drawing (inside Draw, or inside a layer) ----
    void FillRect(const IColor& color, const IRECT& r, const IBlend* blend = nullptr);
    void DrawRect(const IColor& color, const IRECT& r, const IBlend* blend = nullptr,
                  float thickness = 1.f);
    // A radius of 0 or less draws a plain rectangle; larger than half the shorter
    // side is limited to it.
    void FillRoundRect(const IColor& color, const IRECT& r, float cornerRadius = 5.f,
                       const IBlend* blend = nullptr);
    void DrawRoundRect(const IColor& color, const IRECT& r, float cornerRadius = 5.f,
                       const IBlend* blend = nullptr, float thickness = 1.f);
    void FillCircle(const IColor& color, float cx, float cy, float r,
                    const IBlend* blend = nullptr);
    void DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* blend = nullptr,
                    float thickness = 1.f);
    void DrawLine(const IColor& color, float x1, float y1, float x2, float y2,
                  const IBlend* blend = nullptr, float thickness = 1.f);
    // Angles in degrees, 0 = up, clockwise.
    void DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
                 const IBlend* blend = nullptr, float thickness = 1.f);
    void FillArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
                 const IBlend* blend = nullptr);
    // The document scaled into bounds. With one colour given (or both equal),
    // every part of it is painted in that colour; with two, its fills in
    // fillColor and its strokes in strokeColor.
    void DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* blend = nullptr,
                 const IColor* strokeColor = nullptr, const IColor* fillColor = nullptr);
    // One line, aligned inside bounds by the style's alignment.
    void DrawText(const IText& text, const char* str, const IRECT& bounds,
                  const IBlend* blend = nullptr);
    // Returns the advance width and rewrites bounds to the text's box as DrawText
    // would place it: that width by the style's size.
    float MeasureText(const IText& text, const char* str, IRECT& bounds) const;

    // ---- the current path (shared with the NanoVG-style calls) ----
    void PathClear();
    void PathMoveTo(float x, float y);
    void PathLineTo(float x, float y);
    void PathCubicBezierTo(float c1x, float c1y, float c2x, float c2y, float x2, float y2);
    void PathQuadraticBezierTo(float cx, float cy, float x2, float y2);
    void PathClose();
    void PathRect(const IRECT& r);
    void PathRoundRect(const IRECT& r, float cornerRadius);
    void PathCircle(float cx, float cy, float r);
    // Degrees, 0 = up, clockwise.
    void PathArc(float cx, float cy, float r, float a1, float a2);
    void PathFill(const IPattern& pattern, const IFillOptions& options = IFillOptions(),
                  const IBlend* blend = nullptr);
    void PathStroke(const IPattern& pattern, float thickness = 1.f,
                    const IStrokeOptions& options = IStrokeOptions(),
                    const IBlend* blend = nullptr);
    // Replaces the clip set by earlier calls with r, within the control's draw
    // area; the current path is kept. An empty rectangle clips everything.
    void PathClipRegion(const IRECT& r);

    // ---- layers ----
    // False when the layer is missing, or was made for another rectangle of its
    // control or another draw scale.
    bool CheckLayer(const ILayerPtr& layer) const;
    // Everything drawn until EndLayer goes into a new transparent layer over r.
    void StartLayer(IControl* owner, const IRECT& r, bool cacheable = true);
    // Goes on drawing into an existing layer without clearing it.
    void ResumeLayer(ILayerPtr& layer);
    ILayerPtr EndLayer();
    void DrawLayer(const ILayerPtr& layer, const IBlend* blend = nullptr);

    // The NanoVG-style drawing context (an NVGcontext*, see NanoVGSurface.h) on the
    // same path, transform and clip.
    void* GetDrawContext();

    struct Impl;
    Impl& GetImpl() const { return *mImpl; }

private:
    void AttachOne(IControl* control, int tag, const char* group);
    void CollectDirty(std::vector<IRECT>& region);
    void AddToRegion(std::vector<IRECT>& region, const IRECT& windowRect) const;
    void DrawControls(const std::vector<IRECT>& region);
    void MarkOccluded(const std::vector<IRECT>& region);
    int HitTest(float x, float y) const;
    IRECT ToWindow(const IRECT& r) const;
    void UpdateHover(float x, float y, const IMouseMod& mod);
    double Now() const;

    std::unique_ptr<Impl> mImpl;
    IEditorDelegate* mDelegate;
    int mWidth, mHeight, mFPS;
    float mScale;
    std::unique_ptr<IGraphicsPresenter> mPresenter;
    std::vector<std::unique_ptr<IControl>> mControls;
    std::function<void()> mTickFunc;
    std::function<double()> mClock;
    std::vector<IRECT> mLastRegion;
    std::vector<IRECT> mFrameRegion; // the region being drawn, reused
    bool mAllDirty = true;
    bool mOcclusionSkip = true;
    std::vector<IRECT> mOpaqueScratch; // window pixels, reused each frame
    std::vector<uint8_t> mOccludedScratch;

    bool mMouseOverEnabled = false;
    int mMouseOverIdx = -1;
    float mMouseX = kPointerOutside, mMouseY = kPointerOutside;
    float mMouseDownX = 0.f, mMouseDownY = 0.f;
    bool mMouseDown = false;
    uint64_t mMouseDownCount = 0;
    IControl* mCapture = nullptr;
    int mGestureParam = kNoParameter;
    IControl* mLastClickControl = nullptr;
    double mLastClickTime = -1e9;
    float mLastClickX = 0.f, mLastClickY = 0.f;
    bool mCursorHidden = false;
    IControl* mTextEntryControl = nullptr;
    int mTextEntryValIdx = kNoValIdx;
};

// The context for a plug-in's editor: base size w x h, fps frames a second,
// drawn at the given scale. The window attaches to it later; without one it is
// an offscreen context (the image is drawn all the same).
std::unique_ptr<IGraphics> MakeGraphics(IEditorDelegate& delegate, int width, int height, int fps,
                                        float scale);

} // namespace iplug::igraphics
