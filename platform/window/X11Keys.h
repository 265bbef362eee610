#pragma once
// Keys from X key events on our own windows; the host's IPlugView::onKeyDown
// goes through the shared table (HostKeys.h).

#include "platform/window/HostKeys.h"
#include "platform/window/LineEdit.h"

union _XEvent;

namespace platform::window {

// A KeyPress event (Latin-1 and Unicode keysyms become characters).
KeyInput TranslateKeyEvent(const _XEvent& event);

} // namespace platform::window
