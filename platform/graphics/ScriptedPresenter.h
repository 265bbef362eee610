#pragma once
// A presenter without a screen: it answers menus, dialogs and prompts from queues
// that a test fills, and keeps a log of every request. Unscripted requests are
// cancelled (menus, files) or answered OK (message boxes).

#include "platform/graphics/IGraphicsPresenter.h"

#include <deque>
#include <string>
#include <vector>

namespace iplug::igraphics {

class ScriptedPresenter : public IGraphicsPresenter {
public:
    // The next menu picks the item reached by these texts, one per level
    // ({"Theme", "Dark"}); a path that matches no choosable item cancels.
    void QueueMenuChoice(std::vector<std::string> itemTexts);
    void QueueMenuCancel();
    // The next file prompt returns this path ("" cancels).
    void QueueFileChoice(std::string path);
    void QueueMessageBoxResult(EMsgBoxResult result);
    // The answer to the next "replace the existing file?" question of a save
    // prompt (unscripted: no). No goes back to the name: the next queued file
    // choice is taken, and without one the prompt is cancelled.
    void QueueReplaceAnswer(bool replace);
    // Whether the host agrees to the size requests that follow (unscripted: yes).
    void SetResizeAnswer(bool accept) { mResizeAccepted = accept; }

    // One line per request: "menu", "textentry <initial>", "removetextentry",
    // "file save <ext> <dir>", "confirm <path>" (a save choice that exists),
    // "message <caption>: <text>", "url <url>",
    // "reveal <path> <0|1>", "cursor hide=<0|1> lock=<0|1>", "resize <w>x<h>".
    const std::vector<std::string>& Log() const { return mLog; }
    void ClearLog() { mLog.clear(); }

    // The last menu shown, one line per item: submenus indented by two blanks
    // per level, a separator as "----", a submenu's title followed by "/".
    const std::vector<std::string>& LastMenu() const { return mLastMenu; }

    bool IsTextEntryOpen() const { return mTextEntryOpen; }
    const std::string& TextEntryInitialText() const { return mTextEntryText; }
    const IRECT& TextEntryRect() const { return mTextEntryRect; }
    const IText& TextEntryStyle() const { return mTextEntryStyle; }
    bool IsCursorHidden() const { return mCursorHidden; }

    IPopupChoice ShowPopupMenu(IPopupMenu& menu, const IRECT& windowRect) override;
    void CreateTextEntry(const IText& style, const IRECT& windowRect,
                         const std::string& initialText) override;
    void RemoveTextEntry() override;
    std::string PromptForFile(EFileAction action, const std::string& fileName,
                              const std::string& startDir, const std::string& ext) override;
    EMsgBoxResult ShowMessageBox(const std::string& text, const std::string& caption,
                                 EMsgBoxType type) override;
    bool OpenURL(const std::string& url) override;
    bool RevealPath(const std::string& path, bool select) override;
    void HideMouseCursor(bool hide, bool lock) override;
    bool RequestResize(const IResizeRequest& request) override;

private:
    std::deque<std::vector<std::string>> mMenuChoices; // empty vector = cancel
    std::deque<std::string> mFileChoices;
    std::deque<EMsgBoxResult> mMessageResults;
    std::deque<bool> mReplaceAnswers;
    std::vector<std::string> mLog;
    std::vector<std::string> mLastMenu;
    bool mTextEntryOpen = false;
    std::string mTextEntryText;
    IRECT mTextEntryRect;
    IText mTextEntryStyle;
    bool mCursorHidden = false;
    bool mResizeAccepted = true;
};

} // namespace iplug::igraphics
