#pragma once
// IPlugView: the editor's window inside the host's window, and IPlugFrame, the
// host's side of it.
//
// Call order, as hosts make it:
//  1. IEditController::createView("editor")
//  2. isPlatformTypeSupported(type), setFrame(frame), getSize
//  3. attached(parentWindow, type): the view opens its window in the parent
//  4. onSize / checkSizeConstraint / onFocus / key and wheel calls while open;
//     the view may ask for a new size with IPlugFrame::resizeView
//  5. removed(): the view closes its window; setFrame(nullptr); the final release

#include "platform/vst3/abi/FUnknown.h"

namespace vst3 {

struct ViewRect {
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
    constexpr int32 getWidth() const { return right - left; }
    constexpr int32 getHeight() const { return bottom - top; }
};

static_assert(sizeof(ViewRect) == 16);

// Platform window types passed to attached().
inline constexpr const char* kPlatformTypeHWND = "HWND";
inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

struct IPlugFrame;

struct IPlugView : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 12;

    // [ui thread] kResultTrue when the view can open in a window of this type.
    virtual tresult ORVAT_VST3_CALL isPlatformTypeSupported(FIDString type) = 0;
    // [ui thread] parent: an HWND on Windows, an X11 window id on Linux.
    virtual tresult ORVAT_VST3_CALL attached(void* parent, FIDString type) = 0;
    virtual tresult ORVAT_VST3_CALL removed() = 0;
    virtual tresult ORVAT_VST3_CALL onWheel(float distance) = 0;
    virtual tresult ORVAT_VST3_CALL onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult ORVAT_VST3_CALL onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult ORVAT_VST3_CALL getSize(ViewRect* size) = 0;
    virtual tresult ORVAT_VST3_CALL onSize(ViewRect* newSize) = 0;
    virtual tresult ORVAT_VST3_CALL onFocus(TBool state) = 0;
    virtual tresult ORVAT_VST3_CALL setFrame(IPlugFrame* frame) = 0;
    virtual tresult ORVAT_VST3_CALL canResize() = 0;
    virtual tresult ORVAT_VST3_CALL checkSizeConstraint(ViewRect* rect) = 0;

protected:
    ~IPlugView() = default;
};

struct IPlugFrame : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 1;

    // [ui thread] The view asks the host for a new size; the host answers with onSize.
    virtual tresult ORVAT_VST3_CALL resizeView(IPlugView* view, ViewRect* newSize) = 0;

protected:
    ~IPlugFrame() = default;
};

} // namespace vst3
