# The editor window under a virtual X server (Xvfb): the window tests, built
# with AddressSanitizer and LeakSanitizer, one at a time (they share the
# pointer and the keyboard).
set -euo pipefail
cmake -S . -B build-window-ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVAT_SANITIZE=ON -DORVAT_WERROR=ON -DORVAT_BUILD_BENCH=OFF
cmake --build build-window-ci -j "$(nproc)" --target orvat_platform_window_tests orvat_window_shared_tests orvat_editor_window_tests

# A display number nobody uses.
n=91
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >"build-window-ci/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
done
[ -e "/tmp/.X11-unix/X$n" ] || { echo "Xvfb did not start" >&2; cat build-window-ci/xvfb.log >&2; exit 1; }

for dir in tests/platform/window tests/ui/editor/window; do
    ORVAT_TEST_DISPLAY=":$n" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "build-window-ci/$dir" --output-on-failure -j 1
done
