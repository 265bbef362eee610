/*
 * Describes the whole editor window as data: a flat list of ControlSpec entries with rectangles in
 * a 644 by 486 space, plus the speaker panel's grid lines. Build runs one function per area, and
 * these append to the list of one shared Builder, so the order of the calls is the order of the
 * list: background, section rows, their contents, overlays, map pages, help. Controls of a
 * designer panel are tied to it by the section number 0..3 in parent, while role and index mark
 * entries so that they can be told apart. Both lists are built on first use and then stay
 * unchanged.
 */
#include "ui/editor/EditorLayout.h"

#include "core/engine/VuskFx.h"
#include "ui/editor/EditorNames.h"

#include <cctype>

namespace editor {

// Row count of each section's designer panel times the row height, plus 16. Amp uses rows 0..4, so
// 24 * 5 + 16 = 136; the other three use rows 0..3, which gives 112. The 24 repeats kDesignRow,
// and a panel that gains a row needs its count raised here too.
const float gDesignerCardHeights[4] = {24.f * 4 + 16, 24.f * 5 + 16, 24.f * 4 + 16, 24.f * 4 + 16};

namespace {

// The cast to unsigned char matters: toupper is undefined for negative values other than EOF,
// which a plain char can hold for bytes above 127.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The section rows: top and height, stacked from y 36 with 4-pixel gaps.
constexpr float kRowTop[4] = {36, 128, 276, 404};
// Each top is the previous top plus its height plus the gap: 36 + 88 + 4 = 128, 128 + 144 + 4 =
// 276, 276 + 124 + 4 = 404. The last row ends at 404 + 76 = 480, level with the bottom of the
// screen area. The contents functions below use absolute coordinates, so a changed height means
// moving those numbers as well. The snapshot tool keeps its own copy of the tops for its clicks.
constexpr float kRowHeight[4] = {88, 144, 124, 76};
// Top of each designer panel's first row.
constexpr float kPanelTop[4] = {316, 310, 352, 370};
constexpr float kDesignRow = 24;

// Collects the specs in order. Its helpers return a reference into the vector so that a caller can
// set the less common fields afterwards; the next Add may reallocate the vector and leave that
// reference dangling, so finish with one entry before adding another.
struct Builder {
    std::vector<ControlSpec> specs;

    ControlSpec& Add(ControlSpec s) {
        specs.push_back(std::move(s));
        return specs.back();
    }
    // The parent of -1 stands for a control outside the designer panels; Heading passes the
    // section number instead.
    ControlSpec& Label(IRECT r, std::string text, std::string key, float size, EAlign align,
                       float inset = 4.f, int parent = -1) {
        ControlSpec s;
        s.kind = Kind::Label;
        s.rect = r;
        s.text = std::move(text);
        s.key = std::move(key);
        s.fontSize = size;
        s.align = align;
        s.inset = inset;
        s.parent = parent;
        return Add(std::move(s));
    }
    // Serves any kind bound to one parameter: round knobs, number boxes and the rows of the
    // designer panels.
    ControlSpec& Knob(Kind kind, IRECT r, int param, std::string key, std::string accent,
                      int parent = -1) {
        ControlSpec s;
        s.kind = kind;
        s.rect = r;
        s.param = param;
        s.key = std::move(key);
        s.accent = std::move(accent);
        s.parent = parent;
        return Add(std::move(s));
    }

    // Designer panels: a heading or a parameter row in a column, row r.
    static IRECT Cell(int section, float x0, float x1, int row) {
        // Rows count from 0 and touch without a gap. Amp's row 4, for example, spans 310 + 24 * 4
        // = 406 to 430.
        const float top = kPanelTop[section] + kDesignRow * static_cast<float>(row);
        return IRECT(x0, top, x1, top + kDesignRow);
    }
    ControlSpec& Heading(int section, float x0, float x1, int row, std::string text,
                         float inset = 0.f) {
        ControlSpec& s = Label(Cell(section, x0, x1, row), std::move(text), "designLabel", 14.f,
                               EAlign::Center, inset, section);
        s.font = "bigFont";
        return s;
    }
    // label: "" the Param's name; "*" the part of the name after its last blank.
    ControlSpec& DesignRow(int section, float x0, float x1, int row, int param,
                           std::string label = "*") {
        // The section is used twice: for the row's position and as its parent. The text may hold
        // the "*" or empty marker unresolved, since no parameter names are looked up here.
        ControlSpec& s =
            Knob(Kind::Row, Cell(section, x0, x1, row), param, "designParam", "", section);
        s.font = "bigFont";
        s.text = std::move(label);
        return s;
    }
};

void TopBarAndScreen(Builder& b) {
    ControlSpec background;
    background.kind = Kind::Rect;
    background.rect = IRECT(0, 0, 644, 486);
    background.key = "main";
    b.Add(background);

    ControlSpec gear;
    gear.kind = Kind::IconButton;
    gear.rect = IRECT(612, 6, 636, 30);
    gear.key = "settings";
    gear.icon = Icon::Settings;
    b.Add(gear);

    // Lies exactly over the gear icon. The gear entry has neither role nor help, and this one
    // carries both, so the two rectangles must move together.
    ControlSpec settings;
    settings.kind = Kind::DropDown;
    settings.rect = IRECT(612, 6, 636, 30);
    settings.help = "Settings Icon";
    settings.role = Role::SettingsMenu;
    b.Add(settings);

    ControlSpec preset;
    preset.kind = Kind::DropDown;
    preset.rect = IRECT(222, 6, 422, 30);
    preset.key = "preset";
    preset.help = "Preset Selector";
    preset.role = Role::PresetMenu;
    preset.text = "Preset";
    b.Add(preset);

    ControlSpec level;
    level.kind = Kind::LevelMeter;
    level.rect = IRECT(492, 12, 588, 24);
    level.key = "levelMeter";
    level.help = "Out Level Meter";
    level.role = Role::LevelMeter;
    b.Add(level);

    ControlSpec screen;
    screen.kind = Kind::Rect;
    screen.rect = IRECT(308, 36, 640, 480);
    screen.key = "screenArea";
    screen.corner = 6.f;
    b.Add(screen);

    // Inset by 2 inside the screen area at the left, top and right. It ends at 380 while the
    // designer rows start between 310 and 370, so each panel overlaps its lower part.
    ControlSpec scope;
    scope.kind = Kind::Scope;
    scope.rect = IRECT(310, 38, 638, 380);
    scope.role = Role::Scope;
    b.Add(scope);

    for (int i = 0; i < 4; ++i) {
        // Labels are 56 wide with gaps of 4; the last one spans 578 to 634. The snapshot tool
        // clicks their centres, 426 + 60 * i at y 54, and must follow if they move.
        const float x = 398.f + 60.f * static_cast<float>(i);
        ControlSpec& label =
            b.Label(IRECT(x, 42, x + 56, 66), ScopeModeName(i), "", 14.f, EAlign::Center);
        label.clickable = true;
        label.help = std::string("Screen ") + ScopeModeName(i);
        label.role = Role::ModeLabel;
        label.index = i;
    }
}

void Cards(Builder& b) {
    for (int i = 0; i < 4; ++i) {
        // No rectangle is set here, unlike for most entries; the heights are kept apart in
        // gDesignerCardHeights.
        ControlSpec card;
        card.kind = Kind::Card;
        card.text = Upper(DeviceName(i));
        // The key is put together from the device name, while the contents functions spell out
        // theirs, such as "highlightAmp". A renamed device changes this key but not those.
        card.key = std::string("highlight") + DeviceName(i);
        card.role = Role::Card;
        card.index = i;
        b.Add(card);
    }
}

void SectionRows(Builder& b) {
    for (int i = 0; i < 4; ++i) {
        const float y0 = kRowTop[i];
        const std::string name = DeviceName(i);
        ControlSpec panel;
        panel.kind = Kind::Rect;
        panel.rect = IRECT(4, y0, 304, y0 + kRowHeight[i]);
        panel.key = "device";
        panel.shadowOffset = 2.f;
        panel.shadowBlur = 6.f;
        b.Add(panel);

        ControlSpec power;
        power.kind = Kind::PowerSwitch;
        power.rect = IRECT(12, y0 + 8, 24, y0 + 20);
        power.key = "highlight" + name;
        // Relies on the four on/off parameters being numbered consecutively in section order,
        // starting with the filter's.
        power.param = VuskFx::kFilterOn + i;
        b.Add(power);

        ControlSpec& title =
            b.Label(IRECT(24, y0 + 4, 88, y0 + 24), Upper(name), "label", 17.f, EAlign::Near);
        if (i == 0) title.help = "Filter";

        // Amp and Speaker alone have an amount box, a design selector and a map, so the index of
        // those entries is 1 or 2.
        if (i == 1 || i == 2) {
            ControlSpec connector;
            connector.kind = Kind::Connector;
            // Runs from one pixel below the middle of the power switch (x 12..24, bottom y0 + 20)
            // to one pixel left of the number box at its mid-height (x 26, y0 + 28..52).
            connector.from = IVec2(18, y0 + 21);
            connector.to = IVec2(25, y0 + 40);
            b.Add(connector);

            b.Knob(Kind::NumBox, IRECT(26, y0 + 28, 70, y0 + 52),
                   i == 1 ? VuskFx::kAmpAmount : VuskFx::kSpeakerAmount, "numbox", "");

            ControlSpec menu;
            menu.kind = Kind::DropDown;
            menu.rect = IRECT(94, y0 + 4, 214, y0 + 28);
            menu.key = "subPreset";
            menu.help = name + " Preset";
            menu.role = Role::DesignMenu;
            menu.index = i;
            menu.text = "Preset";
            b.Add(menu);

            ControlSpec map;
            map.kind = Kind::IconButton;
            // The snapshot tool opens a map by clicking this button's centre, x 260 and y0 + 16,
            // and a designer by clicking x 288 at the same height. Moving either button means
            // changing the tool.
            map.rect = IRECT(248, y0 + 4, 272, y0 + 28);
            map.key = "settings";
            map.icon = Icon::Map;
            map.help = name + " Map";
            map.role = Role::MapButton;
            map.index = i;
            b.Add(map);
        }

        ControlSpec designer;
        designer.kind = Kind::IconButton;
        designer.rect = IRECT(276, y0 + 4, 300, y0 + 28);
        designer.key = "settings";
        designer.icon = Icon::Edit;
        designer.help = "Show Designer";
        designer.role = Role::DesignerButton;
        designer.index = i;
        b.Add(designer);

        // The container spans the whole editor, so its children keep editor coordinates. The four
        // containers are added before the contents functions run, which puts each one ahead of the
        // controls that name it as parent.
        ControlSpec container;
        container.kind = Kind::Panel;
        container.rect = IRECT(0, 0, 644, 486);
        container.role = Role::DesignerPanel;
        container.index = i;
        b.Add(container);
    }
}

void FilterContents(Builder& b) {
    ControlSpec dual;
    dual.kind = Kind::DualFilter;
    dual.rect = IRECT(4, 84, 304, 124);
    dual.key = "dragFilter";
    dual.param = VuskFx::kLowCutoff;
    dual.param2 = VuskFx::kHighCutoff;
    dual.help = "Dual Filter Editor";
    dual.role = Role::DualFilter;
    b.Add(dual);

    // Columns with fewer rows start lower so that they end on the same last row: this heading sits
    // in row 2 above one parameter, the Low and High headings in row 0 above three.
    b.Heading(0, 314, 418, 2, "Residue");
    b.DesignRow(0, 314, 418, 3, VuskFx::kResidueMix, "Thru Mix");
    b.Heading(0, 422, 526, 0, "Low", 4.f);
    b.DesignRow(0, 422, 526, 1, VuskFx::kLowCutoff);
    b.DesignRow(0, 422, 526, 2, VuskFx::kLowPeak);
    b.DesignRow(0, 422, 526, 3, VuskFx::kLowSlope);
    b.Heading(0, 530, 634, 0, "High", 4.f);
    b.DesignRow(0, 530, 634, 1, VuskFx::kHighCutoff);
    b.DesignRow(0, 530, 634, 2, VuskFx::kHighPeak);
    b.DesignRow(0, 530, 634, 3, VuskFx::kHighSlope);
}

void AmpContents(Builder& b) {
    const std::string accent = "highlightAmp";
    b.Knob(Kind::Knob, IRECT(18, 184, 98, 264), VuskFx::kDrive, "knob", accent);
    ControlSpec& loudness =
        b.Label(IRECT(114, 168, 194, 184), "Loudness", "label", 15.f, EAlign::Center);
    loudness.clickable = true;
    loudness.help = "Loudness Meter";
    // This spec is added twice. Add takes a copy, so changing rect, help and role below leaves the
    // first meter as it was, while kind and key carry over.
    ControlSpec meter;
    meter.kind = Kind::Meter;
    meter.rect = IRECT(114, 186, 194, 194);
    meter.key = "amp_meter";
    meter.help = "Loudness Meter";
    meter.role = Role::LoudnessMeter;
    b.Add(meter);
    b.Label(IRECT(194, 182, 218, 198), "dB", "label", 15.f, EAlign::Near);
    // The three scale marks share one rectangle and differ in alignment. It reaches 4 beyond the
    // meter on both sides, which matches the default inset of 4 and lines the outer marks up with
    // the meter's ends.
    b.Label(IRECT(110, 194, 198, 210), "-24", "label", 15.f, EAlign::Near);
    b.Label(IRECT(110, 194, 198, 210), "0", "label", 15.f, EAlign::Center);
    b.Label(IRECT(110, 194, 198, 210), "24", "label", 15.f, EAlign::Far);
    ControlSpec& distortion =
        b.Label(IRECT(114, 214, 194, 230), "Distortion", "label", 15.f, EAlign::Center);
    distortion.clickable = true;
    distortion.help = "Distortion Meter";
    meter.rect = IRECT(114, 232, 194, 240);
    meter.help = "Distortion Meter";
    meter.role = Role::DistortionMeter;
    b.Add(meter);
    b.Label(IRECT(194, 228, 218, 244), "%", "label", 15.f, EAlign::Near);
    b.Label(IRECT(110, 240, 198, 256), "0", "label", 15.f, EAlign::Near);
    b.Label(IRECT(110, 240, 198, 256), "100", "label", 15.f, EAlign::Far);
    ControlSpec connector;
    connector.kind = Kind::Connector;
    connector.from = IVec2(250, 197);
    connector.to = IVec2(250, 208);
    b.Add(connector);
    b.Knob(Kind::Row, IRECT(220, 172, 280, 196), VuskFx::kAutoGain, "numbox", accent).text = "Auto";
    ControlSpec& out =
        b.Knob(Kind::Knob, IRECT(220, 208, 280, 264), VuskFx::kOutGain, "knob", accent);
    out.bipolar = false;
    out.role = Role::OutGain;

    b.Heading(1, 314, 402, 1, "Shaping");
    // An empty label shows the full parameter name. The Emphasis rows further down keep the
    // default and show just the last word, as their heading already names the group.
    b.DesignRow(1, 314, 402, 2, VuskFx::kHardClip, "");
    b.DesignRow(1, 314, 402, 3, VuskFx::kFold, "");
    b.DesignRow(1, 314, 402, 4, VuskFx::kRectify, "");
    b.Heading(1, 406, 518, 1, "Dynamics");
    b.DesignRow(1, 406, 518, 2, VuskFx::kBias, "");
    b.DesignRow(1, 406, 518, 3, VuskFx::kDynBias, "");
    b.DesignRow(1, 406, 518, 4, VuskFx::kSmoothing, "");
    b.Heading(1, 522, 634, 0, "Emphasis");
    b.DesignRow(1, 522, 634, 1, VuskFx::kEmphasisCenter);
    b.DesignRow(1, 522, 634, 2, VuskFx::kEmphasisGain);
    b.DesignRow(1, 522, 634, 3, VuskFx::kEmphasisWidth);
    b.DesignRow(1, 522, 634, 4, VuskFx::kEmphasisCompensate);
}

void SpeakerContents(Builder& b) {
    const std::string accent = "highlightSpeaker";
    b.Knob(Kind::Knob, IRECT(114, 312, 194, 392), VuskFx::kSize, "knob", accent);
    b.Knob(Kind::Knob, IRECT(28, 336, 88, 392), VuskFx::kFidelity, "knob", accent);
    b.Knob(Kind::Knob, IRECT(220, 336, 280, 392), VuskFx::kPresence, "knob", accent);

    b.DesignRow(2, 314, 410, 1, VuskFx::kReflection, "");
    b.DesignRow(2, 314, 410, 2, VuskFx::kDamping, "");
    b.DesignRow(2, 314, 410, 3, VuskFx::kBassReflex, "");
    const char* rowNames[3] = {"Scale", "Scatter", "Leak"};
    for (int r = 0; r < 3; ++r) {
        ControlSpec& label = b.Label(Builder::Cell(2, 418, 466, r + 1), rowNames[r], "designLabel",
                                     14.f, EAlign::Far, 6.f, 2);
        label.font = "bigFont";
        label.clickable = true;
        label.help = rowNames[r];
    }
    const char* axes[3] = {"X", "Y", "Z"};
    for (int a = 0; a < 3; ++a) {
        const float x0 = 466.f + 24.f * static_cast<float>(a);
        ControlSpec& head = b.Heading(2, x0, x0 + 24, 0, axes[a], 6.f);
        head.clickable = true;
        head.help = "Axis";
        for (int r = 0; r < 3; ++r) {
            // Needs nine consecutive parameters, grouped by axis and then in the order of
            // rowNames. Y with Leak is a = 1, r = 2, hence kXScale + 5. Reordering rowNames alone
            // would put wrong names beside the boxes.
            ControlSpec& box = b.Knob(Kind::NumBox, Builder::Cell(2, x0, x0 + 24, r + 1),
                                      VuskFx::kXScale + 3 * a + r, "designParam", "", 2);
            box.help = rowNames[r];
        }
    }
    b.Heading(2, 546, 634, 0, "Mid Range", 6.f);
    b.DesignRow(2, 546, 634, 1, VuskFx::kMidPos);
    b.DesignRow(2, 546, 634, 2, VuskFx::kMidGain);
    b.DesignRow(2, 546, 634, 3, VuskFx::kMidWidth);
    // Carries no rectangle; the line positions come from SpeakerGridLines.
    ControlSpec grid;
    grid.kind = Kind::Grid;
    grid.key = "designGrid";
    grid.parent = 2;
    grid.role = Role::SpeakerGrid;
    b.Add(grid);
}

void MixContents(Builder& b) {
    const std::string accent = "highlightMix";
    b.Knob(Kind::Knob, IRECT(52, 416, 112, 472), VuskFx::kFlux, "knob", accent);
    b.Knob(Kind::Knob, IRECT(124, 416, 184, 472), VuskFx::kDynamics, "knob", accent);
    b.Knob(Kind::Knob, IRECT(196, 416, 256, 472), VuskFx::kWetMix, "knob", accent);

    // Uses the same three columns as the filter panel, each 104 wide with gaps of 4. Flux has
    // three parameters and so starts one row above its neighbours.
    b.Heading(3, 314, 418, 1, "Channel Routing");
    b.DesignRow(3, 314, 418, 2, VuskFx::kChannelMode);
    b.DesignRow(3, 314, 418, 3, VuskFx::kBalance);
    b.Heading(3, 422, 526, 1, "Flux Scale");
    b.DesignRow(3, 422, 526, 2, VuskFx::kFluxScaleAmp);
    b.DesignRow(3, 422, 526, 3, VuskFx::kFluxScaleSpeaker);
    b.Heading(3, 530, 634, 0, "Flux");
    b.DesignRow(3, 530, 634, 1, VuskFx::kFluxRate);
    b.DesignRow(3, 530, 634, 2, VuskFx::kFluxChaos);
    b.DesignRow(3, 530, 634, 3, VuskFx::kFluxStereo);
}

void Overlays(Builder& b) {
    for (int i = 0; i < 4; ++i) {
        ControlSpec overlay;
        overlay.kind = Kind::Overlay;
        // One pixel inside the section's panel on each side: the filter's panel is 4..304 by
        // 36..124, its overlay 5..303 by 37..123. Overlays are added after the contents of the
        // rows, so they come later in the list than what they cover.
        overlay.rect = IRECT(5, kRowTop[i] + 1, 303, kRowTop[i] + kRowHeight[i] - 1);
        overlay.key = "deviceOffOverlay";
        overlay.role = Role::Overlay;
        overlay.index = i;
        b.Add(overlay);
    }
}

// Both maps span the whole editor. The logo, title, preset selector and close button follow them
// in the list and exist once, shared by the two pages.
void MapPages(Builder& b) {
    for (int page = 1; page <= 2; ++page) {
        ControlSpec map;
        map.kind = Kind::Map;
        map.rect = IRECT(0, 0, 644, 486);
        map.key = page == 1 ? "mapAmp" : "mapCab";
        map.role = page == 1 ? Role::AmpMap : Role::SpeakerMap;
        b.Add(map);
    }
    ControlSpec& logo = b.Label(IRECT(4, 0, 84, 36), "ORVAT", "logo", 28.f, EAlign::Near);
    logo.font = "bigFont";
    logo.role = Role::Logo;
    // Placed where the logo's letters end, once the logo can measure them.
    b.Label(IRECT(84, 0, 204, 36), "", "", 28.f, EAlign::Near).role = Role::MapTitle;

    ControlSpec menu;
    menu.kind = Kind::DropDown;
    // The same rectangle as the main page's preset selector.
    menu.rect = IRECT(222, 6, 422, 30);
    menu.key = "mapPreset";
    menu.role = Role::MapPresetMenu;
    b.Add(menu);

    ControlSpec close;
    close.kind = Kind::IconButton;
    close.rect = IRECT(616, 6, 640, 30);
    close.key = "mapAmp_logo_text";
    close.icon = Icon::Exit;
    close.role = Role::MapClose;
    b.Add(close);
}

void HelpAndStyleHelp(Builder& b) {
    ControlSpec help;
    help.kind = Kind::HelpBox;
    help.rect = IRECT(0, 0, 120, 60);
    help.key = "helpBox";
    help.fontSize = 13.f;
    help.inset = 4.f;
    help.shadowBlur = 6.f;
    help.role = Role::HelpBox;
    b.Add(help);
    b.Label(IRECT(0, 466, 100, 486), "", "styleHelp", -1.f, EAlign::Near).role = Role::StyleHelp;
}

std::vector<ControlSpec> Build() {
    Builder b;
    TopBarAndScreen(b);
    Cards(b);
    SectionRows(b);
    FilterContents(b);
    AmpContents(b);
    SpeakerContents(b);
    MixContents(b);
    Overlays(b);
    MapPages(b);
    HelpAndStyleHelp(b);
    // The move is needed: specs is a member of a local object, not a local itself, so a plain
    // return would copy the whole vector.
    return std::move(b.specs);
}

} // namespace

const std::vector<ControlSpec>& EditorLayout() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference and to pointers into the list.
    static const std::vector<ControlSpec> layout = Build();
    return layout;
}

const std::vector<GridLineSpec>& SpeakerGridLines() {
    static const std::vector<GridLineSpec> lines = [] {
        std::vector<GridLineSpec> l;
        // The numbers follow the speaker panel: rows from kPanelTop[2] = 352 in steps of 24, and
        // columns at the X, Y and Z boxes' edges, 466 to 538. The upright lines are 96 long for
        // four rows, or 72 where they skip the heading row. They are written out, so moving the
        // panel means changing them too.
        for (float y : {352.f, 376.f, 400.f, 424.f, 448.f}) l.push_back({315, y, 326, false});
        for (float x : {466.f, 490.f, 514.f, 538.f}) l.push_back({x, 352, 96, true});
        for (float x : {414.f, 418.f}) l.push_back({x, 376, 72, true});
        return l;
    }();
    return lines;
}

} // namespace editor
