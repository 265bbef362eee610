/*
 * Plays the user's part in menus, prompts and message boxes by taking prepared answers instead of
 * waiting for input. Each request first adds its line to mLog, and those that need an answer then
 * take the front of the queue for their kind. The queues are independent, so answers have to be
 * queued in the order in which requests of one kind arrive, and before they arrive. Text entry,
 * cursor and resize requests use plain state that stays until it is next set.
 */
#include "platform/graphics/ScriptedPresenter.h"

#include "platform/graphics/IPopupMenu.h"

#include <filesystem>
#include <system_error>

namespace iplug::igraphics {

namespace {
// Walks the menu depth first, so a submenu's items follow its title directly, indented one level
// deeper.
void DumpMenu(const IPopupMenu& menu, int depth, std::vector<std::string>& out) {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    for (int i = 0; i < menu.NItems(); ++i) {
        const IPopupMenu::Item* item = menu.GetItem(i);
        if (item->GetIsSeparator()) {
            out.push_back(indent + "----");
        } else if (item->GetSubmenu()) {
            out.push_back(indent + item->GetText() + "/");
            DumpMenu(*item->GetSubmenu(), depth + 1, out);
        } else {
            out.push_back(indent + item->GetText());
        }
    }
}

// Follows path one text per level and returns the menu that directly holds the item, with the
// index in that menu. For {"Theme", "Dark"} that is the submenu under "Theme", not the menu passed
// in.
IPopupChoice Resolve(IPopupMenu& menu, const std::vector<std::string>& path, size_t level) {
    if (level >= path.size()) return {};
    for (int i = 0; i < menu.NItems(); ++i) {
        IPopupMenu::Item* item = menu.GetItem(i);
        if (path[level] != item->GetText()) continue;
        if (item->GetSubmenu()) {
            // The first submenu with a matching text decides: if the rest of the path fails inside
            // it, later items of the same name are not tried. A path that ends on a submenu
            // chooses nothing there, and the search goes on.
            if (level + 1 < path.size()) return Resolve(*item->GetSubmenu(), path, level + 1);
        } else if (level + 1 == path.size() && item->GetIsChoosable()) {
            return {&menu, i};
        }
    }
    return {};
}
} // namespace

void ScriptedPresenter::QueueMenuChoice(std::vector<std::string> itemTexts) {
    mMenuChoices.push_back(std::move(itemTexts));
}

void ScriptedPresenter::QueueMenuCancel() {
    // The empty path makes Resolve return an empty choice at once.
    mMenuChoices.emplace_back();
}

void ScriptedPresenter::QueueFileChoice(std::string path) {
    mFileChoices.push_back(std::move(path));
}

void ScriptedPresenter::QueueMessageBoxResult(EMsgBoxResult result) {
    mMessageResults.push_back(result);
}

void ScriptedPresenter::QueueReplaceAnswer(bool replace) {
    mReplaceAnswers.push_back(replace);
}

IPopupChoice ScriptedPresenter::ShowPopupMenu(IPopupMenu& menu, const IRECT&) {
    mLog.push_back("menu");
    mLastMenu.clear();
    // The menu is recorded before an answer is looked for, so LastMenu() is filled for cancelled
    // menus too.
    DumpMenu(menu, 0, mLastMenu);
    if (mMenuChoices.empty()) return {};
    const std::vector<std::string> path = std::move(mMenuChoices.front());
    mMenuChoices.pop_front();
    return Resolve(menu, path, 0);
}

void ScriptedPresenter::CreateTextEntry(const IText& style, const IRECT& windowRect,
                                        const std::string& initialText) {
    mLog.push_back("textentry " + initialText);
    mTextEntryOpen = true;
    mTextEntryText = initialText;
    mTextEntryRect = windowRect;
    mTextEntryStyle = style;
}

void ScriptedPresenter::RemoveTextEntry() {
    mLog.push_back("removetextentry");
    mTextEntryOpen = false;
}

std::string ScriptedPresenter::PromptForFile(EFileAction action, const std::string&,
                                             const std::string& startDir, const std::string& ext) {
    mLog.push_back(std::string("file ") + (action == EFileAction::Save ? "save " : "open ") + ext +
                   " " + startDir);
    while (!mFileChoices.empty()) {
        std::string path = std::move(mFileChoices.front());
        mFileChoices.pop_front();
        std::error_code error;
        // Going through u8string makes the path's bytes count as UTF-8 whatever the platform's
        // narrow encoding is. The error_code overload of exists reports failure without throwing,
        // and a failed check counts as not existing.
        const std::filesystem::path system(std::u8string(path.begin(), path.end()));
        if (action != EFileAction::Save || path.empty() || !std::filesystem::exists(system, error))
            return path;
        // Saving over an existing file is asked first, as the real prompt does.
        mLog.push_back("confirm " + path);
        const bool replace = !mReplaceAnswers.empty() && mReplaceAnswers.front();
        // One answer is used up per question, so a save that meets two existing files needs two
        // queued answers.
        if (!mReplaceAnswers.empty()) mReplaceAnswers.pop_front();
        if (replace) return path;
    }
    return {};
}

EMsgBoxResult ScriptedPresenter::ShowMessageBox(const std::string& text, const std::string& caption,
                                                EMsgBoxType) {
    mLog.push_back("message " + caption + ": " + text);
    if (mMessageResults.empty()) return EMsgBoxResult::OK;
    const EMsgBoxResult result = mMessageResults.front();
    mMessageResults.pop_front();
    return result;
}

bool ScriptedPresenter::OpenURL(const std::string& url) {
    mLog.push_back("url " + url);
    return true;
}

bool ScriptedPresenter::RevealPath(const std::string& path, bool select) {
    mLog.push_back("reveal " + path + (select ? " 1" : " 0"));
    return true;
}

void ScriptedPresenter::HideMouseCursor(bool hide, bool lock) {
    mLog.push_back(std::string("cursor hide=") + (hide ? "1" : "0") +
                   " lock=" + (lock ? "1" : "0"));
    mCursorHidden = hide;
}

bool ScriptedPresenter::RequestResize(const IResizeRequest& request) {
    mLog.push_back("resize " + std::to_string(request.windowWidth) + "x" +
                   std::to_string(request.windowHeight));
    return mResizeAccepted;
}

} // namespace iplug::igraphics
