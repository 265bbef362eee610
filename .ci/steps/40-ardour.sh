# Real-host test: Debian's Ardour 7 scans, runs, automates, saves and reloads the
# test plug-in, headless on its dummy audio backend.
set -euo pipefail
build=build-ci
if [ ! -f "$build/CMakeCache.txt" ]; then
    build=build-ardour
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVAT_BUILD_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)" --target orvat_testplugin
bundle="$build/tests/testplugin/OrvatTestGain.vst3"
[ -d "$bundle" ] || { echo "40-ardour: the test plug-in's bundle $bundle was not built" >&2; exit 1; }
timeout 600 tests/testplugin/ardour/run-ardour-test.sh "$bundle"
