/*
 * Gives the graphics tests a control that draws through a supplied function and leaves a trace of
 * the callbacks it receives. Each overridden handler first writes its entry to the log, then
 * stores coordinates, runs a test hook or passes the event to the base class. The log vector
 * belongs to the test and must outlive the control.
 */
#pragma once
// Small controls for the graphics tests: one that draws through a function and
// records what happens to it.

#include "platform/graphics/IGraphics.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace iplug::igraphics {
// Readable colours in test failures.
inline void PrintTo(const IColor& c, std::ostream* os) {
    *os << "IColor(" << c.A << ", " << c.R << ", " << c.G << ", " << c.B << ")";
}
} // namespace iplug::igraphics

namespace orvat::test {

using namespace iplug::igraphics;

class RecordingControl : public IControl {
public:
    using DrawFunc = std::function<void(IGraphics&, RecordingControl&)>;

    explicit RecordingControl(const IRECT& r, DrawFunc draw = nullptr,
                              std::vector<std::string>* log = nullptr, std::string name = "")
        : IControl(r), mDraw(std::move(draw)), mLog(log), mName(std::move(name)) {}

    void Draw(IGraphics& g) override {
        // Counted even without a log or a draw function, so a test can check redraws by number
        // alone.
        ++draws;
        Note("draw");
        if (mDraw) mDraw(g, *this);
    }
    void OnMouseDown(float x, float y, const IMouseMod&) override {
        Note("down");
        // Stored before the hook runs, so onDown can already read the new position.
        lastX = x, lastY = y;
        if (onDown) onDown();
    }
    void OnMouseUp(float x, float y, const IMouseMod&) override {
        Note("up");
        lastX = x, lastY = y;
    }
    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod&) override {
        Note("drag");
        lastX = x, lastY = y, lastDX = dX, lastDY = dY;
    }
    void OnMouseDblClick(float, float, const IMouseMod&) override { Note("dbl"); }
    void OnMouseOver(float x, float y, const IMouseMod& mod) override {
        Note("over");
        IControl::OnMouseOver(x, y, mod);
    }
    void OnMouseOut() override {
        Note("out");
        IControl::OnMouseOut();
    }
    void OnTextEntryCompletion(const char* str, int valIdx) override {
        // Text "abc" with index 3 is logged as "text abc 3". The string must not be null, since it
        // is appended to a std::string.
        Note(std::string("text ") + str + " " + std::to_string(valIdx));
        if (onText) onText();
    }
    void OnDrop(const char* str) override { Note(std::string("drop ") + str); }
    void OnAttached() override { Note("attached"); }

    int draws = 0;
    float lastX = 0, lastY = 0, lastDX = 0, lastDY = 0;
    std::function<void()> onDown;
    std::function<void()> onText;

private:
    void Note(const std::string& what) {
        // A control named "a" logs "a down", an unnamed one just "down", so several controls can
        // share one log and show their order. A null log drops the entry.
        if (mLog) mLog->push_back(mName.empty() ? what : mName + " " + what);
    }
    DrawFunc mDraw;
    std::vector<std::string>* mLog;
    std::string mName;
};

// Fills its rectangle with one colour.
inline RecordingControl* MakeFilled(const IRECT& r, const IColor& c,
                                    std::vector<std::string>* log = nullptr,
                                    std::string name = "") {
    // The colour is copied into the lambda, but the rectangle is read from the control at each
    // draw, so a changed mRECT is followed.
    return new RecordingControl(
        r, [c](IGraphics& g, RecordingControl& self) { g.FillRect(c, self.mRECT); }, log,
        std::move(name));
}

} // namespace orvat::test
