/*
 * Drives a one-line text field and the choice of a save file without opening a window. KeyInput
 * values go into LineEdit, and its text, selection and result are compared. The file-name tests
 * pass typed text to SaveFileName, then run ChooseSaveFile with two callbacks in place of dialogs,
 * one for the user's typing and one for the answer to "Replace?".
 */
#include "platform/window/LineEdit.h"
#include "platform/window/SaveFileName.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <vector>

using platform::window::KeyInput;
using platform::window::LineEdit;
using K = KeyInput::Key;

namespace {

KeyInput Ch(char32_t c, bool ctrl = false) {
    KeyInput k;
    k.key = K::Char;
    k.ch = c;
    k.ctrl = ctrl;
    return k;
}
KeyInput Press(K key, bool shift = false) {
    KeyInput k;
    k.key = key;
    k.shift = shift;
    return k;
}

// A field starts with its whole text selected, so most cases press Home or End first to drop the
// selection. An empty `selected` means that nothing is selected at the end.
struct Case {
    const char* name;
    std::string start;
    std::vector<KeyInput> keys;
    std::string text;
    std::string selected;
};

TEST(LineEdit, KeysEditTheTextAsAFieldShould) {
    const std::vector<Case> cases = {
        {"typing replaces the initial selection", "12.5", {Ch('4'), Ch('4'), Ch('0')}, "440", ""},
        {"backspace after moving to the end",
         "abc",
         {Press(K::End), Press(K::Backspace)},
         "ab",
         ""},
        {"delete at the start", "abc", {Press(K::Home), Press(K::Delete)}, "bc", ""},
        {"left collapses the selection to its start", "abc", {Press(K::Left), Ch('x')}, "xabc", ""},
        {"shift+left selects one character",
         "abc",
         {Press(K::End), Press(K::Left, true)},
         "abc",
         "c"},
        {"a multi-byte character goes as one",
         "a\xC3\xA9",
         {Press(K::End), Press(K::Backspace)},
         "a",
         ""},
        {"control characters are never typed", "", {Ch(0x07), Ch(0x7F)}, "", ""},
        {"non-ASCII characters are typed as UTF-8", "", {Ch(0x20AC)}, "\xE2\x82\xAC", ""},
        {"ctrl+a selects all", "abc", {Press(K::End), Ch('a', true)}, "abc", "abc"},
        {"backspace at the start does nothing",
         "abc",
         {Press(K::Home), Press(K::Backspace)},
         "abc",
         ""},
    };
    for (const Case& c : cases) {
        LineEdit e(c.start);
        for (const KeyInput& k : c.keys) e.HandleKey(k);
        EXPECT_EQ(e.Text(), c.text) << c.name;
        EXPECT_EQ(e.SelectedText(), c.selected) << c.name;
    }
}

TEST(LineEdit, EnterConfirmsEscapeCancelsAndCtrlCAsksToCopy) {
    LineEdit e("1 kHz");
    EXPECT_EQ(e.HandleKey(Ch('c', true)), LineEdit::Result::Copy);
    // Copy is a request to the caller: the field hands out the selection and keeps both it and the
    // text.
    EXPECT_EQ(e.SelectedText(), "1 kHz");
    EXPECT_EQ(e.HandleKey(Press(K::Enter)), LineEdit::Result::Confirm);
    // Confirm does not close the field for further keys; what ends the editing is up to the
    // caller.
    EXPECT_EQ(e.HandleKey(Press(K::Escape)), LineEdit::Result::Cancel);
    EXPECT_EQ(e.Text(), "1 kHz");
}

TEST(LineEdit, PastedTextLosesLineBreaksAndTheCaretStaysOnCharacterBoundaries) {
    LineEdit e("");
    e.Insert("a\nb\r\tc");
    // Line breaks and the tab vanish without a space in their place.
    EXPECT_EQ(e.Text(), "abc");
    LineEdit u("\xC3\xA9t\xC3\xA9");
    u.SetCaret(1, false); // inside the first character
    // The text is five bytes, with the first character in bytes 0 and 1. Position 1 would split
    // it, so the caret moves back to 0.
    EXPECT_EQ(u.Caret(), 0);
}

} // namespace

#include "platform/window/X11Presenter.h"

namespace {

TEST(SavePrompt, TypedNamesStayInTheFolderAndGetTheExtension) {
    struct Case {
        const char* typed;
        const char* name;
        // Tells apart the two ways to get an empty name: blank input is no error and gives no
        // message, while a refused name explains itself in `problem`.
        bool refused;
    } cases[] = {
        {"Warm", "Warm.orvat", false},
        {"  Warm  ", "Warm.orvat", false},
        {"Warm.ORVAT", "Warm.ORVAT", false},
        {"Warm.amp", "Warm.amp.orvat", false},
        {"", "", false},
        {"   ", "", false},
        {"../Warm", "", true},
        {"a\\b", "", true},
        {"..", "", true},
        {".", "", true},
        {".hidden", "", true},
        {"a/b", "", true},
        {"\xc3\x9c"
         "berdrive",
         "\xc3\x9c"
         "berdrive.orvat",
         false},
#ifdef _WIN32
        // A colon would write a hidden stream of the file "Warm", not a preset.
        {"Warm:x", "", true},
        {"Warm?", "", true},
        {"a*b", "", true},
        {"<Warm>", "", true},
        {"say \"Warm\"", "", true},
        {"a|b", "", true},
#endif
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message from one name cannot count against the next.
        std::string problem;
        EXPECT_EQ(platform::window::SaveFileName(c.typed, "orvat", problem), c.name) << c.typed;
        EXPECT_EQ(!problem.empty(), c.refused) << c.typed;
    }
}

TEST(SavePrompt, AsksAgainWithTheProblemAndReplacesOnlyWhenTold) {
    TempDir tmp;
    // The temporary stream closes at the end of the statement, so the file exists on disk before
    // the prompt looks for it.
    std::ofstream(tmp.path() / "Warm.orvat") << "old";
    // Forward slashes on every platform, to match the path compared below.
    const std::string dir = tmp.path().generic_string();
    // What the user types at each prompt, and the answers to "Replace?".
    std::deque<std::string> typed = {".hidden", "Warm", "Warm"};
    // The first "Warm" meets the existing file and is declined, which brings a third prompt; the
    // second is accepted.
    std::deque<bool> replace = {false, true};
    std::vector<std::string> shown, fields;
    const std::string chosen = platform::window::ChooseSaveFile(
        dir, "orvat", "Start", "Save in here",
        [&](const std::string& text, std::string& field) {
            shown.push_back(text);
            // Recorded before it is overwritten, because the field arrives with the suggested text
            // and leaves with what was typed.
            fields.push_back(field);
            field = typed.front();
            typed.pop_front();
            return true;
        },
        [&](const std::string& name) {
            EXPECT_EQ(name, "Warm.orvat");
            const bool yes = replace.front();
            replace.pop_front();
            return yes;
        });
    EXPECT_EQ(chosen, dir + "/Warm.orvat");
    // The message about the dot shows once. After a declined replacement the plain text is back,
    // with no problem to report.
    EXPECT_EQ(shown, (std::vector<std::string>{"Save in here",
                                               "Save in here\nA file name cannot begin with \".\".",
                                               "Save in here"}));
    // Each prompt offers the previous entry again, even a refused one, so the user can correct it.
    EXPECT_EQ(fields, (std::vector<std::string>{"Start", ".hidden", "Warm"}));
    // With both queues used up, there were three prompts and two questions and no fewer.
    EXPECT_TRUE(typed.empty());
    EXPECT_TRUE(replace.empty());

    // Cancelled, or an empty name: nothing is chosen.
    for (bool confirm : {false, true}) {
        // The field holds two spaces in both rounds: the first is cancelled, the second is
        // confirmed but trims to an empty name.
        EXPECT_EQ(platform::window::ChooseSaveFile(
                      dir, "orvat", "", "w",
                      [&](const std::string&, std::string& field) {
                          field = "  ";
                          return confirm;
                      },
                      [](const std::string&) { return true; }),
                  "");
    }
}

} // namespace
