/*
 * Holds the text as UTF-8 bytes and edits it through one selection, the range between mAnchor and
 * mCaret. Typing and deleting both end in Insert, which replaces that range and collapses it to a
 * caret. HandleKey changes the text or the selection itself and leaves confirming, cancelling and
 * clipboard work to the caller through its Result. The offsets are kept on character boundaries,
 * so that an edit does not split a multi-byte character.
 */
#include "platform/window/LineEdit.h"

#include <algorithm>

namespace platform::window {

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx; a byte of another form starts a character.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
} // namespace

// The lead byte tells the length and each further byte carries six bits: U+20AC becomes E2 82 AC.
std::string EncodeUtf8(char32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        if (ch >= 0xD800 && ch <= 0xDFFF) return out;
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x110000) {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

LineEdit::LineEdit(std::string text) : mText(std::move(text)) {
    SelectAll();
}

std::string LineEdit::SelectedText() const {
    return mText.substr(static_cast<size_t>(SelectionStart()),
                        static_cast<size_t>(SelectionEnd() - SelectionStart()));
}

// Steps back over continuation bytes to the lead byte: in "aé" (3 bytes) offset 3 gives 1.
int LineEdit::PrevBoundary(int pos) const {
    if (pos <= 0) return 0;
    --pos;
    while (pos > 0 && IsContinuation(static_cast<unsigned char>(mText[pos]))) --pos;
    return pos;
}

int LineEdit::NextBoundary(int pos) const {
    const int n = static_cast<int>(mText.size());
    if (pos >= n) return n;
    ++pos;
    while (pos < n && IsContinuation(static_cast<unsigned char>(mText[pos]))) ++pos;
    return pos;
}

void LineEdit::SelectAll() {
    mAnchor = 0;
    mCaret = static_cast<int>(mText.size());
}

void LineEdit::SetCaret(int offset, bool extend) {
    offset = std::clamp(offset, 0, static_cast<int>(mText.size()));
    // The end of the text is a boundary already and has no byte to test.
    while (offset > 0 && offset < static_cast<int>(mText.size()) &&
           IsContinuation(static_cast<unsigned char>(mText[offset])))
        --offset;
    mCaret = offset;
    if (!extend) mAnchor = offset;
}

void LineEdit::Insert(const std::string& utf8) {
    std::string clean;
    // Bytes of 0x80 and up pass, since they belong to multi-byte characters.
    for (unsigned char c : utf8)
        if (c >= 0x20 && c != 0x7F) clean += static_cast<char>(c);
    const int start = SelectionStart();
    mText.replace(static_cast<size_t>(start), static_cast<size_t>(SelectionEnd() - start), clean);
    mCaret = mAnchor = start + static_cast<int>(clean.size());
}

LineEdit::Result LineEdit::HandleKey(const KeyInput& key) {
    using Key = KeyInput::Key;
    const int n = static_cast<int>(mText.size());
    switch (key.key) {
    case Key::Enter:
        return Result::Confirm;
    case Key::Escape:
        return Result::Cancel;
    case Key::Char:
        // With Ctrl held nothing is typed: each case returns before the insertion below.
        if (key.ctrl) {
            switch (key.ch | 0x20) { // either letter case
            case 'a':
                SelectAll();
                return Result::None;
            case 'c':
                return HasSelection() ? Result::Copy : Result::None;
            case 'v':
                return Result::Paste;
            default:
                return Result::None;
            }
        }
        if (key.ch < 0x20 || key.ch == 0x7F) return Result::None;
        Insert(EncodeUtf8(key.ch));
        return Result::Changed;
    case Key::Backspace:
    case Key::Delete:
        if (!HasSelection()) {
            // The neighbouring character is selected first, so that Insert("") below deletes it.
            // At the start (Backspace) or end (Delete) of the text the anchor lands on the caret
            // and nothing changes.
            if (key.key == Key::Backspace)
                mAnchor = PrevBoundary(mCaret);
            else
                mAnchor = NextBoundary(mCaret);
            if (mAnchor == mCaret) return Result::None;
        }
        Insert("");
        return Result::Changed;
    case Key::Left:
        // Without Shift a selection collapses to its edge instead of moving by a character: with
        // bytes 2 to 5 selected, Left goes to 2 and Right to 5.
        if (HasSelection() && !key.shift)
            SetCaret(SelectionStart(), false);
        else
            SetCaret(PrevBoundary(mCaret), key.shift);
        return Result::None;
    case Key::Right:
        if (HasSelection() && !key.shift)
            SetCaret(SelectionEnd(), false);
        else
            SetCaret(NextBoundary(mCaret), key.shift);
        return Result::None;
    case Key::Home:
    case Key::Up:
        SetCaret(0, key.shift);
        return Result::None;
    case Key::End:
    case Key::Down:
        SetCaret(n, key.shift);
        return Result::None;
    default:
        return Result::None;
    }
}

} // namespace platform::window
