/*
 * Turns the layout table into live controls and wires them to the plug-in, then switches sections,
 * map pages, analyser modes and themes on request. Build has to run first once the editor is
 * attached, because the switching methods dereference the pointers it fills. User actions come
 * back through callbacks holding this, while the display tick drives RefreshUI. Opening a section
 * is shared between the two: SelectTab sets the slide's targets and hides the designer panels, and
 * the refresh shows the chosen panel when the slide has landed.
 */
#include "ui/editor/VuskGUI.h"

#include "core/util/FileUtils.h"
#include "plugin/services/DataFolders.h"
#include "plugin/shell/VuskPlugin.h"
#include "plugin/theme/DefaultTheme.h"
#include "resources/EmbeddedResourceLoading.h"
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

#include <cmath>

using editor::ControlSpec;
using editor::Kind;
using editor::Role;

namespace {

// The part of a name after its last blank; the whole name without one.
std::string AfterLastBlank(const std::string& name) {
    // "Filter Cutoff" gives "Cutoff"; a name that ends in a blank gives an empty string.
    const size_t at = name.rfind(' ');
    return at == std::string::npos ? name : name.substr(at + 1);
}

const EmbeddedResource& IconRecord(editor::Icon icon) {
    switch (icon) {
    case editor::Icon::Settings:
        return gEmbeddedResources[kResIconSettings];
    case editor::Icon::Map:
        return gEmbeddedResources[kResIconMap];
    case editor::Icon::Edit:
        return gEmbeddedResources[kResIconEdit];
    // Icon::None ends up here as well as Icon::Exit, so a button row that names no icon shows the
    // exit icon.
    default:
        return gEmbeddedResources[kResIconExit];
    }
}

// A theme name the editor reads: a relative path inside the theme folder.
// Anything that could reach outside it (an absolute path, a drive, a ".."
// part) counts as missing.
bool IsThemeNameInsideFolder(const std::string& name) {
    // An empty name, as from a setting that holds nothing, is refused here too, which leaves
    // SetTheme with the built-in theme.
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() > 1 && name[1] == ':') return false;
    size_t start = 0;
    // Walks the parts between separators of either kind and compares each as a whole: "a/../b"
    // fails on its second part, while "a..b" passes. After a trailing separator start equals the
    // size, which compare accepts as an empty part; the next round ends the loop.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

} // namespace

VuskGUI::VuskGUI(VuskPlugin* plugin, IGraphics& g)
    : IContainerBase(IRECT(0, 0, 644, 486), iplug::kNoParameter, nullptr), mPlugin(plugin) {
    // The layout rows refer to fonts by these names; "mainFont" is the one a row gets when it
    // names none.
    LoadEmbeddedFont(g, "mainFont", gEmbeddedResources[kResFontRegularTnum]);
    LoadEmbeddedFont(g, "boldFont", gEmbeddedResources[kResFontSemiBold]);
    LoadEmbeddedFont(g, "bigFont", gEmbeddedResources[kResFontExtraBold]);
    g.EnableMouseOver(true);
    // The callback holds this, so the destructor has to take it back.
    g.SetDisplayTickFunction([this] { RefreshUI(); });
}

VuskGUI::~VuskGUI() {
    // The plug-in outlives its editor (its view holds a reference on it).
    mPlugin->mFx.captureEnabled = 0;
    // The meters that read the two captures go away with the editor, so both are switched off
    // here.
    mPlugin->mScopeCapture = false;
    // A tick arriving later would otherwise call RefreshUI on a destroyed object.
    if (IGraphics* g = GetUI()) g->SetDisplayTickFunction(nullptr);
}

void VuskGUI::OnAttached() {
    Build();
    // -1 closes all cards whatever mTab held, since both outcomes of the toggle are then -1. The
    // call also gives the cards, built with empty rectangles, their first targets.
    SelectTab(-1, true);
    ShowBrowserPage(-1);
    SetScopeMode(mPlugin->mScopeMode);
    SetTheme(mPlugin->GetSetting("ui_theme"));
    for (int i = 0; i < NChildren(); ++i)
        if (auto* w = dynamic_cast<Widget*>(GetChild(i)))
            w->mDropFunc = [this](const char* path) { OnDrop(path); };
}

// Makes one pass over the table and depends on its row order in several places: a panel's row must
// precede its children, the logo must precede the map title, and rows that are appended to a
// vector (cards, designer buttons, mode labels, overlays) must come in index order, because other
// methods find them by position.
void VuskGUI::Build() {
    IGraphics& g = *GetUI();
    // Panels and design menus are stored by section index instead, so their slots must exist
    // beforehand. A section without a design menu keeps null, which RefreshUI checks for.
    mDesignerPanels.assign(4, nullptr);
    mSectionPresetMenus.assign(4, nullptr);
    for (const ControlSpec& s : editor::EditorLayout()) {
        IControl* control = nullptr;
        const int i = s.index;
        switch (s.kind) {
        case Kind::Rect: {
            auto* rect = new StyledRect(s.rect, s.key, s.shadowOffset, s.shadowBlur);
            // A row that leaves corner at -1, or sets it to 0, keeps the default of StyledRect.
            if (s.corner > 0.f) rect->mDefaultCorner = s.corner;
            control = rect;
            break;
        }
        case Kind::IconButton: {
            auto* button =
                new SvgButton(s.rect, LoadEmbeddedSVG(g, IconRecord(s.icon)), s.key, nullptr);
            // The settings, map and designer icons fill their buttons; the
            // map's close button keeps the smaller fit every icon starts with.
            if (s.role != Role::MapClose) button->SetIconScale(1.f);
            if (s.role == Role::MapButton) {
                button->SetActionFunction([this, i](IControl*) { ShowBrowserPage(i); });
            } else if (s.role == Role::DesignerButton) {
                // SelectTab toggles, so pressing the button of the open section closes it.
                button->SetActionFunction([this, i](IControl*) { SelectTab(i, true); });
                mDesignerButtons.push_back(button);
            } else if (s.role == Role::MapClose) {
                button->mLook = 1;
                button->SetActionFunction([this](IControl*) { ShowBrowserPage(-1); });
                mMapCloseButton = button;
            }
            control = button;
            break;
        }
        case Kind::DropDown: {
            const bool settings = s.role == Role::SettingsMenu;
            std::function<void(IControl*)> action;
            if (s.role == Role::MapPresetMenu) {
                action = [this](IControl* c) {
                    auto* menu = dynamic_cast<DirDropDown*>(c);
                    // RefreshMap shows this name in the selector on every frame, so without the
                    // assignment the old name would come back while the marker is still
                    // travelling. The flag leaves the search for the map node to the next
                    // RefreshMap.
                    if (menu && mPage >= 0) mPlugin->mDevicePresetNames[mPage] = menu->mChosenText;
                    mMapSelectionChanged = true;
                };
            } else if (settings) {
                action = [this](IControl* c) { SettingsMenuAction(c); };
            } else if (s.role == Role::PresetMenu) {
                action = [this](IControl* c) { PresetMenuAction(c); };
            } else if (s.role == Role::DesignMenu) {
                action = [this, i](IControl* c) { DesignMenuAction(i, c); };
            }
            auto* menu = new DirDropDown(s.rect, s.key, action,
                                         settings ? DirDropDown::None : DirDropDown::Sides);
            menu->mTextAlign = EAlign::Center;
            if (settings) {
                menu->SetDirectory(GetDataFolder(), ".txt");
                menu->mPathFilter = "Theme/";
                menu->mMenuBuilder = [this](DirDropDown* m) { BuildSettingsMenu(m); };
                mSettingsMenu = menu;
            } else if (s.role == Role::PresetMenu) {
                menu->SetDirectory(GetPresetsFolder(), ".orvat");
                menu->mExtraEntries = {"Save Preset", "Show Folder"};
                menu->mTextSize = 15.f;
                mPresetMenu = menu;
            } else if (s.role == Role::DesignMenu) {
                menu->SetDirectory(DeviceFolder(i), DeviceExtension(i));
                menu->mExtraEntries = {"Save Preset", "Show Folder"};
                mSectionPresetMenus[static_cast<size_t>(i)] = menu;
            } else if (s.role == Role::MapPresetMenu) {
                // No folder is set yet: this one selector serves both maps, and ShowBrowserPage
                // points it at the folder of the page being opened.
                mMapPresetMenu = menu;
            }
            if (!s.text.empty()) menu->SetCurrentName(s.text);
            control = menu;
            break;
        }
        case Kind::LevelMeter: {
            // mOutLevels is the array that RefreshMeters updates from the captured output, one
            // level per channel.
            auto* meter = new LevelMeterUI(s.rect, mOutLevels, 2, s.key);
            meter->mChannelGap = 4.f;
            mLevelMeter = meter;
            control = meter;
            break;
        }
        case Kind::Scope:
            mScope = new ScopeWidget(mPlugin, s.rect);
            control = mScope;
            break;
        case Kind::Label: {
            auto* label = new StyledLabel(s.rect, s.text, s.key, s.fontSize, s.align,
                                          EVAlign::Middle, s.inset, s.font);
            label->mClickable = s.clickable;
            if (s.role == Role::ModeLabel) {
                label->SetActionFunction([this, i](IControl*) { SetScopeMode(i); });
                // SetScopeMode takes the position in this vector for the mode number.
                mScopeModeLabels.push_back(label);
            } else if (s.role == Role::Logo) {
                mLogo = label;
            } else if (s.role == Role::MapTitle) {
                // It starts where the logo's letters end.
                const float x = std::floor(mLogo->MeasureText().R + 0.5f);
                // mLogo must already exist here. The edge is rounded to a whole unit: letters
                // ending at 93.6 put the title at 94 to 214.
                label->SetTargetAndDrawRECTs(IRECT(x, 0, x + 120, 36));
                mMapTitle = label;
            } else if (s.role == Role::StyleHelp) {
                mStyleHelp = label;
            }
            control = label;
            break;
        }
        case Kind::Card: {
            // The rectangle stays empty until SelectTab sets a target and the slide moves the card
            // there.
            auto* card = new DesignCard(IRECT(), s.text, s.key);
            card->SetActionFunction([this, i](IControl*) { SelectTab(i, true); });
            mCards.push_back(card);
            control = card;
            break;
        }
        case Kind::PowerSwitch:
            // The switch is bound to the engine's parameter by address. A row of this kind must
            // name a parameter, since the cast would turn the default -1 into a huge index; the
            // same goes for knobs and for both parameters of the dual filter.
            control = new SynthWidget::OnButton(
                s.rect, &mPlugin->mFx.params[static_cast<size_t>(s.param)], s.key);
            break;
        case Kind::Connector:
            control = new ConnectorUI(s.from, s.to);
            break;
        case Kind::Knob:
        case Kind::NumBox:
        case Kind::Row: {
            Param* param = &mPlugin->mFx.params[static_cast<size_t>(s.param)];
            const KnobWidget::Type type = s.kind == Kind::Knob     ? KnobWidget::Knob
                                          : s.kind == Kind::NumBox ? KnobWidget::NumBox
                                                                   : KnobWidget::RowValueRight;
            auto* knob = new KnobWidget(s.rect, param, type, s.key, nullptr);
            // "*" asks for the last word of the parameter's own name, with a null name read as
            // empty. A row with no text leaves the label as KnobWidget set it.
            if (s.text == "*")
                knob->SetLabel(AfterLastBlank(param->name ? param->name : ""));
            else if (!s.text.empty())
                knob->SetLabel(s.text);
            // The row's font reaches the label of this kind only; for Knob and NumBox it is
            // ignored.
            if (s.kind == Kind::Row) knob->mLabelFont = s.font;
            knob->mAccentKey = s.accent;
            knob->mBipolarDisplay = s.bipolar;
            if (s.role == Role::OutGain) mOutGainKnob = knob;
            // Flipping Channel Mode resets Balance in the plug-in: the host
            // hears both, so its automation and generic view keep up.
            if (s.param == VuskFx::kChannelMode)
                knob->mCoupledParams = {&mPlugin->mFx.params[VuskFx::kBalance]};
            control = knob;
            break;
        }
        case Kind::Panel: {
            auto* panel = new IContainerBase(s.rect, iplug::kNoParameter, nullptr);
            panel->SetIgnoreMouse(true);
            // The slot must be filled before the child rows arrive, as the parent lookup at the
            // end of the loop reads it.
            mDesignerPanels[static_cast<size_t>(i)] = panel;
            control = panel;
            break;
        }
        case Kind::DualFilter: {
            auto* dual =
                new DualFilterUI(s.rect, s.key, &mPlugin->mFx.params[static_cast<size_t>(s.param)],
                                 &mPlugin->mFx.params[static_cast<size_t>(s.param2)]);
            // Using the filter editor brings up the analyser's view of section 0, with -1 so that
            // no single parameter is stressed.
            dual->SetActionFunction([this](IControl*) {
                mScope->mSection = 0;
                mScope->mActive = 1;
                mScope->mParamIdx = -1;
            });
            mDualFilter = dual;
            control = dual;
            break;
        }
        case Kind::Meter: {
            // Any role other than LoudnessMeter is stored as the distortion meter.
            auto* meter = new MeterUI(s.rect, s.key);
            (s.role == Role::LoudnessMeter ? mLoudnessMeter : mDistortionMeter) = meter;
            control = meter;
            break;
        }
        case Kind::Overlay: {
            auto* overlay = new CatOverlay(s.rect);
            overlay->mStyleKey = s.key;
            // RefreshUI pairs overlay i with the parameter kFilterOn + i, so the four rows must
            // run from section 0 to 3.
            mOffOverlays.push_back(overlay);
            control = overlay;
            break;
        }
        case Kind::Map: {
            auto* map = new NodeCanvas(s.rect);
            map->mStyleKey = s.key;
            // The dots and names fade out toward the top bar.
            map->mFadeStartY = 36.f;
            // The fade thus runs between y = 36 and y = 25.2.
            map->mFadeEndY = 36.f * 0.7f;
            map->mFadeAlpha = 0.2f;
            (s.role == Role::AmpMap ? mAmpMap : mSpeakerMap) = map;
            control = map;
            break;
        }
        case Kind::HelpBox: {
            auto* box = new TextBox(s.rect, s.key, s.fontSize, s.inset, s.shadowBlur);
            // If the box took the mouse, it could become the control under the pointer; that would
            // reset the hover time, and RefreshHelp would hide the box again.
            box->SetIgnoreMouse(true);
            box->Hide(true);
            mHelpBox = box;
            control = box;
            break;
        }
        case Kind::Grid: {
            // The control's rectangle is empty; the lines bring their own positions and lengths.
            auto* grid = new GridUI(IRECT());
            grid->mStyleKey = s.key;
            for (const editor::GridLineSpec& l : editor::SpeakerGridLines())
                grid->AddLine(GridLine{l.x, l.y, l.length}, l.vertical);
            control = grid;
            break;
        }
        }
        if (auto* w = dynamic_cast<Widget*>(control)) {
            if (!s.help.empty()) w->SetHelpKey(s.help);
        }
        // A parent of -1 means the editor itself; 0 to 3 picks a panel built earlier in this loop.
        IContainerBase* parent =
            s.parent < 0 ? this : mDesignerPanels[static_cast<size_t>(s.parent)];
        parent->AddChildControl(control);
        if (s.role == Role::SettingsMenu) {
            // It lies over the gear and draws nothing of its own.
            mSettingsMenu->mTextRECT = IRECT();
            mSettingsMenu->mLeftArrowRECT = IRECT();
            mSettingsMenu->mRightArrowRECT = IRECT();
            mSettingsMenu->mBgColor = iplug::igraphics::COLOR_TRANSPARENT;
        }
    }
    // Replaces whatever alignment the row gave, and needs the table to contain a StyleHelp row.
    mStyleHelp->mAlign = EAlign::Near;
}

// ---- Tabs, pages and modes ------------------------------------------------------

void VuskGUI::SelectTab(int section, bool animate) {
    // Choosing the open section again closes it, and -1 closes whichever is open.
    mTab = section == mTab ? -1 : section;
    const IRECT scope = mScope->GetRECT();
    float y = 478.f;
    // Stacks the cards upward from y = 478 with gaps of 2, and the analyser takes what remains
    // above. With all closed, the cards' tops are 462, 444, 426 and 408, and the analyser ends at
    // 406. With section 1 open at 24 * 5 + 16 = 136, card 1 spans 306 to 442, card 0 spans 288 to
    // 304, and the analyser ends at 286.
    for (int k = 3; k >= 0; --k) {
        const float h = k == mTab ? editor::gDesignerCardHeights[k] : 16.f;
        mCards[static_cast<size_t>(k)]->mAnimTargetRECT = IRECT(scope.L, y - h, scope.R, y);
        y = std::trunc(y - h - 2.f);
    }
    mScope->mAnimTargetRECT = IRECT(scope.L, scope.T, scope.R, y);
    // Even the chosen panel stays hidden while the cards move; StepSlide shows it at the end.
    for (IContainerBase* panel : mDesignerPanels) panel->Hide(true);
    // StepSlide does nothing at 0 or below, so a tiny positive value starts the slide, or restarts
    // one already running toward the new targets.
    if (animate) mTabAnimProgress = 1e-9f;
    for (size_t i = 0; i < mDesignerButtons.size(); ++i)
        mDesignerButtons[i]->SetValue(static_cast<int>(i) == mTab ? 1.0 : 0.0, 0);
    SetDirty(true);
}

void VuskGUI::ShowDesignerPanel(int section) {
    // A section of -1 matches no panel and so hides them all, which is how a slide to the closed
    // state ends.
    for (size_t j = 0; j < mDesignerPanels.size(); ++j)
        mDesignerPanels[j]->Hide(static_cast<int>(j) != section);
}

void VuskGUI::ShowBrowserPage(int page) {
    mAmpMap->Hide(page != 1);
    mSpeakerMap->Hide(page != 2);
    if (page == 1 || page == 2) {
        // The scan comes before the list is read, and the canvas gets exactly that list:
        // RefreshMap uses the canvas's node numbers as indices into the same entries, so both must
        // stay in the same order.
        mPlugin->ScanDevicePresets(page);
        NodeCanvas* map = page == 1 ? mAmpMap : mSpeakerMap;
        const DevicePresetList& list = mPlugin->mDevicePresetLists[page - 1];
        map->SetNodes(list.entries);
        // A negative index means there is no design to preselect.
        if (list.defaultIndex >= 0) map->SelectNode(list.defaultIndex, true);
        const std::string key = page == 1 ? "mapAmp_logo" : "mapCab_logo";
        mMapTitle->SetText(page == 1 ? "AMPS" : "SPEAKERS");
        mLogo->mStyleKey = key;
        mMapTitle->mStyleKey = key;
        mMapPresetMenu->SetDirectory(DeviceFolder(page), DeviceExtension(page));
        mMapPresetMenu->SetHelpKey(page == 1 ? "Amp Preset" : "Cab Preset");
    } else {
        // Leaving the maps gives logo and title back their ordinary style.
        mLogo->mStyleKey = "logo";
        mMapTitle->mStyleKey = "logo";
    }
    mLogo->SetDirty(false);
    mMapTitle->SetDirty(false);
    mMapPresetMenu->Hide(page < 0);
    mMapTitle->Hide(page < 0);
    mMapCloseButton->Hide(page < 0);
    mPage = page;
    // Drops a pick not yet handled, so that RefreshMap does not look up a path chosen on the
    // previous page in the new page's map.
    mMapSelectionChanged = false;
}

void VuskGUI::SetScopeMode(int mode) {
    mScope->mMode = mode;
    mScope->SetDirty(false);
    for (size_t i = 0; i < mScopeModeLabels.size(); ++i) {
        mScopeModeLabels[i]->mStyleKey =
            static_cast<int>(i) == mode ? "scopeButton_on" : "scopeButton_off";
        mScopeModeLabels[i]->SetDirty(false);
    }
    // Kept in the plug-in, which outlives the editor: the next editor reads it in OnAttached and
    // opens in the same mode.
    mPlugin->mScopeMode = mode;
}

void VuskGUI::SetTheme(std::string fileName) {
    // A refused name and a file that yields no text both end as an empty string, so the built-in
    // theme alone is shown.
    const std::string text =
        IsThemeNameInsideFolder(fileName) ? ReadFileToString(GetThemeFolder() + fileName) : "";
    // A theme file lies over the built-in theme: keys it leaves out keep
    // their built-in values whatever theme was shown before.
    mPlugin->LoadTheme(std::string(DefaultThemeText()), true);
    if (!text.empty()) {
        mPlugin->LoadTheme(text, false);
        // Stored only when the file gave some text; a failed attempt leaves the previous setting
        // as it was.
        mPlugin->SetSetting("ui_theme", fileName);
    }
    if (IGraphics* g = GetUI()) g->SetAllControlsDirty();
}

void VuskGUI::UpdateKnobsForParam(int paramIdx) {
    for (int i = 0; i < NChildren(); ++i) {
        auto* knob = dynamic_cast<KnobWidget*>(GetChild(i));
        // paramIdx is compared with the parameter's hostIndex, not with the engine index that the
        // analyser and the layout table use. Knobs without a parameter are skipped.
        if (knob && knob->mParam && knob->mParam->hostIndex == paramIdx) knob->MarkChanged();
    }
}

// The factory that the registration hands to the shell. The returned editor has no child controls
// yet; they are built when it is attached.
IControl* MakeVuskEditor(VuskPlugin& plugin, IGraphics& graphics) {
    return new VuskGUI(&plugin, graphics);
}
