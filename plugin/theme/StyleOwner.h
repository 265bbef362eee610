#pragma once
// The theme store: the colours, numbers and variables of a parsed theme text.
// It is a base of the plug-in, so a theme outlives the editors that show it;
// widgets reach it through their graphics context's editor delegate.
//
// Theme text: lines of "key: value"; "#" starts a comment line. Keys are
// "color_<key>" (a colour notation, ThemeText.h), "value_<key>" (a number) or
// "var_<name>" (a text that later values may name in place of their own).
// Lookups are by the key without its "color_" / "value_" prefix; variables
// keep their "var_" prefix.
//
// [ui thread] only: parsing and lookups happen in the editor and its widgets.

#include "plugin/theme/ThemeText.h"

#include <map>
#include <string>

class StyleOwner {
public:
    // Parses `length` bytes of theme text (a zero byte ends it early). With
    // clearFirst the colours and numbers are emptied first, never the
    // variables. Entries are added or overwritten; nothing else is removed.
    void ParseTheme(const char* text, int length, bool clearFirst);
    // ParseTheme over the whole string.
    void LoadTheme(std::string text, bool clearFirst);

    // The stored colour, or opaque grey (255, 150, 150, 150). Never inserts.
    IColor GetColor(std::string key) const;
    IColor GetColorOr(std::string key, const IColor& fallback) const;
    // The stored number, or 0 / the fallback. Never inserts.
    float GetValue(std::string key) const;
    float GetValueOr(std::string key, float fallback) const;

    // R, G, B of every colour become 255 minus each; alpha stays.
    void InvertColors();
    // Every colour, in key order, from four successive Rand() draws: B, G and
    // R modulo 255, then alpha 128 + modulo 127.
    void RandomizeColors();

    const std::map<std::string, IColor>& Colors() const { return mColors; }
    const std::map<std::string, float>& Values() const { return mValues; }
    const std::map<std::string, std::string>& Variables() const { return mVariables; }

private:
    void ParseLine(const char* line, int length);

    std::map<std::string, IColor> mColors;
    std::map<std::string, float> mValues;
    std::map<std::string, std::string> mVariables;
};
