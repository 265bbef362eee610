#pragma once
// Two scenes of the toolkit's widgets, shared by the contact-sheet test and
// the benchmark:
//  - BuildContactSheet: every widget in its states (on, off, pressed; open and
//    closed; meters from silence to above full scale), once under the default
//    theme and once under an empty one, with captions, for a person to look at.
//  - BuildEditorSheet: an editor-like page of panels, labels, cards, buttons,
//    meters, grid, connectors and overlays, laid out as the editor does, for
//    frame costs and the idle-frame check.
// The dual filter editor and the design map join both through AddFilterEditor
// (AddFilterEditorStates on the sheet) and AddMapFamily below.

#include "resources/EmbeddedResourceLoading.h"
#include "tests/ui/toolkit/ToolkitFixture.h"
#include "tests/ui/toolkit/designmap/DesignMapFixtures.h"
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

#include <array>
#include <string>
#include <vector>

namespace orvat::test {

// Fixed-colour text, readable under any theme.
class Caption : public IControl {
public:
    Caption(const IRECT& r, std::string text) : IControl(r), mText(std::move(text)) {}
    void Draw(IGraphics& g) override {
        g.DrawText(IText(11, IColor(255, 40, 40, 60), "boldFont", EAlign::Near), mText.c_str(),
                   mRECT);
    }
    bool IsHit(float, float) const override { return false; }

private:
    std::string mText;
};

// A plain fill behind a part of the sheet.
class Backdrop : public IControl {
public:
    Backdrop(const IRECT& r, IColor c) : IControl(r), mColor(c) {}
    void Draw(IGraphics& g) override { g.FillRect(mColor, mRECT); }
    bool IsHit(float, float) const override { return false; }

private:
    IColor mColor;
};

// Loads a theme into the store when it is drawn, so that the widgets attached
// after it draw under that theme: one sheet shows two themes side by side.
// It covers the whole sheet so that every full redraw passes through it.
class ThemeSwitch : public IControl {
public:
    ThemeSwitch(const IRECT& r, StyleOwner& store, std::string text)
        : IControl(r), mStore(store), mText(std::move(text)) {}
    void Draw(IGraphics&) override { mStore.LoadTheme(mText, true); }
    bool IsHit(float, float) const override { return false; }

private:
    StyleOwner& mStore;
    std::string mText;
};

// Level arrays that the meters of a sheet point at.
struct SheetLevels {
    std::array<std::array<float, 2>, 8> levels{};
};

struct SheetIcons {
    ISVG settings, map, edit, exit;
    explicit SheetIcons(IGraphics& g)
        : settings(LoadEmbeddedSVG(g, gEmbeddedResources[kResIconSettings])),
          map(LoadEmbeddedSVG(g, gEmbeddedResources[kResIconMap])),
          edit(LoadEmbeddedSVG(g, gEmbeddedResources[kResIconEdit])),
          exit(LoadEmbeddedSVG(g, gEmbeddedResources[kResIconExit])) {}
};

// The dual filter editor on the scene's own cutoffs, as the editor places it.
inline void AddFilterEditor(ToolkitScene& s, const IRECT& r) {
    if (r.Empty()) return;
    RecordingDelegate& d = s.D();
    s.Attach(
        new DualFilterUI(r, "dragFilter", &d.P(VuskFx::kLowCutoff), &d.P(VuskFx::kHighCutoff)));
}

// Cutoff Params of their own for the strips in fixed states: attached before
// them, so the context destroys the strips first.
class CutoffPair : public IControl {
public:
    CutoffPair(const Param& low, const Param& high, float nLow, float nHigh)
        : IControl(IRECT()), params{low, high} {
        for (Param& p : params) p.hostIndex = -1; // a picture edits no host parameter
        params[0].SetNormalized(nLow);
        params[1].SetNormalized(nHigh);
    }
    void Draw(IGraphics&) override {}
    bool IsHit(float, float) const override { return false; }
    Param params[2];
};

// The dual filter editor in its states, side by side in r: defaults, crossed
// (low cutoff set above the high one), hovered with its handles shown.
inline void AddFilterEditorStates(ToolkitScene& s, const IRECT& r) {
    RecordingDelegate& d = s.D();
    const float w = (r.W() - 10.f) / 3.f;
    const struct {
        float low, high;
        bool hovered;
    } states[] = {{0.f, 1.f, false}, {0.7f, 0.35f, false}, {0.25f, 0.7f, true}};
    for (int i = 0; i < 3; ++i) {
        auto* pair = s.Attach(new CutoffPair(d.P(VuskFx::kLowCutoff), d.P(VuskFx::kHighCutoff),
                                             states[i].low, states[i].high));
        const float x = r.L + static_cast<float>(i) * (w + 5.f);
        auto* strip = s.Attach(new DualFilterUI(IRECT(x, r.T, x + w, r.B), "dragFilter",
                                                &pair->params[0], &pair->params[1]));
        strip->mMouseIsOver = states[i].hovered;
    }
}
// The design map with its relief: 12 designs, the whole map square in view,
// the marker on one of them. The editor's maps are hidden on its main page,
// so an empty rectangle adds none.
inline void AddMapFamily(ToolkitScene& s, const IRECT& r) {
    if (r.Empty()) return;
    auto* map = s.Attach(new NodeCanvas(r));
    map->mStyleKey = "mapAmp";
    map->SetNodes(RandomDesigns(12, 11, 21u));
    map->mScale = std::min(r.W(), r.H());
    map->mView = IVec2(0.5f - r.W() / 2.f / map->mScale, 0.5f - r.H() / 2.f / map->mScale);
    map->SelectNode(3, false);
}

// Knobs of the three types and their states, and drop-downs, in the area
// whose top-left corner is given.
inline void AddKnobFamily(ToolkitScene& s, float x0, float y0) {
    RecordingDelegate& d = s.D();
    auto at = [x0, y0](float l, float t, float r, float b) {
        return IRECT(x0 + l, y0 + t, x0 + r, y0 + b);
    };
    auto knob = [&](const IRECT& r, VuskFx::EParam p, KnobWidget::Type type, const char* key) {
        return s.Attach(new KnobWidget(r, &d.P(p), type, key, nullptr));
    };
    // Knob: plain, bipolar at its centre, marked below the value, dragging
    // (the value replaces the label), accent colour; too low for a knob.
    knob(at(0, 0, 50, 66), VuskFx::kDrive, KnobWidget::Knob, "knob");
    knob(at(52, 0, 102, 66), VuskFx::kBias, KnobWidget::Knob, "knob")->mAccentKey =
        "highlightFilter";
    auto* marked = knob(at(104, 0, 154, 66), VuskFx::kAmpAmount, KnobWidget::Knob, "knob");
    marked->mMark = 0.3f;
    marked->mAccentKey = "highlightAmp";
    auto* dragging = knob(at(156, 0, 206, 66), VuskFx::kLowCutoff, KnobWidget::Knob, "knob");
    dragging->mDragging = true;
    auto* unipolar = knob(at(208, 0, 258, 66), VuskFx::kBalance, KnobWidget::Knob, "knob");
    unipolar->mBipolarDisplay = false;
    knob(at(0, 70, 60, 90), VuskFx::kFold, KnobWidget::Knob, "knob"); // label only
    // Number boxes: a value, a two-state value, hovered.
    knob(at(64, 70, 124, 90), VuskFx::kHighCutoff, KnobWidget::NumBox, "numbox");
    knob(at(128, 70, 188, 90), VuskFx::kChannelMode, KnobWidget::NumBox, "numbox");
    auto* hovered = knob(at(192, 70, 252, 90), VuskFx::kWetMix, KnobWidget::NumBox, "numbox");
    hovered->mMouseIsOver = true;
    // Rows of the designer panels, on a designer's dark card.
    s.Attach(new Backdrop(at(0, 92, 252, 112), IColor(255, 68, 68, 68)));
    knob(at(0, 94, 124, 110), VuskFx::kEmphasisCenter, KnobWidget::RowValueRight, "designParam");
    knob(at(128, 94, 252, 110), VuskFx::kSmoothing, KnobWidget::RowValueRight, "designParam");
    // Drop-downs: plain, modified, an arrow held, no arrows.
    const char* names[4] = {"Factory/Warm Stack", "User/Very Long Preset Name That Is Clipped",
                            "Amps/Tweed", "Theme/Default"};
    for (int i = 0; i < 4; ++i) {
        auto* dd = s.Attach(new DirDropDown(
            at(i % 2 * 128.f, 114 + i / 2 * 24.f, i % 2 * 128.f + 124, 134 + i / 2 * 24.f),
            "preset", nullptr, i == 3 ? DirDropDown::None : DirDropDown::Sides));
        dd->SetCurrentName(names[i]);
        dd->mModified = i == 1;
        if (i == 2) dd->mPressedArrow = 1;
    }
}

// One column of the contact sheet at x0: every widget of this folder.
inline void AddSheetColumn(ToolkitScene& s, float x0, SheetLevels& lv, int column) {
    IGraphics& g = s.G();
    const SheetIcons icons(g);
    RecordingDelegate& d = s.D();
    auto at = [x0](float l, float t, float r, float b) { return IRECT(x0 + l, t, x0 + r, b); };
    auto caption = [&](float y, const char* text) {
        s.Attach(new Caption(at(8, y, 440, y + 14), text));
    };

    caption(24, "StyledRect device (shadow) / screenArea, StyledLabel label / clickable "
                "preset / logo");
    s.Attach(new StyledRect(at(10, 44, 130, 92), "device", 2, 6));
    auto* screen = s.Attach(new StyledRect(at(140, 44, 220, 92), "screenArea", 0, 0));
    screen->mDefaultCorner = 6;
    s.Attach(new StyledLabel(at(230, 44, 290, 62), "DRIVE", "label", 14, EAlign::Center,
                             EVAlign::Middle, 0, ""));
    auto* preset = s.Attach(new StyledLabel(at(300, 44, 440, 64), "Factory/Warm Stack", "preset",
                                            14, EAlign::Near, EVAlign::Middle, 6, ""));
    preset->mClickable = true;
    s.Attach(new StyledLabel(at(230, 64, 330, 96), "ORVAT", "logo", 28, EAlign::Near,
                             EVAlign::Middle, 4, "bigFont"));
    s.Attach(new StyledLabel(at(340, 70, 440, 92), "Ünïcode — and a very long label text", "preset",
                             -1, EAlign::Near, EVAlign::Middle, 4, ""));

    caption(104, "TextBox helpBox / OnButton on, off / SvgButton off, on, pressed, bare");
    auto* help = s.Attach(new TextBox(at(10, 124, 170, 184), "helpBox", 13, 4, 6));
    help->SetText("Low Cut: removes rumble below its frequency, gently or steeply.", true, 0);
    help->MoveTo(x0 + 10, 122);
    const VuskFx::EParam ons[4] = {VuskFx::kFilterOn, VuskFx::kAmpOn, VuskFx::kSpeakerOn,
                                   VuskFx::kGlobalOn};
    const char* keys[4] = {"highlightFilter", "highlightAmp", "highlightSpeaker", "highlightMix"};
    for (int i = 0; i < 4; ++i) {
        // The off lamps share the parameters: the second row draws the value 0
        // with a private copy of the engine's definition.
        s.Attach(new SynthWidget::OnButton(at(190 + i * 18.f, 126, 202 + i * 18.f, 138),
                                           &d.P(ons[i]), keys[i]));
    }
    static Param offParam = [] {
        Param p;
        p.Init(ParamShape::kStepped, 0, 1, 0, "off|on", "Off", 0, false, nullptr, 0);
        return p;
    }();
    for (int i = 0; i < 4; ++i)
        s.Attach(new SynthWidget::OnButton(at(190 + i * 18.f, 146, 202 + i * 18.f, 158), &offParam,
                                           keys[i]));
    s.Attach(new SynthWidget::OnButton(at(190, 164, 214, 188), &d.P(VuskFx::kFilterOn),
                                       "highlightFilter")); // larger
    auto* off =
        s.Attach(new SvgButton(at(270, 126, 294, 150), icons.settings, "settings", nullptr));
    off->SetIconScale(1);
    auto* on = s.Attach(new SvgButton(at(300, 126, 324, 150), icons.map, "settings", nullptr));
    on->SetValue(1);
    on->SetIconScale(1);
    auto* pressed =
        s.Attach(new SvgButton(at(330, 126, 354, 150), icons.edit, "settings", nullptr));
    pressed->mPressed = true;
    pressed->SetValue(1);
    auto* bare =
        s.Attach(new SvgButton(at(360, 126, 384, 150), icons.exit, "mapAmp_logo_text", nullptr));
    bare->mLook = 1;
    auto* broken = s.Attach(new SvgButton(at(390, 126, 414, 150), ISVG(), "settings", nullptr));
    broken->SetValue(1);

    caption(194, "DesignCard at heights 20, 50, 80");
    const char* titles[3] = {"FILTER", "AMP", "SPEAKER"};
    for (int i = 0; i < 3; ++i) {
        const float h = 20.f + 30.f * static_cast<float>(i);
        s.Attach(
            new DesignCard(at(10 + i * 145.f, 214, 140 + i * 145.f, 214 + h), titles[i], keys[i]));
    }

    caption(302, "CatOverlay over a panel, ConnectorUI elbow and straight");
    s.Attach(new StyledRect(at(10, 322, 140, 372), "device", 2, 6));
    s.Attach(new StyledLabel(at(16, 328, 134, 344), "SPEAKER", "label", 14, EAlign::Near,
                             EVAlign::Middle, 2, "bigFont"));
    auto* overlay = s.Attach(new CatOverlay(at(11, 323, 139, 371)));
    overlay->mStyleKey = "deviceOffOverlay";
    s.Attach(new ConnectorUI(IVec2(x0 + 160, 322), IVec2(x0 + 220, 368)));
    s.Attach(new ConnectorUI(IVec2(x0 + 240, 322), IVec2(x0 + 240, 368)));
    s.Attach(new ConnectorUI(IVec2(x0 + 260, 322), IVec2(x0 + 263, 330)));

    caption(382, "LevelMeterUI at 0, 0.5, 1, 1.5 and falling; MeterUI loudness, distortion");
    const float values[5] = {0, 0.5f, 1, 1.5f, 0.2f};
    for (int i = 0; i < 5; ++i) {
        auto& l = lv.levels[static_cast<size_t>(column * 4 + (i % 4))];
        if (i < 4) l = {values[i], values[i] * 0.8f};
        if (i == 4) {
            static float falling[2][2] = {{0.9f, 0.7f}, {0.9f, 0.7f}};
            auto* m = s.Attach(
                new LevelMeterUI(at(340, 400, 352, 460), falling[column], 2, "levelMeter"));
            m->mChannelGap = 2;
            continue;
        }
        auto* m = s.Attach(new LevelMeterUI(at(10, 402 + i * 16.f, 106, 414 + i * 16.f), l.data(),
                                            2, "levelMeter"));
        m->mChannelGap = 4;
    }
    const struct {
        float zero, v0, v1;
        int count;
    } meters[4] = {{0.5f, 0.25f, 0, 1}, {0.5f, 0.8f, 0, 1}, {0, 0.6f, 0, 1}, {0, 0.3f, 0.9f, 2}};
    for (int i = 0; i < 4; ++i) {
        auto* m = s.Attach(new MeterUI(at(130, 402 + i * 16.f, 230, 410 + i * 16.f), "amp_meter"));
        m->mZero = meters[i].zero;
        m->mValues[0] = meters[i].v0;
        m->mValues[1] = meters[i].v1;
        m->mCount = meters[i].count;
    }
    auto* vmeter = s.Attach(new MeterUI(at(250, 400, 262, 460), "amp_meter"));
    vmeter->mValues[0] = 0.7f;

    auto* grid = s.Attach(new GridUI(IRECT()));
    grid->mStyleKey = "designGrid";
    grid->AddLine({x0 + 20, 490, 72}, true);
    grid->AddLine({x0 + 24, 490, 72}, true);
    grid->AddLine({x0 + 40, 520, 120}, false);

    caption(470, "GridUI designGrid; KnobWidget Knob, NumBox, RowValueRight; DirDropDown");
    AddKnobFamily(s, x0 + 180, 490);
    caption(660, "DualFilterUI defaults, crossed, hovered; NodeCanvas");
    AddFilterEditorStates(s, at(10, 680, 440, 760));
    AddMapFamily(s, at(10, 770, 440, 910));
}

// The grid's theme entries, which the default theme leaves out: shown on the
// sheet so the engraving can be judged.
inline const char* kSheetGridTheme =
    "value_designGrid_dark: 0.25\nvalue_designGrid_light: 0.6\nvalue_designGrid_shadow: 0.1\n"
    "value_designGrid_shine: 0.3\nvalue_designGrid_bulb_x: 3\n";

constexpr int kContactSheetWidth = 900, kContactSheetHeight = 1000;

// The whole contact sheet: the default theme on the left, an empty one on the
// right. Run two frames (the meters settle) before looking at it.
inline void BuildContactSheet(ToolkitScene& s, SheetLevels& lv) {
    const float w = kContactSheetWidth, h = kContactSheetHeight;
    const std::string theme = std::string(DefaultThemeText()) + "\n" + kSheetGridTheme;
    s.Attach(new ThemeSwitch(IRECT(0, 0, w, h), s.D(), theme));
    s.Attach(new StyledRect(IRECT(0, 0, w / 2, h), "main", 0, 0));
    s.Attach(new Caption(IRECT(8, 4, 400, 20), "DEFAULT THEME"));
    AddSheetColumn(s, 0, lv, 0);
    s.Attach(new ThemeSwitch(IRECT(0, 0, w, h), s.D(), ""));
    s.Attach(new Backdrop(IRECT(w / 2, 0, w, h), IColor(255, 225, 225, 228)));
    s.Attach(new Caption(IRECT(w / 2 + 8, 4, w, 20), "EMPTY THEME (every fallback)"));
    AddSheetColumn(s, w / 2, lv, 1);
}

// ---- the editor-like page -------------------------------------------------

struct EditorSheet {
    SheetLevels levels;
    std::vector<KnobWidget*> knobs;
    std::vector<MeterUI*> meters;
    std::vector<LevelMeterUI*> levelMeters;
};

// About the editor's page, 644 x 486: the top bar (logo, settings, two
// browsers, the level meter), the screen area, the filter editor and the
// section page's captions on the left, the four design cards on the right
// with the Amp designer open (its meters, rows, number boxes and grid), and
// the four section panels along the bottom (power switch, buttons, three
// knobs, a browser on the Amp and Speaker panels, labels, the off overlay,
// a connector from above). 40 knobs, 26 labels, 5 browsers in all.
inline void BuildEditorSheet(ToolkitScene& s, EditorSheet& sheet) {
    IGraphics& g = s.G();
    RecordingDelegate& d = s.D();
    const SheetIcons icons(g);
    int p = 0; // parameters in engine order, one per knob
    auto next = [&] { return &d.P(static_cast<VuskFx::EParam>(p++ % VuskFx::kFilterOn)); };
    auto browser = [&](const IRECT& r, const char* key, DirDropDown::Arrows arrows,
                       const char* name) {
        auto* dd = s.Attach(new DirDropDown(r, key, nullptr, arrows));
        dd->SetCurrentName(name);
        return dd;
    };

    s.Attach(new StyledRect(IRECT(0, 0, 644, 486), "main", 0, 0));
    s.Attach(new StyledLabel(IRECT(4, 0, 84, 36), "ORVAT", "logo", 28, EAlign::Near,
                             EVAlign::Middle, 4, "bigFont"));
    s.Attach(new SvgButton(IRECT(96, 8, 120, 32), icons.settings, "settings", nullptr));
    auto* settingsTarget = browser(IRECT(96, 8, 120, 32), "", DirDropDown::None, "");
    settingsTarget->mBgColor = settingsTarget->mTextColor = IColor(0, 0, 0, 0); // invisible
    browser(IRECT(130, 8, 330, 32), "preset", DirDropDown::Sides, "Factory/Warm Stack");
    browser(IRECT(340, 8, 520, 32), "mapPreset", DirDropDown::Sides, "Amps/Tweed");
    auto* meter = s.Attach(
        new LevelMeterUI(IRECT(540, 12, 636, 24), sheet.levels.levels[0].data(), 2, "levelMeter"));
    meter->mChannelGap = 4;
    sheet.levelMeters.push_back(meter);

    auto* screen = s.Attach(new StyledRect(IRECT(8, 44, 320, 200), "screenArea", 0, 0));
    screen->mDefaultCorner = 6;
    AddFilterEditor(s, IRECT(8, 208, 320, 280));
    for (int k = 0; k < 5; ++k) // the section page's captions
        s.Attach(new StyledLabel(IRECT(8 + k * 62.f, 288, 66 + k * 62.f, 304), "CAPTION", "label",
                                 14, EAlign::Center, EVAlign::Middle, 0, ""));

    const VuskFx::EParam ons[4] = {VuskFx::kFilterOn, VuskFx::kAmpOn, VuskFx::kSpeakerOn,
                                   VuskFx::kGlobalOn};
    const char* keys[4] = {"highlightFilter", "highlightAmp", "highlightSpeaker", "highlightMix"};
    const char* titles[4] = {"FILTER", "AMP", "SPEAKER", "MIX"};
    const float cardTop[4] = {44, 68, 280, 304}, cardBottom[4] = {64, 276, 300, 324};
    for (int i = 0; i < 4; ++i)
        s.Attach(new DesignCard(IRECT(330, cardTop[i], 636, cardBottom[i]), titles[i], keys[i]));
    // The open Amp designer.
    for (int i = 0; i < 2; ++i) {
        auto* m = s.Attach(new MeterUI(
            IRECT(i == 0 ? 340.f : 494.f, 100, i == 0 ? 480.f : 630.f, 108), "amp_meter"));
        m->mZero = i == 0 ? 0.5f : 0.f;
        m->mValues[0] = 0.3f;
        sheet.meters.push_back(m);
    }
    auto* grid = s.Attach(new GridUI(IRECT()));
    grid->mStyleKey = "designGrid";
    grid->AddLine({486, 114, 156}, true);
    grid->AddLine({489, 114, 156}, true);

    const char* labels[4][5] = {{"FILTER", "LOW CUT", "HIGH CUT", "PEAK", "SLOPE"},
                                {"AMP", "DRIVE", "BIAS", "FOLD", "OUTPUT"},
                                {"SPEAKER", "SIZE", "PRESENCE", "REFLECT", "DAMP"},
                                {"MIX", "FLUX", "DYNAMICS", "WET", "BALANCE"}};
    for (int i = 0; i < 4; ++i) {
        const float x = 8 + i * 158.f;
        const IRECT panel(x, 340, x + 150, 478);
        s.Attach(new ConnectorUI(IVec2(x + 20, 308), IVec2(x + 60, 338)));
        s.Attach(new StyledRect(panel, "device", 2, 6));
        const bool hasDesigns = i == 1 || i == 2;
        s.Attach(new StyledLabel(IRECT(x + 22, 344, x + (hasDesigns ? 94 : 118), 362), labels[i][0],
                                 "designLabel", 15, EAlign::Near, EVAlign::Middle, 0, "bigFont"));
        for (int k = 1; k < 5; ++k)
            s.Attach(
                new StyledLabel(IRECT(x + 4 + (k - 1) * 36.f, 456, x + 40 + (k - 1) * 36.f, 472),
                                labels[i][k], "label", 14, EAlign::Center, EVAlign::Middle, 0, ""));
        s.Attach(new SynthWidget::OnButton(IRECT(x + 6, 347, x + 18, 359), &d.P(ons[i]), keys[i]));
        s.Attach(new SvgButton(IRECT(x + 122, 342, x + 146, 366), icons.edit, "settings", nullptr));
        if (hasDesigns) {
            s.Attach(
                new SvgButton(IRECT(x + 96, 342, x + 120, 366), icons.map, "settings", nullptr));
            browser(IRECT(x + 4, 434, x + 146, 450), "subPreset", DirDropDown::Sides, "Tweed");
        }
        for (int k = 0; k < 3; ++k) {
            const float l = x + 8 + k * 46.f;
            auto* knob = s.Attach(new KnobWidget(IRECT(l, 366, l + 44, 430), next(),
                                                 KnobWidget::Knob, "knob", nullptr));
            knob->mAccentKey = keys[i];
            sheet.knobs.push_back(knob);
        }
        auto* overlay = s.Attach(new CatOverlay(panel.GetPadded(-1)));
        overlay->mStyleKey = "deviceOffOverlay";
        overlay->Hide(d.P(ons[i]).value != 0.f);
    }
    // The designer's rows and number boxes, above the panels in attach order
    // as the editor's designer page is.
    for (int row = 0; row < 12; ++row) {
        const float y = 114 + row * 13.f;
        sheet.knobs.push_back(
            s.Attach(new KnobWidget(IRECT(340, y, 482, y + 12), next(), KnobWidget::RowValueRight,
                                    "designParam", nullptr)));
    }
    for (int k = 0; k < 16; ++k) {
        const float x = 494 + (k % 2) * 70.f, y = 114 + (k / 2) * 20.f;
        sheet.knobs.push_back(s.Attach(new KnobWidget(IRECT(x, y, x + 66, y + 18), next(),
                                                      KnobWidget::NumBox, "numbox", nullptr)));
    }
    auto* help = s.Attach(new TextBox(IRECT(0, 0, 120, 60), "helpBox", 13, 4, 6));
    help->SetIgnoreMouse(true);
    help->Hide(true);
    AddMapFamily(s, IRECT()); // the maps live on their own pages
}

} // namespace orvat::test
