# Real-host test of Orvat: Debian's Ardour 7 scans, runs, automates, saves and
# reloads the plug-in, headless on its dummy audio backend.
set -euo pipefail
build=build-ci
if [ ! -f "$build/CMakeCache.txt" ]; then
    build=build-ardour
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVAT_BUILD_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)" --target orvat_vst3
bundle="$build/plugin/Orvat.vst3"
[ -d "$bundle" ] || { echo "41-ardour-orvat: the bundle $bundle was not built" >&2; exit 1; }
timeout 900 tests/plugin/ardour/run-ardour-orvat.sh "$bundle"
