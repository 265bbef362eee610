#pragma once
// VuskGUI: the plug-in's editor. One container over the whole window that
// builds every widget of the interface when it is attached (the table of
// EditorLayout.h), keeps plain pointers to them (the graphics context owns
// every control), switches tabs, pages and analyser modes, applies themes and,
// once per display frame, refreshes the meters, the names, the hover help and
// the card slide (RefreshUI).
//
// Life: the plug-in's LayoutUI attaches it under tag 0 (OnAttached builds);
// the display tick runs RefreshUI before each frame's dirty collection; the
// graphics context destroys it with the window. The plug-in switches capture
// off when the editor closes. [ui thread] only.

#include "platform/graphics/IContainerBase.h"
#include "plugin/shell/EditorFactory.h"
#include "ui/toolkit/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

class CatOverlay;
class DesignCard;
class DirDropDown;
class DualFilterUI;
class KnobWidget;
class LevelMeterUI;
class MeterUI;
class NodeCanvas;
class ScopeWidget;
class StyledLabel;
class SvgButton;
class TextBox;
class VuskPlugin;

// Per-channel state of the Amp row's loudness and distortion meters.
struct AmpMeterChannel {
    float inEnergy = 0, cross = 0, outEnergy = 0, inLow = 0, outLow = 0;
};

class VuskGUI : public iplug::igraphics::IContainerBase, public PluginEditor {
public:
    // Registers the three fonts with g, switches mouse-over tracking on and
    // installs RefreshUI as the display tick.
    VuskGUI(VuskPlugin* plugin, IGraphics& g);
    ~VuskGUI() override;

    // Builds every control in attach order, then the initial state: no card
    // selected, the main page, the analyser in the plug-in's remembered mode,
    // the chosen theme.
    void OnAttached() override;
    // Drops on the editor do nothing.
    void OnDrop(const char*) override {}

    // ---- Tabs, pages and modes ------------------------------------------------
    // Selects section 0..3 (or deselects it when it is selected; -1 deselects):
    // the cards restack with the selected one tall, the cards and the
    // analyser slide there, and the section's designer panel shows when the
    // slide ends.
    void SelectTab(int section, bool animate);
    // Shows that section's designer panel, hides the others; -1 hides all.
    void ShowDesignerPanel(int section);
    // 1 the amp map, 2 the speaker map, -1 the main page.
    void ShowBrowserPage(int page);
    // 0 Wave, 1 Spectrum, 2 In/Out, 3 Mid/Side; remembered by the plug-in.
    void SetScopeMode(int mode);
    // Applies the theme file of that name in the theme folder (the built-in
    // theme when it is missing, empty, unreadable or leaves the folder).
    void SetTheme(std::string fileName);

    // ---- Commands of the drop-downs (EditorCommands.cpp) -------------------------
    // The settings menu's entries, set before every opening: the manual, the
    // product information, the theme folder and the five window sizes, the
    // current one marked " (current)".
    void BuildSettingsMenu(DirDropDown* menu);
    // Actions of the settings menu, the preset selector and the design
    // selector of section 1 or 2; control is the drop-down.
    void SettingsMenuAction(IControl* control);
    void PresetMenuAction(IControl* control);
    void DesignMenuAction(int section, IControl* control);
    // Completions of the save prompts: a failed save is reported by name and
    // reason and changes nothing.
    void SavePresetTo(const std::string& path);
    void SaveDesignTo(int section, const std::string& path);

    // ---- Per frame --------------------------------------------------------------
    void RefreshUI();
    // PluginEditor: highlights the editor's own knobs of the host parameter.
    void UpdateKnobsForParam(int paramIdx) override;

    // ---- State (read and written by the refresh, the actions and the tests) ----
    double mLastTickTime = -100.0;
    KnobWidget* mOutGainKnob = nullptr;
    std::vector<StyledLabel*> mScopeModeLabels;
    std::vector<SvgButton*> mDesignerButtons;
    std::vector<CatOverlay*> mOffOverlays;
    std::vector<DesignCard*> mCards;
    DirDropDown* mPresetMenu = nullptr;
    DirDropDown* mSettingsMenu = nullptr;
    DirDropDown* mMapPresetMenu = nullptr;
    std::vector<DirDropDown*> mSectionPresetMenus;
    DualFilterUI* mDualFilter = nullptr;
    std::vector<IContainerBase*> mDesignerPanels;
    bool mMapSelectionChanged = false;
    NodeCanvas* mAmpMap = nullptr;
    NodeCanvas* mSpeakerMap = nullptr;
    int32_t mLastMapCounter[2] = {0, 0};
    VuskPlugin* mPlugin;
    ScopeWidget* mScope = nullptr;
    MeterUI* mLoudnessMeter = nullptr;
    MeterUI* mDistortionMeter = nullptr;
    LevelMeterUI* mLevelMeter = nullptr;
    float mOutLevels[2] = {0, 0};
    SvgButton* mMapCloseButton = nullptr;
    TextBox* mHelpBox = nullptr;
    StyledLabel* mStyleHelp = nullptr;
    StyledLabel* mLogo = nullptr;
    StyledLabel* mMapTitle = nullptr;
    int32_t mHoveredIdx = -1;
    int32_t mHelpShownIdx = -1;
    int32_t mTab = -1;
    int32_t mPage = -1;
    float mHoverTime = 0;
    float mPressAge = 0;
    float mTabAnimProgress = 0;
    float mLastPressX = -1, mLastPressY = -1;
    int64_t mAmpReadPos = 0;
    int64_t mOutReadPos = 0;
    AmpMeterChannel mAmpMeterState[2];
    // Presses counted by the graphics context at the last refresh: a press is
    // an event even when it lands on the pixel of the one before.
    uint64_t mLastPressCount = 0;

private:
    void Build();
    void RefreshMap();
    void RefreshMeters(float dt);
    void RefreshHover(float dt);
    void RefreshHelp();
    void StepSlide(float dt);
};

// The editor factory the bundle registers with the plug-in shell.
IControl* MakeVuskEditor(VuskPlugin& plugin, IGraphics& graphics);
