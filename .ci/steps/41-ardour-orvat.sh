# Real-host test of Orvat: Debian's Ardour 7 scans, runs, automates, saves and
# reloads the plug-in, headless on its dummy audio backend.
set -euo pipefail
source .ci/lib/ardour-build.sh
ardour_build orvat_vst3 plugin/Orvat.vst3
timeout 900 tests/plugin/ardour/run-ardour-orvat.sh "$bundle"
