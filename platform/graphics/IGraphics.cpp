// The control list, the frame loop and input dispatch of IGraphics.

#include "platform/graphics/IGraphics.h"

#include "platform/clock/ClockSource.h"

#include "platform/graphics/GraphicsImpl.h"
#include "platform/graphics/IContainerBase.h"
#include "platform/graphics/ScriptedPresenter.h"

#include <cmath>

namespace iplug::igraphics {

namespace {
// A second press this soon and this close (window pixels) is a double click.
constexpr double kDoubleClickSeconds = 0.4;
// The limit is checked on each axis by itself, so a second press 4 pixels to the right and 4 down
// still counts.
constexpr float kDoubleClickDistance = 4.f;
// Beyond this many separate rectangles the dirty region becomes their bounding box.
constexpr size_t kMaxRegionRects = 8;

// Window pixels of a side of units unscaled units at scale.
int ScaledPixels(int units, float scale) {
    // Rounds up so that a partly covered pixel still belongs to the window. The small subtraction
    // keeps float error from adding a pixel: a product of 150.0004 gives 150, while 150.25 gives
    // 151.
    return static_cast<int>(std::ceil(units * scale - 1e-3f));
}
} // namespace

// Sizes below 1 become 1 and a scale that is not positive becomes 1, so the pixel sizes are at
// least 1. The surface is created before the delegate learns of the view.
IGraphics::IGraphics(IEditorDelegate* delegate, int width, int height, int fps, float scale)
    : mImpl(std::make_unique<Impl>()), mDelegate(delegate), mWidth(std::max(width, 1)),
      mHeight(std::max(height, 1)), mFPS(fps), mScale(scale > 0.f ? scale : 1.f),
      mPresenter(std::make_unique<ScriptedPresenter>()) {
    mImpl->CreateSurface(WindowWidth(), WindowHeight());
    if (mDelegate) mDelegate->SetEditorView(this);
}

IGraphics::~IGraphics() {
    // The delegate lets go of the view first, so no parameter update is sent through it to a list
    // that is being taken apart.
    if (mDelegate) mDelegate->SetEditorView(nullptr);
    mImpl->DestroyOpenLayers();
    // Last attached first: children go before the containers that list them.
    while (!mControls.empty()) mControls.pop_back();
}

int IGraphics::WindowWidth() const {
    return ScaledPixels(mWidth, mScale);
}
int IGraphics::WindowHeight() const {
    return ScaledPixels(mHeight, mScale);
}

double IGraphics::Now() const {
    if (mClock) return mClock();
    return platform::ClockNow();
}

void IGraphics::Resize(int width, int height, float scale, bool needsPlatformResize) {
    // Written as a negation so that a NaN scale is turned away as well; it would pass a test for
    // scale <= 0.
    if (!(scale > 0.f)) return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (needsPlatformResize) {
        // The host decides: until it agrees, the editor keeps its size and
        // scale, so that the view still answers the size the host knows.
        const IResizeRequest request{width, height, scale, ScaledPixels(width, scale),
                                     ScaledPixels(height, scale)};
        if (!mPresenter->RequestResize(request)) return;
        // The window may have given us the new size while the host answered.
        if (width == mWidth && height == mHeight && scale == mScale) return;
    }
    mWidth = width;
    mHeight = height;
    mScale = scale;
    // The size and scale must be stored by now, because WindowWidth() and WindowHeight() compute
    // from them.
    mImpl->CreateSurface(WindowWidth(), WindowHeight());
    // These places belong to the picture that was just replaced, so nothing is left there to paint
    // over.
    for (auto& c : mControls) c->mLastDrawnRECT = IRECT();
    SetAllControlsDirty();
}

void IGraphics::SetPresenter(std::unique_ptr<IGraphicsPresenter> presenter) {
    // A null presenter is ignored, so mPresenter stays set and the service calls can use it
    // without a check.
    if (presenter) mPresenter = std::move(presenter);
}

// ---- controls ----

IControl* IGraphics::AttachControl(IControl* control, int ctrlTag, const char* group) {
    if (!control) return nullptr;
    AttachOne(control, ctrlTag, group);
    // Children that a container gathered before it was attached follow it.
    if (auto* container = dynamic_cast<IContainerBase*>(control)) {
        // The children are taken out before any is attached, so the loop does not depend on
        // mPending, which code run by the attaching may touch. The recursion flattens nested
        // containers depth first: A holding B (which holds C) and D is listed as A, B, C, D.
        std::vector<IContainerBase::Pending> pending = std::move(container->mPending);
        container->mPending.clear();
        for (auto& p : pending) AttachControl(p.control, p.tag, p.group.c_str());
    }
    // Runs after the loop, so a container finds its gathered children already in the list, each
    // with its own OnAttached done.
    control->OnAttached();
    return control;
}

// The list takes ownership here. The context and delegate are set before the control becomes
// reachable through the list, and the dirty flag gets it drawn in the next frame.
void IGraphics::AttachOne(IControl* control, int tag, const char* group) {
    control->mGraphics = this;
    control->mDelegate = mDelegate;
    control->mTag = tag;
    control->mGroup = group ? group : "";
    control->mDirty = true;
    mControls.emplace_back(control);
}

IControl* IGraphics::GetControl(int index) const {
    // Callers rely on this check: HitTest and mMouseOverIdx use -1 for no control, and it comes
    // out here as null.
    if (index < 0 || index >= NControls()) return nullptr;
    return mControls[static_cast<size_t>(index)].get();
}

int IGraphics::GetControlIdx(const IControl* control) const {
    for (int i = 0; i < NControls(); ++i)
        if (mControls[static_cast<size_t>(i)].get() == control) return i;
    return -1;
}

IControl* IGraphics::GetControlWithTag(int tag) const {
    // Controls attached without a tag all carry kNoTag, so without this test the first of them
    // would be returned. When several controls share a real tag, the earliest attached wins.
    if (tag == kNoTag) return nullptr;
    for (auto& c : mControls)
        if (c->mTag == tag) return c.get();
    return nullptr;
}

void IGraphics::SetAllControlsDirty() {
    mAllDirty = true;
    for (auto& c : mControls) c->SetDirty(false);
}

void IGraphics::SetControlValueFromDelegate(int paramIdx, double normalizedValue) {
    // Controls that are linked to nothing hold kNoParameter, so this keeps them from being treated
    // as linked to each other.
    if (paramIdx <= kNoParameter) return;
    for (auto& c : mControls) {
        if (c->mParamIdx != paramIdx) continue;
        c->SetValue(normalizedValue);
        c->SetDirty(false);
    }
}

void IGraphics::UpdatePeerControls(IControl* caller, int paramIdx, double normalizedValue) {
    if (paramIdx <= kNoParameter) return;
    for (auto& c : mControls) {
        // The caller is skipped because the new value came from it; setting it again would feed
        // its own change back.
        if (c.get() == caller || c->mParamIdx != paramIdx) continue;
        c->SetValue(normalizedValue);
        c->SetDirty(false);
    }
}

// ---- frame ----

IRECT IGraphics::ToWindow(const IRECT& r) const {
    // Scaling comes before pixel alignment, so the edges land on whole window pixels, and clipping
    // comes last to keep the result inside the image. Popup menus and text fields are placed with
    // the same conversion.
    return r.GetScaled(mScale).GetPixelAligned().Intersect(
        IRECT(0.f, 0.f, static_cast<float>(WindowWidth()), static_cast<float>(WindowHeight())));
}

// Keeps the region free of rectangles that overlap or share an edge, so no pixel is listed twice.
// On one row, adding 8..22 to 0..10 and 20..30 leaves the single span 0..30.
void IGraphics::AddToRegion(std::vector<IRECT>& region, const IRECT& windowRect) const {
    if (windowRect.Empty()) return;
    IRECT r = windowRect;
    // Merge with every rectangle it overlaps or touches until none is left.
    bool merged = true;
    // Each merge restarts the scan, since the grown rectangle may reach one that was passed over.
    // With A at x 0..10, y 20..30 and B at x 0..40, y 0..10, a new x 30..50, y 5..25 misses A,
    // joins B to become x 0..50, y 0..25, and now meets A.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < region.size(); ++i) {
            const IRECT& o = region[i];
            if (o.L <= r.R && o.R >= r.L && o.T <= r.B && o.B >= r.T) {
                r = IRECT::Union(r, o);
                // The erase invalidates o and shifts the indices, so the union is taken before it
                // and the loop is left right after.
                region.erase(region.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    region.push_back(r);
    if (region.size() > kMaxRegionRects) {
        IRECT all;
        for (const IRECT& o : region) all = IRECT::Union(all, o);
        region.assign(1, all);
    }
}

void IGraphics::CollectDirty(std::vector<IRECT>& region) {
    if (mAllDirty) {
        mAllDirty = false;
        region.assign(1, IRECT(0.f, 0.f, static_cast<float>(WindowWidth()),
                               static_cast<float>(WindowHeight())));
        // The full rectangle covers these controls already; a flag left set would cause another
        // redraw in the next frame.
        for (auto& c : mControls) c->mDirty = false;
        return;
    }
    for (auto& c : mControls) {
        if (!c->mDirty) continue;
        c->mDirty = false;
        // The old place must repaint too, or a moved or hidden control leaves a trace.
        AddToRegion(region, ToWindow(c->mLastDrawnRECT));
        // A hidden control adds only its old place. One that moved from x 0..10 to x 50..60 adds
        // both spans.
        if (!c->mHide) AddToRegion(region, ToWindow(c->mRECT));
    }
}

bool IGraphics::RunFrame() {
    // The tick comes first, so controls it makes dirty are drawn in this same frame.
    if (mTickFunc) mTickFunc();
    // The region's buffer is kept from frame to frame: a frame allocates nothing.
    mFrameRegion.clear();
    CollectDirty(mFrameRegion);
    // Copied before the empty test, so after an idle frame GetDirtyRegion() is empty rather than
    // showing the previous frame's rectangles.
    mLastRegion = mFrameRegion;
    if (mFrameRegion.empty()) return false;
    DrawControls(mFrameRegion);
    return true;
}

IGraphicsImage IGraphics::GetImage() const {
    // The result holds a bare pointer and owns no pixels. Fetch it again after Resize, which
    // creates the surface anew.
    const engine::Surface& s = *mImpl->surface;
    IGraphicsImage image;
    image.data = s.Data();
    image.width = s.Width();
    image.height = s.Height();
    image.stride = s.Stride();
    return image;
}

IColor IGraphics::GetPixel(int x, int y) const {
    const IGraphicsImage image = GetImage();
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return COLOR_TRANSPARENT;
    // The stride counts bytes, so the row offset is applied to the byte pointer before the cast to
    // 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.data + y * image.stride);
    const std::uint32_t p = row[x];
    const int a = static_cast<int>(p >> 24);
    // Besides being the right answer for a fully clear pixel, this keeps the division below from
    // dividing by zero.
    if (a == 0) return COLOR_TRANSPARENT;
    // Undoes the premultiplication, with a / 2 added to round to nearest: at alpha 128 a stored 64
    // gives (16320 + 64) / 128 = 128.
    auto un = [a](std::uint32_t c) { return static_cast<int>((c * 255 + a / 2) / a); };
    return IColor(a, un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF));
}

bool IGraphics::WritePNG(const std::string& path) const {
    return mImpl->surface->WritePNG(path);
}

// ---- input ----

int IGraphics::HitTest(float x, float y) const {
    // Walks from the last attached control to the first, so the one drawn on top wins. Hidden
    // controls and those that ignore the mouse let the point through to what lies below.
    for (int i = NControls() - 1; i >= 0; --i) {
        const IControl* c = mControls[static_cast<size_t>(i)].get();
        if (c->mHide || c->mIgnoreMouse) continue;
        if (c->IsHit(x, y)) return i;
    }
    return -1;
}

IControl* IGraphics::GetMouseControl(float x, float y) const {
    return GetControl(HitTest(x, y));
}

void IGraphics::GetMouseLocation(float& x, float& y) const {
    x = mMouseX;
    y = mMouseY;
}

void IGraphics::GetMouseDownPoint(float& x, float& y) const {
    x = mMouseDownX;
    y = mMouseDownY;
}

void IGraphics::EnableMouseOver(bool enable) {
    mMouseOverEnabled = enable;
    if (!enable && mMouseOverIdx >= 0) {
        IControl* old = GetControl(mMouseOverIdx);
        // Cleared before the callback, so a control that asks GetMouseOver() from OnMouseOut is
        // told that nothing is hovered.
        mMouseOverIdx = -1;
        if (old) old->OnMouseOut();
    }
}

void IGraphics::UpdateHover(float x, float y, const IMouseMod& mod) {
    if (!mMouseOverEnabled) return;
    const int idx = HitTest(x, y);
    // Motion within one control ends here, so OnMouseOver is sent on entering a control and not
    // for every move.
    if (idx == mMouseOverIdx) return;
    IControl* old = GetControl(mMouseOverIdx);
    mMouseOverIdx = idx;
    if (old) old->OnMouseOut();
    if (IControl* now = GetControl(idx)) now->OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseDown(float wx, float wy, const IMouseMod& mod) {
    const float x = wx / mScale, y = wy / mScale;
    mMouseX = mMouseDownX = x;
    mMouseY = mMouseDownY = y;
    mMouseDown = true;
    ++mMouseDownCount;
    IControl* c = GetControl(HitTest(x, y));
    // Drags and the release go to this control even when the pointer has left it. A press on empty
    // space captures nothing.
    mCapture = c;
    if (!c) {
        // A press on empty space breaks the sequence, so the next press on the earlier control
        // counts as a first one.
        mLastClickControl = nullptr;
        return;
    }
    const double now = Now();
    const bool dbl = c == mLastClickControl && now - mLastClickTime < kDoubleClickSeconds &&
                     std::fabs(wx - mLastClickX) <= kDoubleClickDistance &&
                     std::fabs(wy - mLastClickY) <= kDoubleClickDistance;
    // Remembered from the press, so the release closes the gesture for the same parameter even if
    // the control is linked to another one meanwhile.
    mGestureParam = c->mParamIdx;
    // The gesture opens before the control's handler runs, so a value changed by the press itself
    // already lies inside it.
    if (mGestureParam > kNoParameter && mDelegate)
        mDelegate->BeginInformHostOfParamChangeFromUI(mGestureParam);
    if (dbl && !c->mDblAsSingleClick) {
        mLastClickControl = nullptr; // a third quick press starts afresh
        c->OnMouseDblClick(x, y, mod);
    } else {
        mLastClickControl = c;
        mLastClickTime = now;
        mLastClickX = wx;
        mLastClickY = wy;
        c->OnMouseDown(x, y, mod);
    }
}

void IGraphics::OnMouseUp(float wx, float wy, const IMouseMod& mod) {
    const float x = wx / mScale, y = wy / mScale;
    mMouseX = x;
    mMouseY = y;
    mMouseDown = false;
    IControl* c = mCapture;
    // Released before the callback, so code run by OnMouseUp sees no captured control.
    mCapture = nullptr;
    if (c) {
        c->OnMouseUp(x, y, mod);
        // Ended only after OnMouseUp, so a last value change made there still belongs to the
        // gesture.
        if (mGestureParam > kNoParameter && mDelegate)
            mDelegate->EndInformHostOfParamChangeFromUI(mGestureParam);
    }
    mGestureParam = kNoParameter;
    // Hover stands still while a control is captured, so it is brought up to date here with
    // whatever lies under the pointer now.
    UpdateHover(x, y, mod);
}

void IGraphics::OnMouseDrag(float wx, float wy, float dX, float dY, const IMouseMod& mod) {
    const float x = wx / mScale, y = wy / mScale;
    mMouseX = x;
    mMouseY = y;
    // The movement is divided by the scale like the position: at scale 2 a drag of 10 window
    // pixels reaches the control as 5 units.
    if (mCapture) mCapture->OnMouseDrag(x, y, dX / mScale, dY / mScale, mod);
}

void IGraphics::OnMouseOver(float wx, float wy, const IMouseMod& mod) {
    const float x = wx / mScale, y = wy / mScale;
    mMouseX = x;
    mMouseY = y;
    if (!mCapture) UpdateHover(x, y, mod);
}

void IGraphics::OnMouseOut() {
    // The pointer is nowhere over the editor now: every test of where it is
    // (hover states, help, the analyser's labels) must fail, so the last
    // position is forgotten as well as the control under it.
    mMouseX = mMouseY = kPointerOutside;
    if (mMouseOverIdx < 0) return;
    IControl* old = GetControl(mMouseOverIdx);
    mMouseOverIdx = -1;
    if (old) old->OnMouseOut();
}

void IGraphics::OnMouseWheel(float wx, float wy, const IMouseMod& mod, float delta) {
    const float x = wx / mScale, y = wy / mScale;
    if (IControl* c = GetMouseControl(x, y)) c->OnMouseWheel(x, y, mod, delta);
}

void IGraphics::OnDrop(const std::vector<std::string>& paths, float wx, float wy) {
    const float x = wx / mScale, y = wy / mScale;
    IControl* c = GetMouseControl(x, y);
    if (!c || paths.empty()) return;
    std::vector<const char*> list;
    // The list only borrows the strings in paths, so a control that needs them after
    // OnDropMultiple must copy them.
    for (const std::string& p : paths) list.push_back(p.c_str());
    c->OnDropMultiple(list);
}

// ---- services ----

void IGraphics::CreatePopupMenu(IControl& control, IPopupMenu& menu, const IRECT& bounds,
                                int valIdx) {
    // Clears an earlier choice, so a menu object that is used again does not still report it.
    menu.ResetChosen();
    const IPopupChoice choice = mPresenter->ShowPopupMenu(menu, ToWindow(bounds));
    // The chosen item may sit in a submenu, so the index is looked up in the menu the choice
    // names. No menu, or an index without an item, counts as no choice, and the control hears of
    // it as a null menu.
    if (!choice.menu || !choice.menu->GetItem(choice.index)) {
        control.OnPopupMenuSelection(nullptr, valIdx);
        return;
    }
    choice.menu->SetChosenItemIdx(choice.index);
    if (choice.menu->GetFunction())
        choice.menu->ExecFunction();
    else
        control.OnPopupMenuSelection(choice.menu, valIdx);
}

void IGraphics::CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds,
                                const char* str, int valIdx) {
    // Only one field is open at a time. The control that owned the earlier one gets no completion
    // call.
    if (mTextEntryControl) mPresenter->RemoveTextEntry();
    mTextEntryControl = &control;
    mTextEntryValIdx = valIdx;
    IText style = text;
    // The presenter works in window pixels, so the text size is scaled like the bounds: size 14 at
    // scale 1.5 becomes 21. This is done on a copy because the caller's style is const.
    style.mSize *= mScale;
    mPresenter->CreateTextEntry(style, ToWindow(bounds), str ? str : "");
}

void IGraphics::RemoveTextEntryControl() {
    if (!mTextEntryControl) return;
    // Forgotten before the presenter is called, so if closing the field reports back through
    // CompleteTextEntry or CancelTextEntry, that call finds nothing to do.
    mTextEntryControl = nullptr;
    mPresenter->RemoveTextEntry();
}

void IGraphics::CompleteTextEntry(const char* str) {
    IControl* c = mTextEntryControl;
    if (!c) return;
    // Cleared before the control is called, so the control can open a new field from its
    // completion handler without losing it afterwards.
    mTextEntryControl = nullptr;
    mPresenter->RemoveTextEntry();
    // The control decides whether the text changes anything; a change goes to
    // the host through SetValueFromUserInput, inside a gesture of its own. A
    // refused or unchanged text tells the host nothing.
    c->OnTextEntryCompletion(str ? str : "", mTextEntryValIdx);
}

void IGraphics::CancelTextEntry() {
    // The control is not told; its OnTextEntryCompletion runs only for a completed entry.
    RemoveTextEntryControl();
}

void IGraphics::HideMouseCursor(bool hide, bool lock) {
    // The presenter hears only of changes between hidden and shown, so repeated calls need not be
    // balanced.
    if (mCursorHidden == hide) return;
    mCursorHidden = hide;
    mPresenter->HideMouseCursor(hide, lock);
}

void IGraphics::PromptForFile(
    std::string& fileName, std::string& dir, EFileAction action, const char* ext,
    std::function<void(const std::string&, const std::string&)> completion) {
    const std::string chosen = mPresenter->PromptForFile(action, fileName, dir, ext ? ext : "");
    // An empty path means nothing was chosen: fileName and dir keep their values and completion
    // does not run.
    if (chosen.empty()) return;
    fileName = chosen;
    // Accepts both kinds of separator. The folder keeps its trailing one: "/a/b.wav" gives "/a/",
    // while fileName holds the full path. A path without a separator gives an empty folder.
    const size_t cut = chosen.find_last_of("/\\");
    dir = cut == std::string::npos ? std::string() : chosen.substr(0, cut + 1);
    if (completion) completion(fileName, dir);
}

void IGraphics::PromptForFile(
    WDL_String& fileName, WDL_String& dir, EFileAction action, const char* ext,
    std::function<void(const WDL_String&, const WDL_String&)> completion) {
    // Works on std::string copies through the other overload, whose completion serves here only to
    // tell a choice from a cancel. Capturing locals by reference is fine because it runs before
    // that call returns.
    std::string file = fileName.Get(), folder = dir.Get();
    bool chosen = false;
    PromptForFile(file, folder, action, ext,
                  [&](const std::string&, const std::string&) { chosen = true; });
    if (!chosen) return;
    fileName.Set(file.c_str());
    dir.Set(folder.c_str());
    if (completion) completion(fileName, dir);
}

EMsgBoxResult IGraphics::ShowMessageBox(const char* text, const char* caption, EMsgBoxType type) {
    return mPresenter->ShowMessageBox(text ? text : "", caption ? caption : "", type);
}

bool IGraphics::OpenURL(const char* url) {
    // A null address returns false without reaching the presenter.
    return url && mPresenter->OpenURL(url);
}

bool IGraphics::RevealPathInExplorerOrFinder(const char* path, bool select) {
    return path && mPresenter->RevealPath(path, select);
}

// The context keeps a plain pointer to the delegate and uses it again in its destructor, so the
// delegate must outlive the context.
std::unique_ptr<IGraphics> MakeGraphics(IEditorDelegate& delegate, int width, int height, int fps,
                                        float scale) {
    return std::make_unique<IGraphics>(&delegate, width, height, fps, scale);
}

} // namespace iplug::igraphics
