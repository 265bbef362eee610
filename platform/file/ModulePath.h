#pragma once
// Where the code that is running was loaded from: the plug-in module inside
// its bundle when linked into one, the program otherwise. Files that travel
// with the module (its manual, say) are found from here.

#include <string>

namespace platform {

// [any thread] The UTF-8 path of the module (shared object, DLL or program)
// that holds this function; empty when the system does not say.
std::string ThisModuleFile();

} // namespace platform
