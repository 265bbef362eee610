#pragma once
// The user-settings file: a map from text to text stored as alternating key
// and value lines, each ending in a line feed, in key order. Empty lines are
// dropped on reading, so keys and values must be non-empty and hold no line feed.

#include <map>
#include <string>

using SettingsMap = std::map<std::string, std::string>;

// Merges the file's entries into `map` (entries it does not name stay); true
// in every case, also for a missing or empty file. An unpaired last line is ignored.
bool LoadKeyValueFile(const char* path, SettingsMap& map);
// Replaces the file with the whole map (missing folders created); false when
// the write failed. An entry that could not be read back as it stands (an
// empty key or value, or one holding a line feed) is left out, so that it
// cannot shift the pairing of every entry after it.
bool SaveKeyValueFile(const char* path, const SettingsMap& map);

// Whether a setting may be stored: key and value non-empty and free of line
// feeds and carriage returns (a carriage return would survive the file but
// not an editor that saves it with its own line ends).
bool IsStorableSetting(const std::string& key, const std::string& value);
