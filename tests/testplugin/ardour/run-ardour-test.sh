#!/usr/bin/env bash
# Real-host test: Ardour 7 scans the test plug-in's bundle, runs it headless in
# a session on the dummy audio backend, sets its parameters from the host,
# exports audio, saves, reloads and exports again. Usage:
#   run-ardour-test.sh <path to OrvatTestGain.vst3>
# Needs Debian's ardour and sox. Prints a closing "N passed, N failed" line.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bundle=${1:?usage: $0 <OrvatTestGain.vst3>}
bundle=$(cd "$bundle" && pwd)
# shellcheck source=tests/support/ardour/ardour-session.sh
source "$here/../../support/ardour/ardour-session.sh"

ardour_find_tools
ardour_make_work
# Gain -12 dB (linear parameter) and Level 0.5 (power-curve parameter).
export ORVAT_T_PLUGIN=OrvatTestGain ORVAT_T_SET="0=-12.0 1=0.5"

# 1. The scan.
ardour_scan "$bundle" "the scanner found the plug-in"
# 2. A recorded take whose file is replaced by the test signal.
ardour_record_test_signal
# 3. The reference level, the plug-in at its defaults; 4. the plug-in on the
#    track, parameters set from the host, export, save; 5. reload and export.
ardour_reference_process_reload
# Gain -12 dB and Level 0.5 (-6.02 dB) together: -18.02 dB against the reference.
expected=$(awk -v d="$reference_db" 'BEGIN { print d - 18.02 }')
check "audio passes through the plug-in" \
    awk -v d="$reference_db" 'BEGIN { exit !(d != "nan" && d > -20 && d < 0) }'
check "host-set parameters change the audio by -18.02 dB" near "$set_db" "$expected" 0.05
check "the state survives save and reload" near "$reloaded_db" "$expected" 0.05
check "the reloaded parameters read back" grep -Eq "^0=-12\.0[0-9]{2} 1=0\.500$" <<<"$reloaded"

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
