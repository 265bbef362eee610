/*
 * Checks the base widget inside a small scene: its starting fields, file drops, animation steps,
 * frame updates, theme lookup and host edits. Tests that need drawing or input attach a probe to a
 * ToolkitScene and drive it through the scene's graphics object or mouse calls. Results are read
 * back from the widget's public fields, from pixels, or from logs of strings whose order is part
 * of the check.
 */
#include "ui/toolkit/Widget.h"

#include "tests/ui/toolkit/ToolkitFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvat::test;

// A widget that fills its rectangle and notes its frame updates.
class ProbeWidget : public Widget {
public:
    // The log is borrowed and must outlive the widget; null turns the notes off for tests that do
    // not watch frame updates.
    ProbeWidget(const IRECT& r, std::vector<std::string>* log, std::string name)
        : Widget(r, nullptr), mLog(log), mName(std::move(name)) {}
    void Draw(IGraphics& g) override { g.FillRect(IColor(255, 200, 40, 40), mRECT); }
    void UpdateFrame() override {
        if (mLog) mLog->push_back(mName);
    }

private:
    std::vector<std::string>* mLog;
    std::string mName;
};

// A control of the layer that is not a Widget.
class PlainControl : public IControl {
public:
    using IControl::IControl;
    void Draw(IGraphics&) override {}
};

TEST(Widget, StartsEmptyAndKeepsBothRectangles) {
    ProbeWidget w(IRECT(1, 2, 30, 40), nullptr, "");
    EXPECT_EQ(w.GetHelpKey(), "");
    EXPECT_EQ(w.mStyleKey, "");
    EXPECT_EQ(w.mAnimTargetRECT, IRECT());
    EXPECT_EQ(w.mRECT, IRECT(1, 2, 30, 40));
    EXPECT_EQ(w.mTargetRECT, IRECT(1, 2, 30, 40));
    EXPECT_EQ(w.GetParamIdx(), iplug::kNoParameter);
    w.SetHelpKey("Drive");
    EXPECT_EQ(w.GetHelpKey(), "Drive");
}

TEST(Widget, DropGoesToTheHandlerOnlyWhenOneIsSet) {
    ToolkitScene scene;
    auto* w = scene.Attach(new ProbeWidget(IRECT(10, 10, 50, 50), nullptr, ""));
    scene.G().OnDrop({"/tmp/a.orvat"}, 20, 20); // no handler: nothing happens
    std::vector<std::string> dropped;
    w->mDropFunc = [&](const char* path) { dropped.emplace_back(path); };
    // Two files land at once, and only the first path reaches the handler.
    scene.G().OnDrop({"/tmp/b.amp", "/tmp/c.amp"}, 20, 20);
    EXPECT_EQ(dropped, std::vector<std::string>{"/tmp/b.amp"});
}

TEST(Widget, StepAnimationMovesEachEdgeByTheFractionAndRepaints) {
    ToolkitScene scene;
    auto* w = scene.Attach(new ProbeWidget(IRECT(10, 10, 50, 50), nullptr, ""));
    bool fired = false;
    w->SetActionFunction([&](IControl*) { fired = true; });
    w->mAnimTargetRECT = IRECT(30.1f, 20.3f, 90.7f, 70.9f);
    scene.Frame();

    w->StepAnimation(0);
    EXPECT_EQ(w->mRECT, IRECT(10, 10, 50, 50));
    EXPECT_TRUE(w->IsDirty()); // still marked for redrawing

    scene.Frame();
    w->StepAnimation(0.5f);
    // Half way from 10 to 30.1 is 20.05 for the left edge, and from 50 to 70.9 is 60.45 for the
    // bottom.
    EXPECT_FLOAT_EQ(w->mRECT.L, 20.05f);
    EXPECT_FLOAT_EQ(w->mRECT.B, 60.45f);
    EXPECT_EQ(w->mTargetRECT, w->mRECT);

    w->mMouseIsOver = true;
    w->StepAnimation(1);
    // Compared without tolerance: start plus difference can round to a neighbouring float, so a
    // full step has to land on the target itself.
    EXPECT_EQ(w->mRECT, w->mAnimTargetRECT); // exactly on the target
    EXPECT_EQ(w->mTargetRECT, w->mAnimTargetRECT);
    EXPECT_FALSE(w->mMouseIsOver);
    EXPECT_EQ(w->mAnimTargetRECT, IRECT(30.1f, 20.3f, 90.7f, 70.9f));
    // Moving the widget is not a change of its value, so the action function must stay silent.
    EXPECT_FALSE(fired);

    scene.Frame();
    // Pixel (85, 65) lies outside both earlier rectangles (right edge 50, then 70.35), so it shows
    // that the last one was drawn.
    EXPECT_EQ(scene.At(85, 65), IColor(255, 200, 40, 40)); // drawn at the new place
}

TEST(Widget, FrameUpdatesRunInAttachOrderOnVisibleWidgetsOnly) {
    ToolkitScene scene;
    std::vector<std::string> log;
    scene.Attach(new ProbeWidget(IRECT(0, 0, 10, 10), &log, "a"));
    scene.Attach(new PlainControl(IRECT(0, 0, 10, 10)));
    auto* b = scene.Attach(new ProbeWidget(IRECT(0, 0, 10, 10), &log, "b"));
    scene.Attach(new ProbeWidget(IRECT(0, 0, 10, 10), &log, "c"));
    UpdateWidgetFrames(scene.G());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    log.clear();
    b->Hide(true);
    UpdateWidgetFrames(scene.G());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST(Widget, ThemeOfFallsBackToAnEmptyStore) {
    ToolkitScene none(1.f, Theme::NoDelegate);
    EXPECT_TRUE(ThemeOf(none.G()).Colors().empty());
    EXPECT_EQ(ThemeOf(none.G()).GetColor("label_text"), IColor(255, 150, 150, 150));
    ToolkitScene themed(1.f, Theme::Default);
    // The same address: with a themed delegate, ThemeOf hands back the delegate itself, not a
    // copy.
    EXPECT_EQ(&ThemeOf(themed.G()), static_cast<const StyleOwner*>(&themed.D()));
    EXPECT_FALSE(ThemeOf(themed.G()).Colors().empty());
}

TEST(Widget, RecordingDelegateLogsTheHostEditsOfALinkedWidget) {
    ToolkitScene scene;
    auto* w = scene.Attach(new ProbeWidget(IRECT(10, 10, 50, 50), nullptr, ""));
    const Param& amount = scene.D().P(VuskFx::kAmpAmount);
    ASSERT_GE(amount.hostIndex, 0);
    w->SetParamIdx(amount.hostIndex);
    w->SetValue(0.25);
    scene.off.MouseDown(20, 20);
    // SetDirty(true) sends the value. The SetValue before the press adds no entry of its own, so
    // the log holds one send between begin and end.
    w->SetDirty(true);
    scene.off.MouseUp(20, 20);
    const std::string i = std::to_string(amount.hostIndex);
    EXPECT_EQ(scene.D().log,
              (std::vector<std::string>{"begin " + i, "send " + i + " 0.25", "end " + i}));
}

} // namespace
