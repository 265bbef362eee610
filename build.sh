#!/usr/bin/env bash
# Set-up, build and run in one place.
#   ./build.sh run    install what the build needs, build, run the built-in demo
#   ./build.sh test   install what the build needs, build, run every test
#   ./build.sh deps [extra]   only install the Debian and npm packages (extra: CI's too)
set -euo pipefail
cd "$(dirname "$0")"
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}

packages() { grep -hv '^\s*#' "$@" | xargs; }

install_deps() {
    local lists=(.ci/packages/build.txt)
    [ "${1:-}" = extra ] && lists+=(.ci/packages/ci.txt)
    local wanted missing=()
    wanted=$(packages "${lists[@]}")
    for p in $wanted; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# npm packages, each folder with its own locked manifest: the analyser's FFT
# sources (cmake/pffft). Debian's nodejs brings no npm of its own; a nodejs
# that does is left as it is.
install_npm_deps() {
    if ! command -v npm >/dev/null; then
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo=sudo
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends npm
    fi
    local dir=cmake/pffft
    local want have=""
    want=$(node -p "require('./$dir/package.json').dependencies['@echogarden/pffft-wasm']")
    [ -f "$dir/node_modules/@echogarden/pffft-wasm/package.json" ] &&
        have=$(node -p "require('./$dir/node_modules/@echogarden/pffft-wasm/package.json').version")
    [ "$have" = "$want" ] && return 0
    (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund)
}

# The window tests drive a pointer and a keyboard, so they get an X server of
# their own rather than the desktop's: a private Xvfb on a display number it
# picks itself (free even with other builds running), no TCP, stopped when
# this script ends. ORVAT_TEST_DISPLAY, when set, names a display to use
# instead.
start_test_display() {
    [ -n "${ORVAT_TEST_DISPLAY:-}" ] && return 0
    local numberFile="$BUILD_DIR/xvfb.display"
    rm -f "$numberFile"
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$numberFile" >"$BUILD_DIR/xvfb.log" 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do
        [ -s "$numberFile" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$numberFile" ]; then
        echo "Xvfb did not start:" >&2
        cat "$BUILD_DIR/xvfb.log" >&2
        exit 1
    fi
    ORVAT_TEST_DISPLAY=":$(tr -d '[:space:]' <"$numberFile")"
    export ORVAT_TEST_DISPLAY
}

configure_and_build() {
    cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$BUILD_DIR" -j "$JOBS"
}

case "${1:-run}" in
deps) install_deps "${2:-}"; install_npm_deps ;;
run)
    install_deps
    install_npm_deps
    configure_and_build
    "$BUILD_DIR"/tools/orvat-render
    ;;
test)
    shift || true
    install_deps
    install_npm_deps
    configure_and_build "$@"
    start_test_display
    # The window tests share the display and take turns (a resource lock);
    # the rest run in parallel beside them.
    # A test that hangs fails after ten minutes instead of holding the run.
    ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 600 -j "$JOBS"
    ;;
*) echo "usage: $0 [run|test|deps [extra]]" >&2; exit 2 ;;
esac
