# The graphics layer on its second raster engine (tiny-skia) on Linux: the
# drawing tests of the graphics layer, the toolkit, the analyser and the
# editor, on the engine that the Windows build draws with.
set -euo pipefail
cmake -S . -B build-skia -DCMAKE_BUILD_TYPE=Release -DORVAT_WERROR=ON -DORVAT_GRAPHICS=skia \
      -DORVAT_BUILD_BENCH=OFF
cmake --build build-skia -j "$(nproc)"
for dir in tests/platform/graphics tests/ui; do
    ctest --test-dir "build-skia/$dir" --output-on-failure -j "$(nproc)"
done
