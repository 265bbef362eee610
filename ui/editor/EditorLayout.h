#pragma once
// Every control of the editor, in attach order (which is drawing order: later
// controls lie on top and take the mouse first), as one table that both the
// editor's construction and its tests read: class, rectangle (unscaled,
// 644 x 486), theme key, engine parameter, help key, parent and the settings
// that differ between controls. The designer panels' contents follow their
// panel's row, as children of that panel.

#include "platform/graphics/IGraphicsStructs.h"

#include <string>
#include <vector>

namespace editor {

using iplug::igraphics::EAlign;
using iplug::igraphics::IRECT;
using iplug::igraphics::IVec2;

// The widget class of a control.
enum class Kind {
    Rect,        // StyledRect
    IconButton,  // SvgButton
    DropDown,    // DirDropDown
    LevelMeter,  // LevelMeterUI
    Scope,       // ScopeWidget
    Label,       // StyledLabel
    Card,        // DesignCard
    PowerSwitch, // SynthWidget::OnButton
    Connector,   // ConnectorUI
    Knob,        // KnobWidget, type Knob
    NumBox,      // KnobWidget, type NumBox
    Row,         // KnobWidget, type RowValueRight
    Panel,       // IContainerBase of a designer panel
    DualFilter,  // DualFilterUI
    Meter,       // MeterUI
    Overlay,     // CatOverlay
    Map,         // NodeCanvas
    HelpBox,     // TextBox
    Grid,        // GridUI
};

// What the editor keeps a pointer to, or wires an action to.
enum class Role {
    None,
    SettingsMenu,
    PresetMenu,
    LevelMeter,
    Scope,
    ModeLabel,      // index: the mode
    Card,           // index: the section
    DesignMenu,     // index: the section
    MapButton,      // index: the section (its map page)
    DesignerButton, // index: the section
    DesignerPanel,  // index: the section
    DualFilter,
    LoudnessMeter,
    DistortionMeter,
    OutGain,
    Overlay, // index: the section
    AmpMap,
    SpeakerMap,
    Logo,
    MapTitle,
    MapPresetMenu,
    MapClose,
    HelpBox,
    StyleHelp,
    SpeakerGrid,
};

// Icons of the buttons, by embedded record.
enum class Icon { None, Settings, Map, Edit, Exit };

struct ControlSpec {
    Kind kind = Kind::Rect;
    IRECT rect;
    std::string key; // theme (style) key
    int param = -1;  // engine Param index; -1 none (a second one: param2)
    int param2 = -1;
    std::string help; // explicit help key; "" answers with the Param's name
    int parent = -1;  // -1 the editor, 0..3 that section's designer panel
    std::string text; // label text, knob label, card title
    Role role = Role::None;
    int index = -1; // the role's section or mode
    Icon icon = Icon::None;
    // Labels, boxes and knobs.
    float fontSize = 15.f;
    EAlign align = EAlign::Center;
    float inset = 4.f;
    bool clickable = false;
    std::string font = "mainFont";
    // Boxes.
    float shadowOffset = 0.f, shadowBlur = 0.f, corner = -1.f;
    // Connectors: the two ends.
    IVec2 from, to;
    // Knobs.
    std::string accent;
    bool bipolar = true;
};

// Height of a section card while its section is selected: 24 per designer row
// plus 16 ({4, 5, 4, 4} rows).
extern const float gDesignerCardHeights[4];

// The table, built once.
const std::vector<ControlSpec>& EditorLayout();

// The lines of the Speaker panel's grid: {x, y, length} and whether vertical.
struct GridLineSpec {
    float x, y, length;
    bool vertical;
};
const std::vector<GridLineSpec>& SpeakerGridLines();

} // namespace editor
