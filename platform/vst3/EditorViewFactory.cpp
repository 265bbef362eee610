#include "platform/vst3/EditorViewFactory.h"

#include <atomic>

namespace vst3 {

namespace {
// Constant-initialised, so a registration made while the module's other
// statics are being constructed always finds it ready.
constinit std::atomic<EditorViewFactory> gFactory{nullptr};
} // namespace

void SetEditorViewFactory(EditorViewFactory factory) {
    gFactory.store(factory, std::memory_order_release);
}

EditorViewFactory GetEditorViewFactory() {
    return gFactory.load(std::memory_order_acquire);
}

} // namespace vst3
