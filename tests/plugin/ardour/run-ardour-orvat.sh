#!/usr/bin/env bash
# Real-host test of Orvat: Ardour 7 scans the bundle, runs the plug-in headless
# on the dummy audio backend, sets Amp Drive and Amp Out Gain from the host,
# exports, saves, reloads and exports again. The session, recording and export
# steps are the plug-in layer's real-host harness (tests/testplugin/ardour).
#   run-ardour-orvat.sh <path to Orvat.vst3>
# Needs Debian's ardour and sox. Prints a closing "N passed, N failed" line.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
harness=$(cd "$here/../../testplugin/ardour" && pwd)
bundle=${1:?usage: $0 <Orvat.vst3>}
bundle=$(cd "$bundle" && pwd)

passed=0
failed=0
fail() {
    echo "ardour test: FAILED: $*" >&2
    echo "0 passed, 1 failed"
    exit 1
}
check() { # check <description> <condition command...>
    local what=$1
    shift
    if "$@"; then
        echo "ardour test: ok: $what"
        passed=$((passed + 1))
    else
        echo "ardour test: FAILED: $what" >&2
        failed=$((failed + 1))
    fi
}

command -v ardour7-lua >/dev/null || fail "ardour7-lua not found (apt-get install --no-install-recommends ardour)"
command -v sox >/dev/null || fail "sox not found (apt-get install sox)"
scanner=$(dpkg -L ardour 2>/dev/null | grep '/ardour-vst3-scanner$' | head -n 1)
[ -x "$scanner" ] || fail "ardour-vst3-scanner not found in the ardour package"
ardour_libs=$(dirname "$scanner")

work=$(mktemp -d "${TMPDIR:-/tmp}/orvat-ardour.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config/ardour7/export" "$work/cache" "$work/vst3" "$work/out" "$work/data"
# The plug-in's own files (settings, presets) go to a folder of the test.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
export ORVAT_T_DIR=$harness ORVAT_T_HERE=$here ORVAT_T_SESSION=$work/session ORVAT_T_OUT=$work/out

cat > "$work/config/ardour7/config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="plugin-path-vst3" value="$work/vst3"/>
  </Config>
</Ardour>
XML
export ORVAT_T_PRESET=8d9a6f0e-4b8c-4f41-9d2e-5b0c6a7e3f21
cat > "$work/config/ardour7/export/orvat-test.preset" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="$ORVAT_T_PRESET" name="Orvat test float WAV">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
  <ExportFilename>
    <Folder relative="1" path="export"/>
    <Field name="label" enabled="1"/>
    <Field name="session" enabled="0"/>
    <Field name="snapshot" enabled="0"/>
    <Field name="timespan" enabled="0"/>
    <Field name="revision" enabled="0"/>
    <Field name="time" enabled="0" value="T_None"/>
    <Field name="date" enabled="0" value="D_None"/>
  </ExportFilename>
</ExportPreset>
XML

# Ardour 7.3's Lua session tool now and then corrupts its own heap around an
# export or a save and aborts (the plug-in layer's harness sees it too, also
# with the host's own plug-ins). A step that dies by a signal is run again
# from the session as it was before the step; any other failure fails the
# test, except in the recording, which holds no plug-in and depends on the
# dummy backend's timing.
attempts=6
host_faults=0
run_step() { # run_step <script path> <marker> [any]: "any" retries every failure
    local script=$1 marker=$2 retry=${3:-signal} log="$work/$(basename "$1").log" status attempt
    rm -rf "$work/session.before"
    [ -d "$work/session" ] && cp -a "$work/session" "$work/session.before"
    for attempt in $(seq 1 $attempts); do
        status=0
        timeout 180 ardour7-lua "$script" >"$log" 2>&1 </dev/null || status=$?
        if [ $status -eq 0 ] && grep -q "$marker" "$log"; then return 0; fi
        if { [ "$retry" != any ] && { [ $status -le 128 ] || [ $status -eq 124 ]; }; } ||
            [ $attempt -eq $attempts ]; then
            tail -n 30 "$log" >&2
            [ $status -eq 124 ] && fail "$(basename "$script") timed out (log tail above)"
            fail "$(basename "$script") failed with status $status (log tail above)"
        fi
        echo "ardour test: note: $(basename "$script") ended with status $status on attempt" \
            "$attempt ($(grep -m 1 -E '^Error:|corruption|free\(\)' "$log" || echo 'no message')); running it again"
        host_faults=$((host_faults + 1))
        rm -rf "$work/session"
        [ -d "$work/session.before" ] && cp -a "$work/session.before" "$work/session"
    done
}

# 1. The scan (the scanner skips bundles newer than its cache: make them old).
cp -r "$bundle" "$work/vst3/"
find "$work/vst3" -exec touch -h -d '2001-01-01 00:00:00' {} +
LD_LIBRARY_PATH=$ardour_libs${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
    timeout 60 "$scanner" -f "$work/vst3/Orvat.vst3" >"$work/scan.log" 2>&1 </dev/null
check "the scanner found Orvat" grep -q "Found Plugin: Orvat" "$work/scan.log"
[ $failed -eq 0 ] || { cat "$work/scan.log" >&2; fail "the scan failed"; }

# 2. A recorded take replaced by the test signal: 0.25 s of silence, then a
#    997 Hz sine at amplitude 0.5.
run_step "$harness/record.lua" "ORVAT-T recorded" any
take=$(find "$work/session/interchange" -name '*.wav' | head -n 1)
[ -f "$take" ] || fail "the recording left no WAV file"
frames=$(soxi -s "$take" 2>/dev/null)
[ "${frames:-0}" -gt 48000 ] || fail "the recording is too short ($frames frames)"
sox -n -r 48000 -c 1 -b 32 -e floating-point "$work/signal.wav" \
    synth 2 sine 997 vol 0.5 pad 0.25 trim 0 "${frames}s"
cp "$work/signal.wav" "$take"
sed -i 's/fade-in-active="1"/fade-in-active="0"/g; s/fade-out-active="1"/fade-out-active="0"/g' \
    "$work/session/t.ardour"
export ORVAT_T_FRAMES=$frames

# 3. The reference: Orvat at its defaults.
run_step "$here/orvat-reference.lua" "ORVAT-T referenced"
# 4. Orvat with Amp Drive and Amp Out Gain set from the host, export, save.
run_step "$here/orvat-process.lua" "ORVAT-T processed"
# 5. Reload and export again.
run_step "$here/orvat-reload.lua" "ORVAT-T exported"
grep "ORVAT-T reloaded" "$work/orvat-reload.lua.log"

level() { # RMS level of the left channel past the silence and the ramp, in dB
    local file
    file=$(find "$1" -name '*.wav' | head -n 1)
    [ -f "$file" ] || { echo "nan"; return; }
    sox "$file" -n remix 1 trim 0.4 0.8 stats 2>&1 | awk '/^RMS lev dB/ {print $4}'
}
near() { # near <a> <b> <tolerance>
    awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { exit !(a != "nan" && b != "nan" && (a - b) <= t && (b - a) <= t) }'
}
apart() { # apart <a> <b> <at least>
    awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { exit !(a != "nan" && b != "nan" && ((a - b) >= t || (b - a) >= t)) }'
}
default_db=$(level "$work/out/reference")
set_db=$(level "$work/out/set")
reloaded_db=$(level "$work/out/reloaded")
echo "ardour test: levels (dB RMS): reference $default_db, set $set_db, reloaded $reloaded_db"
check "audio passes through Orvat" awk -v d="$default_db" 'BEGIN { exit !(d != "nan" && d > -40 && d < 6) }'
check "Amp Drive and Amp Out Gain set from the host change the audio" apart "$set_db" "$default_db" 3
check "the state survives save and reload" near "$reloaded_db" "$set_db" 0.05
check "the reloaded parameters read back" grep -q "Drive=40.00 OutGain=-12.00" "$work/orvat-reload.lua.log"

echo "$passed passed, $failed failed ($host_faults host runs repeated)"
[ $failed -eq 0 ]
