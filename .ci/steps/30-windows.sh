# Everything that builds for Windows, with its tests, cross-built for 64-bit Windows and run under wine.
set -euo pipefail
export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$PWD/build-mingw/wineprefix}
cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
      -DCMAKE_BUILD_TYPE=Release -DORVAT_WERROR=ON
cmake --build build-mingw -j "$(nproc)"
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || true
# Now and then a wine process started in parallel with others dies before
# main; such a test is run again, while a test that really fails fails all
# three times.
ctest --test-dir build-mingw --output-on-failure -j 4 --repeat until-pass:3
