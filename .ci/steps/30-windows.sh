# Everything that builds for Windows, with its tests, cross-built for 64-bit Windows and run under wine.
set -euo pipefail
export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$PWD/build-mingw/wineprefix}
cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
      -DCMAKE_BUILD_TYPE=Release -DORVAT_WERROR=ON
cmake --build build-mingw -j "$(nproc)"
mkdir -p "$WINEPREFIX"
# The window tests make real windows: wine's X driver gets a virtual X server
# of its own, on a display number the server picks itself.
numberFile=build-mingw/xvfb.display
rm -f "$numberFile"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$numberFile" >build-mingw/xvfb.log 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [ -s "$numberFile" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
[ -s "$numberFile" ] || { echo "Xvfb did not start" >&2; cat build-mingw/xvfb.log >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$numberFile")"
wineboot -i >/dev/null 2>&1 || true
# Now and then a wine process started in parallel with others dies before
# main; such a test is run again, while a test that really fails fails all
# three times.
ctest --test-dir build-mingw --output-on-failure -j 4 --repeat until-pass:3
# The Windows build's drawing equals the Linux tiny-skia engine's, byte for
# byte: the editor's first frame with the demo phrase, the toolkit's contact
# sheet and the graphics layer's reference scene, at 100 % and 200 %.
if [ ! -f build-skia/CMakeCache.txt ]; then
    cmake -S . -B build-skia -DCMAKE_BUILD_TYPE=Release -DORVAT_WERROR=ON -DORVAT_GRAPHICS=skia \
          -DORVAT_BUILD_BENCH=OFF
fi
cmake --build build-skia -j "$(nproc)" --target orvat_engine_scenes orvat_engine_compare_tests
scenes=build-mingw/engine-scenes
rm -rf "$scenes" && mkdir -p "$scenes/linux" "$scenes/windows"
build-skia/tests/ui/editor/engines/orvat_engine_scenes "$scenes/linux"
wine build-mingw/tests/ui/editor/engines/orvat_engine_scenes.exe "$scenes/windows"
ORVAT_ENGINE_EXACT=1 ORVAT_ENGINE_SCENES_A="$scenes/linux" ORVAT_ENGINE_SCENES_B="$scenes/windows" \
    build-skia/tests/ui/editor/engines/orvat_engine_compare_tests
