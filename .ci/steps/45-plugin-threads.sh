# The plug-in across threads under ThreadSanitizer, in a build of its own:
# the driver and parameter-event tests of the plug-in object, and the plug-in
# with its editor open offscreen (frames, pages, designs and map drags on the
# user-interface thread, audio with host automation on another, host calls
# on a third). Only the two test executables are built.
set -euo pipefail
build=build-tsan
tsan=-fsanitize=thread
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVAT_BUILD_BENCH=OFF -DORVAT_WERROR=ON \
      -DCMAKE_C_FLAGS="$tsan" -DCMAKE_CXX_FLAGS="$tsan" -DCMAKE_EXE_LINKER_FLAGS="$tsan" \
      -DCMAKE_SHARED_LINKER_FLAGS="$tsan" -DCMAKE_MODULE_LINKER_FLAGS="$tsan"
cmake --build "$build" -j "$(nproc)" --target orvat_plugin_shell_tests orvat_ui_editor_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
"$build"/tests/plugin/orvat_plugin_shell_tests --gtest_filter='ParamEvents.*:Driver.*'
"$build"/tests/ui/editor/orvat_ui_editor_tests --gtest_filter='EditorThreads.*'
