#pragma once
// Helpers of the editor's commands (the four drop-downs' actions live in
// EditorCommands.cpp as members of VuskGUI): showing a folder in the file
// browser and finding the manual that travels with the module.
//
// [ui thread] only.

#include "platform/graphics/IGraphics.h"

#include <string>

// Shows a folder in the system's file browser, creating it first when it does
// not exist yet (it is opened to put files in). One trailing "/" is dropped
// and the separators are written as the system shows them ("\" on Windows).
// When the folder cannot be made or the file browser cannot start, a message
// box gives the folder's path. True when the browser was started.
bool RevealFolder(iplug::igraphics::IGraphics& graphics, std::string path);

// The manual page in the bundle of the loaded module:
// <bundle>/Contents/Resources/manual.html; empty when the module's path is unknown.
std::string ManualPath();
// A "file://" address for a local path: separators as "/", every byte outside
// the unreserved characters percent-encoded (a Linux name's backslash too).
std::string FileAddress(const std::string& path);
