// The editor as built: every control of the layout table in its place, class,
// theme key, parameter, help key and parent, and what the table must say
// about a few of them.
#include "tests/ui/editor/EditorFixture.h"

#include "platform/graphics/IContainerBase.h"
#include "resources/HelpTexts.h"
#include "ui/editor/EditorLayout.h"
#include "ui/editor/EditorNames.h"
#include "ui/editor/analyser/ScopeWidget.h"
#include "ui/toolkit/CatOverlay.h"
#include "ui/toolkit/ConnectorUI.h"
#include "ui/toolkit/DesignCard.h"
#include "ui/toolkit/DirDropDown.h"
#include "ui/toolkit/DualFilterUI.h"
#include "ui/toolkit/GridUI.h"
#include "ui/toolkit/KnobWidget.h"
#include "ui/toolkit/LevelMeterUI.h"
#include "ui/toolkit/MeterUI.h"
#include "ui/toolkit/NodeCanvas.h"
#include "ui/toolkit/OnButton.h"
#include "ui/toolkit/StyledLabel.h"
#include "ui/toolkit/StyledRect.h"
#include "ui/toolkit/SvgButton.h"
#include "ui/toolkit/TextBox.h"

#include <algorithm>
#include <cmath>

namespace {

using editor::ControlSpec;
using editor::Kind;
using iplug::igraphics::IContainerBase;

// Tells by the control's real class whether it is what the table's kind asks for. Each cast yields
// a pointer that turns into true or false, so a null control or one of another class gives false
// rather than a crash.
bool IsOfKind(IControl* c, Kind kind) {
    switch (kind) {
    case Kind::Rect:
        return dynamic_cast<StyledRect*>(c);
    case Kind::IconButton:
        return dynamic_cast<SvgButton*>(c);
    case Kind::DropDown:
        return dynamic_cast<DirDropDown*>(c);
    case Kind::LevelMeter:
        return dynamic_cast<LevelMeterUI*>(c);
    case Kind::Scope:
        return dynamic_cast<ScopeWidget*>(c);
    case Kind::Label:
        return dynamic_cast<StyledLabel*>(c);
    case Kind::Card:
        return dynamic_cast<DesignCard*>(c);
    case Kind::PowerSwitch:
        return dynamic_cast<SynthWidget::OnButton*>(c);
    case Kind::Connector:
        return dynamic_cast<ConnectorUI*>(c);
    case Kind::Knob:
        // One class, KnobWidget, stands behind Knob, NumBox and Row, so the class alone cannot
        // tell them apart and mType decides. The static_cast runs only after the dynamic_cast has
        // succeeded.
        return dynamic_cast<KnobWidget*>(c) &&
               static_cast<KnobWidget*>(c)->mType == KnobWidget::Knob;
    case Kind::NumBox:
        return dynamic_cast<KnobWidget*>(c) &&
               static_cast<KnobWidget*>(c)->mType == KnobWidget::NumBox;
    case Kind::Row:
        return dynamic_cast<KnobWidget*>(c) &&
               static_cast<KnobWidget*>(c)->mType == KnobWidget::RowValueRight;
    case Kind::Panel:
        // The editor is itself a container, so it is ruled out here; otherwise it would pass for a
        // designer panel.
        return dynamic_cast<IContainerBase*>(c) && !dynamic_cast<VuskGUI*>(c);
    case Kind::DualFilter:
        return dynamic_cast<DualFilterUI*>(c);
    case Kind::Map:
        return dynamic_cast<NodeCanvas*>(c);
    case Kind::Meter:
        return dynamic_cast<MeterUI*>(c);
    case Kind::Overlay:
        return dynamic_cast<CatOverlay*>(c);
    case Kind::HelpBox:
        return dynamic_cast<TextBox*>(c);
    case Kind::Grid:
        return dynamic_cast<GridUI*>(c);
    }
    // Reached only by a value that has no case above. As the switch has no default label,
    // compilers that warn about unhandled enumerators can point out a newly added Kind.
    return false;
}

// Finds the theme key wherever the control's class keeps it. The first cast that fits wins, so the
// meters and OnButton must stay ahead of Widget: they answer with their own key member even if
// they are widgets too. Any other class, or null, gives an empty string.
std::string StyleKey(IControl* c) {
    if (auto* m = dynamic_cast<MeterUI*>(c)) return m->mKey;
    if (auto* m = dynamic_cast<LevelMeterUI*>(c)) return m->mKey;
    if (auto* b = dynamic_cast<SynthWidget::OnButton*>(c)) return b->mOnKey;
    if (auto* w = dynamic_cast<Widget*>(c)) return w->mStyleKey;
    if (auto* r = dynamic_cast<StyledRect*>(c)) return r->mStyleKey;
    return "";
}

using EditorLayoutTest = EditorFixture;

// Compares the built editor with the table it was built from, row by row. It cannot notice a wrong
// value in the table itself; the literal places in WhatThePlacesHold are there for that.
TEST_F(EditorLayoutTest, EveryControlOfTheTableInAttachOrder) {
    Open();
    IGraphics& g = off->Graphics();
    const auto& layout = editor::EditorLayout();
    // The editor first, then the table's controls one to one.
    ASSERT_EQ(g.NControls(), static_cast<int>(layout.size()) + 1);
    EXPECT_EQ(g.GetControl(0), gui);
    for (size_t i = 0; i < layout.size(); ++i) {
        const ControlSpec& s = layout[i];
        // Control 0 is the editor, so row 0 of the table is control 1, and the last row is control
        // layout.size(). The size check above keeps this index in range.
        IControl* c = g.GetControl(static_cast<int>(i) + 1);
        SCOPED_TRACE("control " + std::to_string(i + 1) + " " + s.key + " " + s.text);
        EXPECT_TRUE(IsOfKind(c, s.kind));
        // Cards and the grid are placed by the editor; the map title by the logo.
        if (s.kind != Kind::Card && s.kind != Kind::Grid && s.kind != Kind::Connector &&
            s.role != editor::Role::MapTitle && s.kind != Kind::Scope) {
            // The scope and the connectors are left out too. The scope's bottom edge moves with
            // the selected section, from 406 at rest to 286 with tab 1 open, so a fixed rectangle
            // would not describe it.
            EXPECT_EQ(c->GetTargetRECT(), s.rect);
        }
        // Some keys change while the editor runs: a mode label switches between scopeButton_on and
        // scopeButton_off, and the logo takes mapCab_logo on the speaker page.
        if (s.role != editor::Role::ModeLabel && s.role != editor::Role::Logo &&
            s.role != editor::Role::MapTitle) {
            EXPECT_EQ(StyleKey(c), s.key);
        }
        if (s.param >= 0) {
            auto* knob = dynamic_cast<KnobWidget*>(c);
            auto* power = dynamic_cast<SynthWidget::OnButton*>(c);
            // Stays null for a control that is neither a knob nor a power switch. The dual filter
            // is such a case and is checked apart, because it is bound to two parameters.
            const Param* p = knob ? knob->mParam : power ? power->mParam : nullptr;
            if (auto* dual = dynamic_cast<DualFilterUI*>(c)) {
                EXPECT_EQ(dual->mParams[0]->index, s.param);
                EXPECT_EQ(dual->mParams[1]->index, s.param2);
            } else {
                // Has to be an ASSERT, since the next line reads through the pointer.
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->index, s.param);
            }
        }
        // A row without a help key makes no demand, so a widget may have a key of its own there
        // without failing.
        if (auto* w = dynamic_cast<Widget*>(c); w && !s.help.empty()) {
            EXPECT_EQ(w->GetHelpKey(), s.help);
        }
        // Icons fill the settings, map and designer buttons; the map's close
        // button fits its icon at 0.8, centred.
        if (auto* b = dynamic_cast<SvgButton*>(c); b && b->mIcon.IsValid()) {
            // The fit is the larger of the two side ratios, so an icon that is not square is
            // judged by the side that limits it. A 24 by 12 icon in a 24 by 24 button gives max(1,
            // 0.5) = 1.
            const IRECT r = b->GetRECT(), icon = b->mIconRECT;
            const float fit = std::max(icon.W() / r.W(), icon.H() / r.H());
            EXPECT_NEAR(fit, s.role == editor::Role::MapClose ? 0.8f : 1.f, 1e-4f);
            EXPECT_NEAR(icon.MW(), r.MW(), 1e-3f);
            EXPECT_NEAR(icon.MH(), r.MH(), 1e-3f);
        }
        // Parent: the editor or the section's designer panel.
        IContainerBase* parent = s.parent < 0 ? static_cast<IContainerBase*>(gui)
                                              : gui->mDesignerPanels[static_cast<size_t>(s.parent)];
        // The link is checked from the parent's side, by looking for this very pointer among its
        // children.
        bool found = false;
        for (int k = 0; k < parent->NChildren(); ++k) found = found || parent->GetChild(k) == c;
        EXPECT_TRUE(found);
    }
}

// Pins chosen controls to literal coordinates, keys and texts, so an accidental edit of the layout
// table fails here even though the built editor still agrees with that table.
TEST_F(EditorLayoutTest, WhatThePlacesHold) {
    Open();
    IGraphics& g = off->Graphics();
    struct Case {
        IRECT rect;
        const char* key;
        int param;         // -1: none
        const char* label; // knobs: the shown label; labels: the text
    };
    const Case cases[] = {
        {IRECT(18, 184, 98, 264), "knob", VuskFx::kDrive, "Drive"},
        {IRECT(220, 172, 280, 196), "numbox", VuskFx::kAutoGain, "Auto"},
        {IRECT(314, 388, 418, 412), "designParam", VuskFx::kResidueMix, "Thru Mix"},
        {IRECT(422, 340, 526, 364), "designParam", VuskFx::kLowCutoff, "Cutoff"},
        {IRECT(530, 388, 634, 412), "designParam", VuskFx::kHighSlope, "Slope"},
        {IRECT(314, 358, 402, 382), "designParam", VuskFx::kHardClip, "Hard Clip"},
        {IRECT(522, 406, 634, 430), "designParam", VuskFx::kEmphasisCompensate, "Compensate"},
        {IRECT(314, 442, 418, 466), "designParam", VuskFx::kBalance, "Balance"},
        {IRECT(314, 418, 418, 442), "designParam", VuskFx::kChannelMode, "Mode"},
        {IRECT(466, 376, 490, 400), "designParam", VuskFx::kXScale, nullptr},
        {IRECT(514, 424, 538, 448), "designParam", VuskFx::kZLeak, nullptr},
        {IRECT(314, 364, 418, 388), "designLabel", -1, "Residue"},
        {IRECT(418, 424, 466, 448), "designLabel", -1, "Leak"},
        {IRECT(4, 0, 84, 36), "logo", -1, "ORVAT"},
    };
    for (const Case& c : cases) {
        // The label is null for the axis boxes, and a string must not be built from null, hence
        // the substitute text.
        SCOPED_TRACE(c.key + std::string(" ") + (c.label ? c.label : "(box)"));
        IControl* found = nullptr;
        for (int i = 0; i < g.NControls() && !found; ++i) {
            IControl* ctl = g.GetControl(i);
            // Place and key must both match, because many controls share a key such as
            // designParam. The search stops at the first hit.
            if (ctl->GetTargetRECT() == c.rect && StyleKey(ctl) == c.key) found = ctl;
        }
        ASSERT_NE(found, nullptr);
        if (c.param >= 0) {
            auto* knob = dynamic_cast<KnobWidget*>(found);
            ASSERT_NE(knob, nullptr);
            EXPECT_EQ(knob->mParam->index, c.param);
            if (c.label) {
                EXPECT_EQ(knob->GetLabel(), c.label);
            } else {
                EXPECT_EQ(knob->mType, KnobWidget::NumBox);
            }
        } else {
            auto* label = dynamic_cast<StyledLabel*>(found);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->mText, c.label);
        }
    }
    // The axis boxes answer with the part of their name after its last blank.
    for (int p = VuskFx::kXScale; p <= VuskFx::kZLeak; ++p) {
        for (int i = 0; i < g.NControls(); ++i) {
            auto* knob = dynamic_cast<KnobWidget*>(g.GetControl(i));
            if (knob && knob->mParam->index == p) {
                const std::string name = knob->mParam->name;
                // For a name "A B", rfind gives 1 and substr(2) gives "B". Without a blank, rfind
                // gives npos, adding 1 wraps to 0, and the whole name is expected.
                EXPECT_EQ(knob->GetHelpKey(), name.substr(name.rfind(' ') + 1));
            }
        }
    }
    // The Channel Mode row tells the host of the Balance its flip resets.
    for (int i = 0; i < g.NControls(); ++i) {
        auto* knob = dynamic_cast<KnobWidget*>(g.GetControl(i));
        if (knob && knob->mParam->index == VuskFx::kChannelMode) {
            // The count comes first so that reading element 0 is valid.
            ASSERT_EQ(knob->mCoupledParams.size(), 1u);
            EXPECT_EQ(knob->mCoupledParams[0]->index, VuskFx::kBalance);
        }
    }
    // The map title begins where the logo's letters end.
    EXPECT_EQ(gui->mMapTitle->GetRECT().L, std::floor(gui->mLogo->MeasureText().R + 0.5f));
    // The logo's box starts at 4, so a title beyond 40 shows that the letters have real width. The
    // equality above would also hold if the measurement came out far too small.
    EXPECT_GT(gui->mMapTitle->GetRECT().L, 40.f);
    // Card heights of the selected sections.
    EXPECT_EQ(editor::gDesignerCardHeights[0], 112.f);
    // These heights reappear in the slide targets below: with tab 0 the open card spans 312 to
    // 424, which is 112, and with tab 1 it spans 306 to 442, which is 136.
    EXPECT_EQ(editor::gDesignerCardHeights[1], 136.f);
}

// Pages are visited in turn because a widget's help key can depend on the page: the map selector
// says "Amp Preset" on page 1 and "Cab Preset" on page 2.
TEST_F(EditorLayoutTest, EveryHelpKeyHasItsTextButTheSpeakerMapSelectors) {
    Open();
    for (int page : {-1, 1, 2}) {
        gui->ShowBrowserPage(page);
        IGraphics& g = off->Graphics();
        for (int i = 0; i < g.NControls(); ++i) {
            auto* w = dynamic_cast<Widget*>(g.GetControl(i));
            if (!w) continue;
            const std::string key = w->GetHelpKey();
            // An empty key means the widget offers no help. "Cab Preset" is the single key excused
            // from having a text.
            if (key.empty() || key == "Cab Preset") continue;
            EXPECT_TRUE(gHelpTexts.count(key)) << "control " << i << ": \"" << key << "\"";
        }
    }
    // The loop ends on page 2, so this confirms that the excused key is still the one the selector
    // uses there.
    EXPECT_EQ(gui->mMapPresetMenu->GetHelpKey(), "Cab Preset");
}

// For both the tab and the page, -1 stands for none: no section open, and the main page instead of
// a map.
TEST_F(EditorLayoutTest, FirstFramesShowTheMainPageAtRest) {
    Open();
    EXPECT_EQ(gui->mTab, -1);
    EXPECT_EQ(gui->mPage, -1);
    EXPECT_TRUE(gui->mHelpBox->IsHidden());
    for (IContainerBase* panel : gui->mDesignerPanels) EXPECT_TRUE(panel->IsHidden());
    EXPECT_TRUE(gui->mAmpMap->IsHidden());
    EXPECT_TRUE(gui->mMapPresetMenu->IsHidden());
    // The first refresh landed the initial slide: four 16-pixel cards stacked
    // at the bottom of the screen area.
    const float tops[4] = {408, 426, 444, 462};
    for (int i = 0; i < 4; ++i) {
        const IRECT r = gui->mCards[static_cast<size_t>(i)]->GetRECT();
        // Cards are 16 high with gaps of 2, so each top is 18 below the previous one: 408, 426,
        // 444, 462.
        EXPECT_EQ(r, IRECT(310, tops[i], 638, tops[i] + 16)) << i;
    }
    // The scope ends 2 pixels above the first card, the same gap as between cards.
    EXPECT_EQ(gui->mScope->GetRECT().B, 406.f);
    EXPECT_EQ(gui->mPresetMenu->mCurrentName, "Preset");
    EXPECT_EQ(gui->mSectionPresetMenus[1]->mCurrentName, "Preset");
    // Nothing changes: nothing redraws (the mouse is outside the analyser).
    Run(3.0);
    // The result is kept and checked last, so that a failure first lists the rectangles that were
    // redrawn.
    const bool redrew = off->Frame();
    for (const IRECT& r : off->Graphics().GetDirtyRegion())
        ADD_FAILURE() << "redrawn at rest: " << r.L << ", " << r.T << ", " << r.R << ", " << r.B;
    EXPECT_FALSE(redrew);
}

TEST_F(EditorLayoutTest, SelectTabTargetsForEveryState) {
    Open();
    struct Case {
        int tab;
        float cards[4][2]; // T, B
        float scopeBottom;
    };
    // The stack always ends at 478, and the scope ends 2 above its top. Tab 1 needs 136 + 3 * 16 +
    // 3 * 2 = 190 pixels, so the stack starts at 288 and the scope ends at 286. The other tabs
    // open a card of 112, which makes 166, 312 and 310.
    const Case cases[] = {
        {-1, {{408, 424}, {426, 442}, {444, 460}, {462, 478}}, 406},
        {0, {{312, 424}, {426, 442}, {444, 460}, {462, 478}}, 310},
        {1, {{288, 304}, {306, 442}, {444, 460}, {462, 478}}, 286},
        {2, {{312, 328}, {330, 346}, {348, 460}, {462, 478}}, 310},
        {3, {{312, 328}, {330, 346}, {348, 364}, {366, 478}}, 310},
    };
    for (const Case& c : cases) {
        // Every case starts from the closed state, and 0.3 s outlasts the slide, so no case
        // depends on the one before it.
        gui->SelectTab(-1, true);
        Run(0.3);
        if (c.tab >= 0) gui->SelectTab(c.tab, true);
        EXPECT_EQ(gui->mTab, c.tab);
        for (int k = 0; k < 4; ++k) {
            // The targets are read before any frame has run, so SelectTab itself must set them;
            // the cards have yet to move.
            const IRECT t = gui->mCards[static_cast<size_t>(k)]->mAnimTargetRECT;
            EXPECT_EQ(t.T, c.cards[k][0]) << c.tab << " card " << k;
            EXPECT_EQ(t.B, c.cards[k][1]) << c.tab << " card " << k;
        }
        EXPECT_EQ(gui->mScope->mAnimTargetRECT.B, c.scopeBottom) << c.tab;
        // The panel shows only once the 0.2 s slide has ended.
        for (IContainerBase* panel : gui->mDesignerPanels) EXPECT_TRUE(panel->IsHidden());
        // Halfway through the slide, the panel of the chosen section must still be hidden.
        Run(0.1);
        if (c.tab >= 0) {
            EXPECT_TRUE(gui->mDesignerPanels[static_cast<size_t>(c.tab)]->IsHidden());
        }
        // Now 0.25 s have passed since the selection, more than the slide takes. For tab -1, k
        // never equals c.tab, so the check below expects all four panels hidden.
        Run(0.15);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(gui->mDesignerPanels[static_cast<size_t>(k)]->IsHidden(), k != c.tab);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(gui->mCards[static_cast<size_t>(k)]->GetRECT(),
                      gui->mCards[static_cast<size_t>(k)]->mAnimTargetRECT);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(gui->mDesignerButtons[k]->GetValue(),
                      static_cast<int>(k) == c.tab ? 1.0 : 0.0);
    }
}

TEST_F(EditorLayoutTest, CardAndDesignerButtonToggleTheSameSection) {
    Open();
    const IRECT ampButton(276, 132, 300, 156);
    off->Click(ampButton.MW(), ampButton.MH());
    EXPECT_EQ(gui->mTab, 1);
    Run(0.3);
    EXPECT_FALSE(gui->mDesignerPanels[1]->IsHidden());
    EXPECT_EQ(gui->mCards[1]->GetRECT().H(), 136.f);
    // The Amp card, now tall, closes it again.
    const IRECT card = gui->mCards[1]->GetRECT();
    // Clicks 8 below the top edge, within the 16 pixels that a closed card would show, instead of
    // the middle of the tall card.
    off->Click(card.MW(), card.T + 8);
    EXPECT_EQ(gui->mTab, -1);
    // A reselect mid-slide starts again from where the cards are.
    Run(0.05);
    // The closing slide is only about a quarter done here. The later checks show that the reopened
    // section still reaches its full layout.
    off->Click(ampButton.MW(), ampButton.MH());
    EXPECT_EQ(gui->mTab, 1);
    Run(0.3);
    EXPECT_FALSE(gui->mDesignerPanels[1]->IsHidden());
    EXPECT_EQ(gui->mScope->GetRECT().B, 286.f);
    off->WritePNG(Output("editor-amp-panel.png"));
}

TEST_F(EditorLayoutTest, MapPagesAndTheirTopBar) {
    Open();
    gui->ShowBrowserPage(2);
    EXPECT_EQ(gui->mPage, 2);
    EXPECT_FALSE(gui->mSpeakerMap->IsHidden());
    EXPECT_TRUE(gui->mAmpMap->IsHidden());
    EXPECT_EQ(gui->mMapTitle->mText, "SPEAKERS");
    EXPECT_EQ(gui->mLogo->mStyleKey, "mapCab_logo");
    EXPECT_EQ(gui->mMapPresetMenu->GetHelpKey(), "Cab Preset");
    EXPECT_FALSE(gui->mMapCloseButton->IsHidden());
    // Goes from one map straight to the other, so the title and the selector's help key must
    // change without a visit to the main page.
    gui->ShowBrowserPage(1);
    EXPECT_EQ(gui->mMapPresetMenu->GetHelpKey(), "Amp Preset");
    EXPECT_EQ(gui->mMapTitle->mText, "AMPS");
    // The close button returns to the main page.
    off->Frame();
    // A literal point near the right end of the 644-pixel-wide window, which also pins where the
    // close button sits.
    off->Click(628, 18);
    EXPECT_EQ(gui->mPage, -1);
    EXPECT_EQ(gui->mLogo->mStyleKey, "logo");
    EXPECT_TRUE(gui->mMapTitle->IsHidden());
    EXPECT_TRUE(gui->mMapPresetMenu->IsHidden());
    EXPECT_TRUE(gui->mMapCloseButton->IsHidden());
}

TEST_F(EditorLayoutTest, ModeLabelsSwitchTheAnalyserAndTheNextEditorResumes) {
    Open();
    // The labels show while the pointer is over the analyser.
    off->MouseMove(500, 200);
    // The labels and the legend are expected to follow the pointer by the next frame, both here
    // and when it leaves.
    off->Frame();
    EXPECT_FALSE(gui->mScopeModeLabels[1]->IsHidden());
    EXPECT_TRUE(gui->mScope->mShowLegend);
    off->Click(458 + 28, 54);
    EXPECT_EQ(gui->mScope->mMode, 1);
    // Exactly one of these two labels is lit, so choosing one must also turn the other off.
    EXPECT_EQ(gui->mScopeModeLabels[1]->mStyleKey, "scopeButton_on");
    EXPECT_EQ(gui->mScopeModeLabels[0]->mStyleKey, "scopeButton_off");
    off->MouseMove(100, 10);
    off->Frame();
    EXPECT_TRUE(gui->mScopeModeLabels[1]->IsHidden());
    // Close destroys the editor and its context but leaves the plug-in alive, and Open reuses it.
    // The mode can therefore come back only from something that outlives the editor.
    Close();
    Open();
    EXPECT_EQ(gui->mScope->mMode, 1);
}

} // namespace
