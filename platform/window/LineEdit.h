#pragma once
// The editing model of a single-line text field: UTF-8 text, a caret and a
// selection anchor (byte offsets on character boundaries), and what each key
// does. The text entry and the save prompt draw it; it knows nothing of
// windows, so it is tested on its own.

#include <string>

namespace platform::window {

// A key, already translated from the window system or the host's key call.
struct KeyInput {
    enum class Key {
        Char, // ch holds the character
        Backspace,
        Delete,
        Left,
        Right,
        Home,
        End,
        Up,
        Down,
        PageUp,
        PageDown,
        Enter,
        Escape,
        Tab,
        Other
    };
    Key key = Key::Other;
    char32_t ch = 0;
    bool shift = false;
    bool ctrl = false;
};

class LineEdit {
public:
    enum class Result { None, Changed, Confirm, Cancel, Copy, Paste };

    // The whole text starts selected, so typing replaces it.
    explicit LineEdit(std::string text = "");

    const std::string& Text() const { return mText; }
    int Caret() const { return mCaret; }
    int Anchor() const { return mAnchor; }
    bool HasSelection() const { return mCaret != mAnchor; }
    int SelectionStart() const { return mCaret < mAnchor ? mCaret : mAnchor; }
    int SelectionEnd() const { return mCaret < mAnchor ? mAnchor : mCaret; }
    std::string SelectedText() const;

    // Enter confirms, Escape cancels, Ctrl+C asks for the selection to be copied,
    // Ctrl+V for the clipboard to be pasted (with Insert). Control characters
    // are never inserted.
    Result HandleKey(const KeyInput& key);
    // Replaces the selection with text (its line breaks and control characters
    // dropped).
    void Insert(const std::string& utf8);
    void SelectAll();
    // Caret to a byte offset (moved back to a character boundary); with extend
    // the anchor stays, so the selection grows.
    void SetCaret(int offset, bool extend);

private:
    int PrevBoundary(int pos) const;
    int NextBoundary(int pos) const;

    std::string mText;
    int mCaret = 0;
    int mAnchor = 0;
};

// UTF-8 of one code point (nothing for surrogates or values beyond Unicode).
std::string EncodeUtf8(char32_t ch);

} // namespace platform::window
