#pragma once
// Hands an address or a path to the desktop (xdg-open): the browser for a web
// address, the file manager for a folder. The target goes to the program as one
// argument; no shell ever sees it. The launched program is detached (it is
// neither waited for nor left as a zombie) and inherits none of the host's open
// files beyond the standard three.
//
// [any thread]

#include <string>
#include <vector>

namespace platform::window {

// The program and its arguments for opening target ("xdg-open", target).
std::vector<std::string> OpenCommand(const std::string& target);
// The folder to show for a path: the path itself, or with select the folder
// that holds it. Backslashes count as separators, as everywhere in our paths;
// one trailing separator is dropped.
std::string RevealTarget(const std::string& path, bool select);
// Starts argv[0] (searched on PATH) with argv; false when it could not start.
bool LaunchDetached(const std::vector<std::string>& argv);

} // namespace platform::window
