# shellcheck shell=bash
# What the real-host tests in Ardour 7 share, sourced by their run scripts:
# the pass/fail tally, the tools, a scratch home with Ardour's config and an
# export preset, the scan, the steps run through ardour7-lua (with the retry
# of the host's own crashes), the recorded test signal and level readings.
# The Lua steps beside this file serve every plug-in: the caller names it in
# ORVAT_T_PLUGIN and the parameters the host sets in ORVAT_T_SET
# ("index=value ..."). The caller sets -uo pipefail; every helper ends the
# test through fail().

ardour_steps=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export ORVAT_T_DIR=$ardour_steps

passed=0
failed=0
host_faults=0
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

# Sets scanner and ardour_libs, or fails the test if a tool is missing.
ardour_find_tools() {
    command -v ardour7-lua >/dev/null || fail "ardour7-lua not found (apt-get install --no-install-recommends ardour)"
    command -v sox >/dev/null || fail "sox not found (apt-get install sox)"
    scanner=$(dpkg -L ardour 2>/dev/null | grep '/ardour-vst3-scanner$' | head -n 1)
    [ -x "$scanner" ] || fail "ardour-vst3-scanner not found in the ardour package"
    ardour_libs=$(dirname "$scanner")
}

# Sets work to a scratch folder, removed on exit, that holds the home, config,
# cache, bundle folder and exports, and points Ardour and the Lua steps at it.
ardour_make_work() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/orvat-ardour.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/home" "$work/config/ardour7/export" "$work/cache" "$work/vst3" "$work/out"
    export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
    export ORVAT_T_SESSION=$work/session ORVAT_T_OUT=$work/out

    # Ardour lists the dummy backend only when told to, and looks for VST3
    # bundles where the config says.
    cat >"$work/config/ardour7/config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="plugin-path-vst3" value="$work/vst3"/>
  </Config>
</Ardour>
XML
    # 32-bit float WAV, named after nothing but the folder it goes to.
    export ORVAT_T_PRESET=8d9a6f0e-4b8c-4f41-9d2e-5b0c6a7e3f21
    cat >"$work/config/ardour7/export/orvat-test.preset" <<XML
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
}

# Ardour 7.3's Lua session tool now and then corrupts its own heap around an
# export or a save and aborts, with or without our plug-in on the track (seen
# with its own LV2 plug-ins too). A step that dies by a signal is run again
# from the session as it was before the step; a step that fails in any other
# way fails the test, except the recording, which has no plug-in in it and
# depends on the dummy backend's timing. Each step's output goes to
# $work/<script name>.log.
attempts=6
run_step() { # run_step <script path> <marker> [any]: "any" retries every failure
    local script=$1 marker=$2 retry=${3:-signal} name log status attempt
    name=$(basename "$script")
    log="$work/$name.log"
    rm -rf "$work/session.before"
    [ -d "$work/session" ] && cp -a "$work/session" "$work/session.before"
    for attempt in $(seq 1 $attempts); do
        status=0
        timeout 180 ardour7-lua "$script" >"$log" 2>&1 </dev/null || status=$?
        if [ $status -eq 0 ] && grep -q "$marker" "$log"; then return 0; fi
        if { [ "$retry" != any ] && { [ $status -le 128 ] || [ $status -eq 124 ]; }; } ||
            [ $attempt -eq $attempts ]; then
            tail -n 30 "$log" >&2
            [ $status -eq 124 ] && fail "$name timed out (log tail above)"
            fail "$name failed with status $status (log tail above)"
        fi
        echo "ardour test: note: $name ended with status $status on attempt $attempt" \
            "($(grep -m 1 -E '^Error:|corruption|free\(\)' "$log" || echo 'no message')); running it again"
        host_faults=$((host_faults + 1))
        rm -rf "$work/session"
        [ -d "$work/session.before" ] && cp -a "$work/session.before" "$work/session"
    done
}

# The scan. The scanner skips a bundle that is newer than its cache, so the
# bundle's files are made old first.
ardour_scan() { # ardour_scan <bundle> <check description>
    local name
    name=$(basename "$1" .vst3)
    cp -r "$1" "$work/vst3/"
    find "$work/vst3" -exec touch -h -d '2001-01-01 00:00:00' {} +
    LD_LIBRARY_PATH=$ardour_libs${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
        timeout 60 "$scanner" -f "$work/vst3/$name.vst3" >"$work/scan.log" 2>&1 </dev/null
    check "$2" grep -q "Found Plugin: $name" "$work/scan.log"
    [ $failed -eq 0 ] || { cat "$work/scan.log" >&2; fail "the scan failed"; }
}

# A recorded take whose file is replaced by the test signal: 0.25 s of silence
# (exports start with a short gain ramp), then a 997 Hz sine at amplitude 0.5.
# Region fades are switched off so that nothing else shapes it. Exports
# ORVAT_T_FRAMES, the take's length.
ardour_record_test_signal() {
    local take frames
    run_step "$ardour_steps/record.lua" "ORVAT-T recorded" any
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
}

# Steps 3 to 5: the reference export at the defaults, the export with the
# ORVAT_T_SET parameters set from the host (then saved), and the export after
# a reload. Sets reference_db, set_db and reloaded_db, the levels of the three
# exports, and reloaded, the parameters as they read back ("2=40.000 ...").
ardour_reference_process_reload() {
    run_step "$ardour_steps/reference.lua" "ORVAT-T referenced"
    run_step "$ardour_steps/process.lua" "ORVAT-T processed"
    run_step "$ardour_steps/reload.lua" "ORVAT-T exported"
    reloaded=$(grep "ORVAT-T reloaded" "$work/reload.lua.log" | sed 's/^ORVAT-T reloaded //')
    echo "ardour test: parameters read back: $reloaded"
    reference_db=$(level "$work/out/reference")
    set_db=$(level "$work/out/set")
    reloaded_db=$(level "$work/out/reloaded")
    echo "ardour test: levels (dB RMS): reference $reference_db, set $set_db, reloaded $reloaded_db"
}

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
