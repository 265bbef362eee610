#pragma once
// KnobWidget: the control that shows and edits one engine Param. Three looks
// (a rotary knob with its label, a number box, a row with the label left and
// the value right), all drawn from the theme under the style key. A drag
// changes the value, finer when slow and sticky at the Param's detents; a
// click opens a text entry for a typed value 0.3 s after the release; a double
// click resets to the default; a two-state Param flips on a click. Every
// change it makes to a host parameter reaches the host inside a gesture: the
// framework brackets presses and typed values of a linked control.
//
// The pointer glides toward the value at mGlideRate ranges per second; the
// widget repaints only while something it shows is changing. [ui thread] only;
// the Param's value may be written by the audio thread meanwhile.

#include "ui/toolkit/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

struct Param;

class KnobWidget : public Widget {
public:
    enum Type : int32_t {
        Knob = 1,          // knob and label; the value replaces the label while dragging
        NumBox = 3,        // the value filling the box
        RowValueRight = 7, // label left, value right
    };

    // Binds param (required, outlives the widget). A Param with a host index
    // links the control to that host parameter.
    KnobWidget(const IRECT& bounds, Param* param, Type type, std::string styleKey,
               std::function<void(IControl*)> actionFunc);

    void SetLabel(std::string label);
    // The custom label when set, else the Param's name.
    std::string GetLabel() const;
    // The help key when set, else the Param's name.
    std::string GetHelpKey() const override;
    // The host changed the value: a short highlight (ends 0.5 s later).
    void MarkChanged();
    void UpdateFrame() override;
    // With triggerAction: the control value becomes the Param's normalised
    // value and is sent to the host, then IControl::SetDirty (which, for the
    // linked control, sends it once more and runs the action).
    void SetDirty(bool triggerAction = true, int valIdx = iplug::kNoValIdx) override;
    // The bounds (not the target rectangle), when they have a width.
    bool IsHit(float x, float y) const override;

    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
    void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
    void OnMouseOver(float x, float y, const IMouseMod& mod) override;
    void OnMouseOut() override;
    void OnTextEntryCompletion(const char* str, int valIdx) override;
    void Draw(IGraphics& g) override;

    Type mType;
    Param* mParam;
    bool mShowLabel = true, mShowValue = false;
    int32_t mLabelHeight = -1; // -1: mFontSize + 2
    float mFontSize = 14.f;
    std::string mLabelFont = "mainFont", mValueFont = "mainFont";
    EAlign mLabelAlign = EAlign::Center, mValueAlign = EAlign::Center;
    float mInset = 6.f;          // text distance from its rectangle on every side
    std::string mAccentKey;      // colour of the value arc instead of K+"_track_on"
    bool mBipolarDisplay = true; // a bipolar Param's arc starts at the top
    float mMark = -1.f;          // normalised mark on the arc; negative or not finite: none
    std::string mLabel;
    bool mHasLabel = false;
    float mDisplayValue = -1.f; // where the pointer is, gliding toward the value
    float mGlideRate = 5.f;     // ranges per second
    double mLastDrawTime = -100.0;
    float mLastSeenValue = -1.f;
    float mDragSensitivity = 70.f; // pixels per range at full speed
    bool mDragging = false;
    float mDragTravel = 0.f;
    float mDetentResidual = 0.f; // pull held against a detent, normalised
    double mLastDragTime = 0.0;
    double mMouseDownTime = -1.0;
    double mTextEntryTime = -1.0; // when a scheduled text entry opens; negative: none
    double mLastTextEntryTime = -1.0;
    double mChangeTime = -1.0; // last MarkChanged; negative: none
    IRECT mValueRECT;          // of the last draw; where the text entry opens
    // Params that the plug-in changes together with this one (Balance, reset
    // when Channel Mode flips). After a click flips a two-state Param, their
    // new values are told to the host too, so host and engine agree.
    std::vector<Param*> mCoupledParams;

private:
    // Clamp(ToNormalized(value), 0, 1); a value that maps to no finite
    // position (NaN or infinite) counts as 0.
    float Normalized() const;
    bool IsTwoState() const;
    void ApplyDragDelta(float delta);
    void FlipTwoState();
    void OpenTextEntry();
    void DrawKnob(IGraphics& g, const StyleOwner& theme, float n, float labelHeight,
                  const iplug::igraphics::IColor& track);
};
