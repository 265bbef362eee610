#!/usr/bin/env bash
# Real-host test of Orvat: Ardour 7 scans the bundle, runs the plug-in headless
# on the dummy audio backend, sets Amp Drive and Amp Out Gain from the host,
# exports, saves, reloads and exports again. The steps are the real-host
# harness that the test plug-in's test uses too (tests/support/ardour).
#   run-ardour-orvat.sh <path to Orvat.vst3>
# Needs Debian's ardour and sox. Prints a closing "N passed, N failed" line.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bundle=${1:?usage: $0 <Orvat.vst3>}
bundle=$(cd "$bundle" && pwd)
# shellcheck source=tests/support/ardour/ardour-session.sh
source "$here/../../support/ardour/ardour-session.sh"

ardour_find_tools
ardour_make_work
# The plug-in's own files (settings, presets) go to a folder of the test.
mkdir -p "$work/data"
export XDG_DATA_HOME=$work/data
# Amp Drive and Amp Out Gain, host parameters 2 and 3, in dB.
export ORVAT_T_PLUGIN=Orvat ORVAT_T_SET="2=40.0 3=-12.0"

# 1. The scan.
ardour_scan "$bundle" "the scanner found Orvat"
# 2. A recorded take replaced by the test signal.
ardour_record_test_signal
# 3. The reference: Orvat at its defaults; 4. Amp Drive and Amp Out Gain set
#    from the host, export, save; 5. reload and export again.
ardour_reference_process_reload
check "audio passes through Orvat" awk -v d="$reference_db" 'BEGIN { exit !(d != "nan" && d > -40 && d < 6) }'
check "Amp Drive and Amp Out Gain set from the host change the audio" apart "$set_db" "$reference_db" 3
check "the state survives save and reload" near "$reloaded_db" "$set_db" 0.05
check "the reloaded parameters read back" grep -Eq "^2=40\.00[0-9] 3=-12\.00[0-9]$" <<<"$reloaded"

echo "$passed passed, $failed failed ($host_faults host runs repeated)"
[ $failed -eq 0 ]
