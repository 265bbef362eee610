# Real-host test: Debian's Ardour 7 scans, runs, automates, saves and reloads the
# test plug-in, headless on its dummy audio backend.
set -euo pipefail
source .ci/lib/ardour-build.sh
ardour_build orvat_testplugin tests/testplugin/OrvatTestGain.vst3
timeout 600 tests/testplugin/ardour/run-ardour-test.sh "$bundle"
