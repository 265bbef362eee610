# shellcheck shell=bash
# Sourced by the real-host steps: builds one target of a Release tree and sets
# bundle to the VST3 bundle it makes, failing the step when it is missing.
# The tree is ORVAT_ARDOUR_BUILD when set, else the release step's build-ci
# when it exists, else a build-ardour of their own; a tree that is not
# configured yet is configured first.
ardour_build() { # ardour_build <target> <bundle path in the build tree>
    local build
    build=${ORVAT_ARDOUR_BUILD:-build-ci}
    if [ -z "${ORVAT_ARDOUR_BUILD:-}" ] && [ ! -f "$build/CMakeCache.txt" ]; then
        build="build-ardour"
    fi
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVAT_BUILD_BENCH=OFF
    fi
    cmake --build "$build" -j "$(nproc)" --target "$1"
    bundle="$build/$2"
    [ -d "$bundle" ] || { echo "$(basename "$0" .sh): the bundle $bundle was not built" >&2; exit 1; }
}
