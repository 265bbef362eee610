# The plug-in's parameter events from two threads under ThreadSanitizer: the
# driver and event tests of the plug-in object in a build of their own.
set -euo pipefail
build=build-tsan
tsan=-fsanitize=thread
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVAT_BUILD_BENCH=OFF -DORVAT_WERROR=ON \
      -DCMAKE_C_FLAGS="$tsan" -DCMAKE_CXX_FLAGS="$tsan" -DCMAKE_EXE_LINKER_FLAGS="$tsan" \
      -DCMAKE_SHARED_LINKER_FLAGS="$tsan" -DCMAKE_MODULE_LINKER_FLAGS="$tsan"
cmake --build "$build" -j "$(nproc)" --target orvat_plugin_shell_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    "$build"/tests/plugin/orvat_plugin_shell_tests --gtest_filter='ParamEvents.*:Driver.*'
