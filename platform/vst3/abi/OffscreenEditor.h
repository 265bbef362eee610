#pragma once
// IOffscreenEditor: our own extension beside the format's view interface, not
// part of VST3. The plug-in's editor view answers it in queryInterface, so a
// tool or a test on a machine without a display can open the editor of a
// built module, drive it and read its pixels: snapshots of the editor and
// display-less module tests.
//
// Call order:
//  1. IEditController::createView("editor"), queryInterface(IOffscreenEditor::iid)
//  2. openOffscreen(scale): the editor is made and laid out as in a window
//  3. runFrame / runIdle / mouse calls / getImage, in any order and number
//  4. closeOffscreen(): the editor is destroyed; then the view's final release
// A view is either attached to a host window or open offscreen, never both.
// Coordinates are the editor's unscaled units. Every call is [ui thread].

#include "platform/vst3/abi/FUnknown.h"

namespace vst3 {

// The editor's pixels: premultiplied ARGB, 32 bits a pixel in native byte
// order, rows `stride` bytes apart; valid until the next call on the view.
struct OffscreenImage {
    const uint8* data;
    int32 width;
    int32 height;
    int32 stride;
};

struct IOffscreenEditor : FUnknown {
    static constexpr Uid iid = Uid::FromWords(0x073592A7, 0x967E4BC9, 0xABFDF53A, 0x29593E87);
    static constexpr int kMethodCount = FUnknown::kMethodCount + 8;

    // Makes and lays out the editor without a window at `scale` (0 or less:
    // the editor's own stored scale). kResultFalse when the view is open
    // already (offscreen or in a window) or the plug-in has no editor.
    virtual tresult ORVAT_VST3_CALL openOffscreen(float scale) = 0;
    // One display frame; *redrawn (may be null) tells whether any pixel changed.
    virtual tresult ORVAT_VST3_CALL runFrame(TBool* redrawn) = 0;
    // The plug-in's idle work (host-side changes reach the editor here).
    virtual tresult ORVAT_VST3_CALL runIdle() = 0;
    // Left button press and release; a move with the button held drags.
    virtual tresult ORVAT_VST3_CALL mouseDown(float x, float y) = 0;
    virtual tresult ORVAT_VST3_CALL mouseUp(float x, float y) = 0;
    virtual tresult ORVAT_VST3_CALL mouseMove(float x, float y) = 0;
    virtual tresult ORVAT_VST3_CALL getImage(OffscreenImage* image) = 0;
    // Destroys the editor; kResultFalse when it is not open offscreen.
    virtual tresult ORVAT_VST3_CALL closeOffscreen() = 0;

protected:
    ~IOffscreenEditor() = default;
};

} // namespace vst3
