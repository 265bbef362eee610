// The actions of the editor's four drop-downs: the settings menu (manual,
// product information, theme folder, window sizes, theme files), the preset
// selector and the two design selectors (save, show folder, load).

#include "ui/editor/EditorCommands.h"

#include "core/util/FileUtils.h"
#include "core/util/StringUtils.h"
#include "plugin/services/DataFolders.h"
#include "plugin/shell/VuskPlugin.h"
#include "ui/editor/EditorNames.h"
#include "ui/editor/VuskGUI.h"
#include "ui/editor/analyser/ScopeWidget.h"
#include "ui/toolkit/DirDropDown.h"

#include <charconv>
#include <cmath>
#include <system_error>

using iplug::igraphics::EFileAction;
using iplug::igraphics::EMsgBoxType;

namespace {

constexpr const char* kResizePrefix = "Resize UI|";
constexpr const char* kThemePrefix = "Theme/";
constexpr int kSizePercents[] = {100, 125, 150, 175, 200};

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The folder part of a path (up to its last separator, without it).
std::string ParentOf(const std::string& path) {
    for (size_t at = path.size(); at-- > 0;)
        if (IsPathSeparator(path[at])) return path.substr(0, at);
    return {};
}

// The system's own words for why a save failed, without the full stop or
// line end that some systems put at their end.
std::string SaveFailureReason(const std::error_code& error) {
    std::string reason =
        error ? error.message() : std::make_error_code(std::errc::io_error).message();
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ' ||
                               reason.back() == '\r' || reason.back() == '\n'))
        reason.pop_back();
    return reason.empty() ? "error " + std::to_string(error.value()) : reason;
}

void ReportFailedSave(IGraphics& g, const std::string& path, const std::error_code& error) {
    const std::string text = "Could not save " + path + ": " + SaveFailureReason(error) + ".";
    g.ShowMessageBox(text.c_str(), "Save Preset", EMsgBoxType::OK);
}

void OpenManual(IGraphics& g) {
    const std::string path = ManualPath();
    if (path.empty() || GetPathKind(path) != PathKind::File) {
        const std::string text =
            "The manual could not be found. It belongs at:\n" +
            (path.empty() ? std::string("Contents/Resources/manual.html") : path);
        g.ShowMessageBox(text.c_str(), "Open Manual", EMsgBoxType::OK);
        return;
    }
    const std::string address = FileAddress(path);
    if (!g.OpenURL(address.c_str())) {
        const std::string text = "The manual could not be opened in the browser:\n" + address;
        g.ShowMessageBox(text.c_str(), "Open Manual", EMsgBoxType::OK);
    }
}

} // namespace

bool RevealFolder(IGraphics& graphics, std::string path) {
    bool made = !path.empty();
    try {
        // The folder itself: everything before the separator put at its end.
        if (made) CreateParentDirectories(IsPathSeparator(path.back()) ? path : path + "/");
    } catch (const std::exception&) {
        made = false; // a file in the way, no permission, a bad name
    }
    made = made && GetPathKind(path) == PathKind::Folder;
    std::string shown = path;
    if (!shown.empty() && shown.back() == '/') shown.pop_back();
    shown = WithNativeSeparators(shown);
    if (made && graphics.RevealPathInExplorerOrFinder(shown.c_str(), false)) return true;
    const std::string text = "The folder could not be shown:\n" + path;
    graphics.ShowMessageBox(text.c_str(), "Show Folder", EMsgBoxType::OK);
    return false;
}

std::string ManualPath() {
    // <bundle>/Contents/<architecture>/<module>: up two levels to Contents.
    const std::string contents = ParentOf(ParentOf(GetModuleFilePath()));
    if (contents.empty()) return {};
    return contents + "/Resources/manual.html";
}

std::string FileAddress(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string address = "file://";
    // A drive path ("C:\...") gets the third slash of an empty host.
    if (!path.empty() && !IsPathSeparator(path[0])) address += '/';
    for (unsigned char c : path) {
        if (IsPathSeparator(static_cast<char>(c))) c = '/';
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/' || c == ':';
        if (plain) {
            address += static_cast<char>(c);
        } else {
            address += '%';
            address += kHex[c >> 4];
            address += kHex[c & 15];
        }
    }
    return address;
}

// ---- The settings menu -------------------------------------------------------------

void VuskGUI::BuildSettingsMenu(DirDropDown* menu) {
    if (!menu) return;
    const IGraphics* g = GetUI();
    const float scale = g ? g->GetDrawScale() : 0.f;
    const int current = static_cast<int>(std::trunc(scale * 100.f));
    menu->mExtraEntries = {"Open Manual", "Show Product Info", "Show Theme Folder"};
    for (int p : kSizePercents) {
        std::string entry = kResizePrefix + std::to_string(p) + "%";
        if (p == current) entry += " (current)";
        menu->mExtraEntries.push_back(entry);
    }
}

void VuskGUI::SettingsMenuAction(IControl* control) {
    auto* menu = dynamic_cast<DirDropDown*>(control);
    IGraphics* g = GetUI();
    if (!menu || !g) return;
    // The texts are compared in this order and exactly, so a theme file named
    // like a command runs that command.
    const std::string& text = menu->mChosenText;
    if (text == "Show Theme Folder") {
        RevealFolder(*g, menu->mFolder);
    } else if (text == "Invert Colors") {
        mPlugin->InvertColors();
        g->SetAllControlsDirty();
    } else if (text == "Randomize Colors") {
        mPlugin->RandomizeColors();
        g->SetAllControlsDirty();
    } else if (text == "Open Manual") {
        OpenManual(*g);
    } else if (text == "Show Product Info") {
        const std::string info = mPlugin->GetProductInfo();
        g->ShowMessageBox(info.c_str(), "Product Info", EMsgBoxType::OK);
    } else if (StartsWith(text, kResizePrefix)) {
        const std::string digits = text.substr(std::char_traits<char>::length(kResizePrefix), 3);
        int percent = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), percent);
        if (error != std::errc() || end != digits.data() + digits.size() || percent <= 0) return;
        // The host may refuse the new size: then the editor keeps its size and
        // scale, and the stored size stays the one in force.
        const float scale = static_cast<float>(percent) / 100.f;
        g->Resize(VuskPlugin::kEditorWidth, VuskPlugin::kEditorHeight, scale, true);
        if (g->GetDrawScale() == scale) mPlugin->SetSetting("ui_size_percent", digits);
    } else if (!menu->mFolder.empty() && StartsWith(menu->mSelectedPath, kThemePrefix)) {
        // Only files of the theme folder itself are themes; the listing's
        // filter also lets through paths like "Backup/Theme/x.txt".
        SetTheme(menu->mSelectedPath.substr(std::char_traits<char>::length(kThemePrefix)));
    }
}

// ---- Presets and designs -------------------------------------------------------------

void VuskGUI::SavePresetTo(const std::string& path) {
    if (path.empty()) return;
    if (!mPlugin->SavePreset(path)) {
        if (IGraphics* g = GetUI()) ReportFailedSave(*g, path, mPlugin->mLastSaveError);
        return;
    }
    mPresetMenu->SetCurrentName(mPlugin->mPresetName);
    mPresetMenu->mModified = false;
}

void VuskGUI::SaveDesignTo(int section, const std::string& path) {
    if (path.empty()) return;
    if (!mPlugin->SaveDevicePreset(section, path)) {
        if (IGraphics* g = GetUI()) ReportFailedSave(*g, path, mPlugin->mLastSaveError);
        return;
    }
    if (DirDropDown* menu = mSectionPresetMenus[static_cast<size_t>(section)]) {
        menu->SetCurrentName(mPlugin->mDevicePresetNames[section]);
        menu->mModified = false;
    }
}

void VuskGUI::PresetMenuAction(IControl* control) {
    auto* menu = dynamic_cast<DirDropDown*>(control);
    IGraphics* g = GetUI();
    if (!menu || !g) return;
    const std::string& text = menu->mChosenText;
    if (text == "Save Preset") {
        std::string fileName, folder = GetPresetsFolder();
        g->PromptForFile(
            fileName, folder, EFileAction::Save, "orvat",
            [this](const std::string& path, const std::string&) { SavePresetTo(path); });
    } else if (text == "Show Folder") {
        RevealFolder(*g, menu->mFolder);
    } else if (!menu->mFolder.empty() && !menu->mSelectedPath.empty()) {
        bool applied = false;
        mPlugin->LoadPreset(menu->mFolder + menu->mSelectedPath, &applied);
        if (!applied) {
            menu->NoteRefused(); // nothing changed: the selector shows what is in force
            return;
        }
        g->SetAllControlsDirty();
        // Every host parameter has a new value; the host's lanes and views
        // would keep the old ones without being told.
        mPlugin->InformHostOfParamValuesChanged();
    }
}

void VuskGUI::DesignMenuAction(int section, IControl* control) {
    auto* menu = dynamic_cast<DirDropDown*>(control);
    IGraphics* g = GetUI();
    const char* extension = DeviceExtension(section);
    if (!menu || !g || !extension) return;
    const std::string folder = DeviceFolder(section);
    const std::string& text = menu->mChosenText;
    if (text == "Save Preset") {
        std::string fileName, start = folder;
        g->PromptForFile(fileName, start, EFileAction::Save, extension + 1,
                         [this, section](const std::string& path, const std::string&) {
                             SaveDesignTo(section, path);
                         });
    } else if (text == "Show Folder") {
        RevealFolder(*g, menu->mFolder);
    } else if (!menu->mSelectedPath.empty()) {
        if (!mPlugin->LoadDevicePreset(section, folder + menu->mSelectedPath, nullptr)) {
            menu->NoteRefused();
            return;
        }
        mScope->mSection = section;
        mScope->mActive = 1;
        mScope->mParamIdx = -1;
        mScope->SetDirty(false);
    }
}
