#pragma once
// The hover-help texts: help key -> text, read from the embedded
// "helpStrings.txt" ("key|text" lines). Keys compare exactly, case and blanks
// included. The map is filled once while the module loads and only read
// afterwards, on the user-interface thread; a key without an entry has no
// text.

#include <map>
#include <string>

extern std::map<std::string, std::string> gHelpTexts;

// Fills gHelpTexts from the embedded help text: each line's text under its
// key (a later line with the same key replaces the text; a line without "|"
// is skipped). Returns the number of lines.
int BuildHelpTextMap();
