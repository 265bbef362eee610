#pragma once
// Keys from the two places they come from: X key events on our own windows, and
// the host's IPlugView::onKeyDown (the format's virtual key codes and
// modifier bits).

#include "platform/vst3/abi/Types.h"
#include "platform/window/LineEdit.h"

union _XEvent;

namespace platform::window {

// A KeyPress event (Latin-1 and Unicode keysyms become characters).
KeyInput TranslateKeyEvent(const _XEvent& event);
KeyInput TranslateHostKey(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers);

} // namespace platform::window
