/*
 * Carries the part of a plug-in view that needs no window: its lifetime, the size answers and the
 * editor run offscreen. Windowed and offscreen use share one graphics context, made through the
 * binding on first need. Enter and Leave bracket the offscreen layout, frame, idle and pointer
 * calls; a window teardown asked for inside such a bracket is only marked, and the outermost Leave
 * carries it out. On either way out the binding's CloseUI runs while the graphics context still
 * exists.
 */
#include "platform/window/PlugViewBase.h"

#include "platform/graphics/IGraphics.h"

namespace platform::window {

using iplug::igraphics::IMouseMod;

PlugViewBase::PlugViewBase(std::unique_ptr<IEditorBinding> binding)
    : mBinding(std::move(binding)) {}

// Gives back the reference setFrame took. The window cannot be closed from here, since the derived
// class's overrides are already out of reach.
PlugViewBase::~PlugViewBase() {
    if (mFrame) mFrame->release();
}

void PlugViewBase::EndView() {
    closeOffscreen();
    TearDown();
    // TearDown only marks the end when a call is still running; the view is going away now, so the
    // marked work is done at once. With nothing marked this returns immediately.
    FinishTearDown();
}

vst3::tresult PlugViewBase::queryInterface(const vst3::TUID iid, void** obj) {
    if (!obj) return vst3::kInvalidArgument;
    *obj = nullptr;
    if (!iid) return vst3::kInvalidArgument;
    // FUnknown is answered with the IPlugView base, so a caller gets the same pointer each time it
    // asks for the view's identity.
    if (vst3::FUnknown::iid.Matches(iid) || vst3::IPlugView::iid.Matches(iid)) {
        *obj = static_cast<vst3::IPlugView*>(this);
        addRef();
        return vst3::kResultOk;
    }
    if (vst3::IOffscreenEditor::iid.Matches(iid)) {
        *obj = static_cast<vst3::IOffscreenEditor*>(this);
        addRef();
        return vst3::kResultOk;
    }
    return vst3::kNoInterface;
}

vst3::uint32 PlugViewBase::addRef() {
    return ++mRefs;
}

vst3::uint32 PlugViewBase::release() {
    // The count is kept in a local, since members are gone after the delete.
    const vst3::uint32 left = --mRefs;
    if (left == 0) delete this;
    return left;
}

void PlugViewBase::Enter() {
    addRef(); // the host may drop its last reference inside our callback
    ++mCallDepth;
}

void PlugViewBase::Leave() {
    // Only the outermost call finishes a teardown; nested ones just count down. The release comes
    // last because it may delete the view.
    if (--mCallDepth == 0 && mTearDownPending) FinishTearDown();
    release();
}

bool PlugViewBase::EnsureGraphics() {
    // A context that could not be made is tried again at the next need, and one that was closed is
    // made anew.
    if (!mGraphics && mBinding) mGraphics = mBinding->CreateGraphics();
    return mGraphics != nullptr;
}

void PlugViewBase::TearDown() {
    if (!HasWindow()) return;
    if (mGraphics) {
        // The cursor and the text entry are put right at once, even when the rest has to wait for
        // the outermost call.
        if (mGraphics->IsCursorHidden()) mGraphics->HideMouseCursor(false, true);
        mGraphics->RemoveTextEntryControl();
    }
    mTearDownPending = true;
    if (mCallDepth == 0) FinishTearDown();
}

void PlugViewBase::FinishTearDown() {
    if (!mTearDownPending) return;
    // Cleared before the callbacks, so a nested call finds nothing left to do.
    mTearDownPending = false;
    if (mGraphics && mBinding) mBinding->CloseUI(*mGraphics);
    CloseWindow();
}

// The two ends the handshake drives: the editor's own size and scale, and the window. Without a
// window the second does nothing.
ViewSizeHandshake::Sides PlugViewBase::SizeSides() {
    return {[this](const iplug::igraphics::IResizeRequest& r) {
                if (mGraphics) mGraphics->Resize(r.width, r.height, r.scale, false);
            },
            [this](int w, int h) {
                if (HasWindow()) WindowTakesSize(w, h);
            }};
}

bool PlugViewBase::RequestSize(const iplug::igraphics::IResizeRequest& request) {
    return mSize.Request(mFrame, *this, request, SizeSides());
}

vst3::tresult PlugViewBase::onSize(vst3::ViewRect* newSize) {
    return mSize.OnSize(newSize, SizeSides());
}

vst3::tresult PlugViewBase::getSize(vst3::ViewRect* size) {
    if (!size) return vst3::kInvalidArgument;
    // The size is known only from the editor, so asking for it may create the graphics context
    // before any window exists.
    if (!EnsureGraphics()) return vst3::kResultFalse;
    *size = vst3::ViewRect{0, 0, mGraphics->WindowWidth(), mGraphics->WindowHeight()};
    return vst3::kResultTrue;
}

vst3::tresult PlugViewBase::onFocus(vst3::TBool) {
    return vst3::kResultTrue;
}

vst3::tresult PlugViewBase::setFrame(vst3::IPlugFrame* frame) {
    // The new frame is referenced before the old one is released, so setting the same frame again
    // cannot drop its last reference. Null just clears it.
    if (frame) frame->addRef();
    if (mFrame) mFrame->release();
    mFrame = frame;
    return vst3::kResultTrue;
}

vst3::tresult PlugViewBase::canResize() {
    return vst3::kResultFalse;
}

vst3::tresult PlugViewBase::checkSizeConstraint(vst3::ViewRect* rect) {
    if (!rect) return vst3::kInvalidArgument;
    if (!EnsureGraphics()) return vst3::kResultFalse;
    return ConstrainToFixedSize(rect, mGraphics->WindowWidth(), mGraphics->WindowHeight());
}

// ---- IOffscreenEditor ---------------------------------------------------------

vst3::tresult PlugViewBase::openOffscreen(float scale) {
    // Refused while a window is shown or still closing, and when already open offscreen.
    if (HasWindow() || mTearDownPending || mOffscreen) return vst3::kResultFalse;
    if (!EnsureGraphics()) return vst3::kResultFalse;
    // A scale of zero or less keeps the present one. The base size is passed on unchanged; only
    // the scale differs.
    if (scale > 0.f && scale != mGraphics->GetDrawScale())
        mGraphics->Resize(mGraphics->Width(), mGraphics->Height(), scale, false);
    mOffscreen = true;
    Enter();
    mBinding->LayoutUI(*mGraphics);
    Leave();
    return vst3::kResultOk;
}

vst3::tresult PlugViewBase::runFrame(vst3::TBool* redrawn) {
    if (!mOffscreen) return vst3::kResultFalse;
    Enter();
    const bool drew = mGraphics->RunFrame();
    Leave();
    if (redrawn) *redrawn = drew ? 1 : 0;
    return vst3::kResultOk;
}

vst3::tresult PlugViewBase::runIdle() {
    if (!mOffscreen) return vst3::kResultFalse;
    Enter();
    mBinding->OnIdle();
    Leave();
    return vst3::kResultOk;
}

vst3::tresult PlugViewBase::mouseDown(float x, float y) {
    return OffscreenButton(x, y, true);
}

vst3::tresult PlugViewBase::mouseUp(float x, float y) {
    return OffscreenButton(x, y, false);
}

vst3::tresult PlugViewBase::OffscreenButton(float x, float y, bool down) {
    if (!mOffscreen) return vst3::kResultFalse;
    // Callers give unscaled positions: x = 10 at scale 2 becomes 20. The result is stored as the
    // start of the next drag distance.
    const float s = mGraphics->GetDrawScale();
    mOffscreenX = x * s;
    mOffscreenY = y * s;
    Enter();
    if (down)
        mGraphics->OnMouseDown(mOffscreenX, mOffscreenY, IMouseMod(true));
    else
        mGraphics->OnMouseUp(mOffscreenX, mOffscreenY, IMouseMod(true));
    Leave();
    return vst3::kResultOk;
}

vst3::tresult PlugViewBase::mouseMove(float x, float y) {
    if (!mOffscreen) return vst3::kResultFalse;
    const float s = mGraphics->GetDrawScale();
    const float wx = x * s, wy = y * s;
    Enter();
    // With the button down the editor gets the distance from the last position: from 20 to 30
    // gives 10.
    if (mGraphics->IsMouseDown())
        mGraphics->OnMouseDrag(wx, wy, wx - mOffscreenX, wy - mOffscreenY, IMouseMod(true));
    else
        mGraphics->OnMouseOver(wx, wy, IMouseMod());
    Leave();
    mOffscreenX = wx;
    mOffscreenY = wy;
    return vst3::kResultOk;
}

vst3::tresult PlugViewBase::getImage(vst3::OffscreenImage* image) {
    if (!image) return vst3::kInvalidArgument;
    if (!mOffscreen) return vst3::kResultFalse;
    const iplug::igraphics::IGraphicsImage pixels = mGraphics->GetImage();
    image->data = pixels.data;
    image->width = pixels.width;
    image->height = pixels.height;
    image->stride = pixels.stride;
    return vst3::kResultOk;
}

vst3::tresult PlugViewBase::closeOffscreen() {
    if (!mOffscreen) return vst3::kResultFalse;
    // Cleared first, so offscreen calls made during CloseUI are refused.
    mOffscreen = false;
    if (mGraphics && mBinding) mBinding->CloseUI(*mGraphics);
    mGraphics.reset();
    return vst3::kResultOk;
}

} // namespace platform::window
