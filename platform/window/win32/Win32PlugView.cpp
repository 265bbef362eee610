/*
 * Carries host calls and child window events into one graphics context and shows that context's
 * pixels. attached builds the context, the window and the presenter in that order; CloseWindow
 * takes them down, the window last. mPresenter is a plain pointer to an object mGraphics owns, so
 * the two must go together. Mouse, key and timer events are passed on between Enter and Leave.
 * Editor code run there can close the view, so pointers are tested again before further use, and
 * no member is read after Leave.
 */
#include "platform/window/win32/Win32PlugView.h"

#include "platform/graphics/IGraphics.h"
#include "platform/window/HostKeys.h"

#include <windows.h>

#include <cstring>

namespace platform::window {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IMouseMod;

Win32PlugView::Win32PlugView(std::unique_ptr<IEditorBinding> binding)
    : PlugViewBase(std::move(binding)) {}

// EndView is called here, not left to the base destructor, because virtual calls reach CloseWindow
// of this class only while its own part still exists.
Win32PlugView::~Win32PlugView() {
    EndView();
}

vst3::IPlugView* CreatePlugView(std::unique_ptr<IEditorBinding> binding) {
    if (!binding) return nullptr;
    return new Win32PlugView(std::move(binding));
}

vst3::tresult Win32PlugView::isPlatformTypeSupported(vst3::FIDString type) {
    return type && std::strcmp(type, vst3::kPlatformTypeHWND) == 0 ? vst3::kResultTrue
                                                                   : vst3::kResultFalse;
}

// A null parent or foreign type is kInvalidArgument. A view that is already attached, offscreen or
// still being torn down answers kResultFalse before anything is created.
vst3::tresult Win32PlugView::attached(void* parent, vst3::FIDString type) {
    if (!parent || isPlatformTypeSupported(type) != vst3::kResultTrue)
        return vst3::kInvalidArgument;
    if (mWindow || TearDownPending() || IsOffscreen()) return vst3::kResultFalse;
    if (!EnsureGraphics()) return vst3::kResultFalse;
    IEditorWindowClient& client = *this;
    // Converted here because make_unique would have to turn *this into a private base inside the
    // library, where that base is not accessible.
    IWin32ViewServices& services = *this;
    mWindow = Win32EditorWindow::Create(static_cast<HWND>(parent), mGraphics->WindowWidth(),
                                        mGraphics->WindowHeight(), mGraphics->FPS(), client);
    if (!mWindow) return vst3::kResultFalse; // the parent is not a window we can use
    auto presenter = std::make_unique<Win32Presenter>(mWindow->Handle(), services);
    presenter->SetGraphics(mGraphics.get());
    mPresenter = presenter.get();
    mGraphics->SetPresenter(std::move(presenter));
    mNeedFullPresent = true;

    Enter();
    mBinding->LayoutUI(*mGraphics);
    if (mWindow) OnDisplayTick();
    // The layout or the first frame can end the view, so success means that the window is still
    // there.
    const bool open = mWindow != nullptr;
    Leave();
    return open ? vst3::kResultOk : vst3::kResultFalse;
}

// The text field is a child of the window. If the window went first, Windows would destroy the
// edit control with it, and the field's destructor would then work on a dead handle.
void Win32PlugView::CloseWindow() {
    // The context owns the presenter, whose field lives in the window.
    mPresenter = nullptr;
    mGraphics.reset();
    mWindow.reset();
}

vst3::tresult Win32PlugView::removed() {
    if (!mWindow) return vst3::kResultFalse;
    TearDown();
    return vst3::kResultOk;
}

// attached also calls this inside its own Enter and Leave, so the pairs must nest. Returning early
// in a modal loop holds back Collect as well as the frame.
void Win32PlugView::OnDisplayTick() {
    if (!mWindow || !mGraphics || (mPresenter && mPresenter->InModal())) return;
    Enter();
    const FrameUpdate update = RunDisplayFrame(*mGraphics, mNeedFullPresent);
    if (mWindow) mWindow->Show(update);
    if (mPresenter) mPresenter->Collect();
    Leave();
}

void Win32PlugView::OnIdleTick() {
    if (!mBinding || !mWindow || (mPresenter && mPresenter->InModal())) return;
    Enter();
    mBinding->OnIdle();
    Leave();
}

EditorPixels Win32PlugView::Pixels() {
    if (!mGraphics) return {};
    // Premultiplied ARGB in native order is blue, green, red, alpha bytes on
    // every Windows processor.
    const iplug::igraphics::IGraphicsImage img = mGraphics->GetImage();
    return {img.data, img.width, img.height, img.stride};
}

void Win32PlugView::OnMouseDown(float x, float y, const IMouseMod& mod) {
    if (!mGraphics) return;
    Enter();
    // Goes first, so a press outside an open field cancels the entry before the control under the
    // mouse sees the press.
    if (mPresenter) mPresenter->OnEditorPress(static_cast<int>(x), static_cast<int>(y));
    if (mGraphics) mGraphics->OnMouseDown(x, y, mod);
    Leave();
}

void Win32PlugView::OnMouseUp(float x, float y, const IMouseMod& mod) {
    if (!mGraphics) return;
    Enter();
    mGraphics->OnMouseUp(x, y, mod);
    Leave();
}

void Win32PlugView::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) {
    if (!mGraphics) return;
    Enter();
    mGraphics->OnMouseDrag(x, y, dX, dY, mod);
    Leave();
}

void Win32PlugView::OnMouseOver(float x, float y, const IMouseMod& mod) {
    if (!mGraphics) return;
    Enter();
    mGraphics->OnMouseOver(x, y, mod);
    Leave();
}

void Win32PlugView::OnMouseOut() {
    if (!mGraphics) return;
    Enter();
    mGraphics->OnMouseOut();
    Leave();
}

void Win32PlugView::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta) {
    if (!mGraphics) return;
    Enter();
    mGraphics->OnMouseWheel(x, y, mod, delta);
    Leave();
}

// The result of HandleKey is not used: while a field is open, a key counts as taken whatever the
// field did with it.
bool Win32PlugView::OnKey(const KeyInput& key) {
    if (!mPresenter || !mPresenter->IsTextEntryOpen()) return false;
    Enter();
    mPresenter->HandleKey(key);
    Leave();
    return true;
}

void* Win32PlugView::OnEditColour(void* dc, HWND control) {
    return mPresenter ? mPresenter->TextEntryColour(dc, control) : nullptr;
}

bool Win32PlugView::RequestResize(const iplug::igraphics::IResizeRequest& request) {
    return RequestSize(request);
}

void Win32PlugView::WindowTakesSize(int width, int height) {
    if (!mWindow) return;
    mWindow->ResizeTo(width, height);
    mNeedFullPresent = true;
}

void Win32PlugView::HideCursor(bool hide, bool lock) {
    if (mWindow) mWindow->HideCursor(hide, lock);
}

// The host gives no position, so the context's mouse location is used, scaled up to window pixels:
// (100, 40) at draw scale 1.5 goes in as (150, 60).
vst3::tresult Win32PlugView::onWheel(float distance) {
    if (!mGraphics || !mWindow) return vst3::kResultFalse;
    float x = 0.f, y = 0.f;
    mGraphics->GetMouseLocation(x, y);
    const float s = mGraphics->GetDrawScale();
    Enter();
    mGraphics->OnMouseWheel(x * s, y * s, IMouseMod(), distance);
    Leave();
    return vst3::kResultTrue;
}

vst3::tresult Win32PlugView::onKeyDown(vst3::char16 key, vst3::int16 keyCode,
                                       vst3::int16 modifiers) {
    if (!IsTextEntryOpen()) return vst3::kResultFalse;
    Enter();
    mPresenter->HandleKey(TranslateHostKey(key, keyCode, modifiers));
    Leave();
    return vst3::kResultTrue;
}

vst3::tresult Win32PlugView::onKeyUp(vst3::char16, vst3::int16, vst3::int16) {
    return IsTextEntryOpen() ? vst3::kResultTrue : vst3::kResultFalse;
}

bool Win32PlugView::IsTextEntryOpen() const {
    return mPresenter && mPresenter->IsTextEntryOpen();
}

std::string Win32PlugView::TextEntryText() const {
    return IsTextEntryOpen() ? mPresenter->TextEntryText() : std::string();
}

} // namespace platform::window
