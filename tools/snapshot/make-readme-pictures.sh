#!/bin/sh
# Regenerates the editor pictures of the README (docs/images/) with
# orvat-snapshot from a build in BUILD_DIR (default build/):
#   tools/snapshot/make-readme-pictures.sh
set -eu
build=${BUILD_DIR:-build}
snapshot="$build/tools/orvat-snapshot"
out=docs/images
[ -x "$snapshot" ] || { echo "no $snapshot: build first (./build.sh)" >&2; exit 1; }
mkdir -p "$out"
"$snapshot" --scope spectrum "$out/editor-main.png"
"$snapshot" --scope wave --section amp "$out/editor-amp-designer.png"
# The amp map with a few example designs of its own (an .amp file is "amp",
# format 2, then the 14 stored plain values as little-endian floats: Drive,
# Out Gain, Auto Gain, Amount, Bias, Dyn. Bias, Hard Clip, Fold, Rectify,
# Smoothing, Emphasis Center, Gain, Width, Compensate).
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/Brellin42/Orvat Amps"
/usr/bin/python3 - "$data/Brellin42/Orvat Amps" <<'DESIGNS'
import struct, sys
designs = {
    "Clean":      [10, 0, 1, 1.0,   0,  0, 20,  0,  0,  0,  800,  0, 3.0, 100],
    "Crunch":     [24, 0, 1, 1.0,  10, 20, 50,  0,  0,  0.5, 1200, 4, 2.0, 100],
    "Fuzz":       [40, 0, 1, 1.4,  30, 50, 90, 10,  0,  0,  600,  8, 3.0, 100],
    "Folded":     [30, 0, 1, 1.0,   0,  0, 40, 70,  0,  1, 2000, -4, 4.0, 100],
    "Rectified":  [20, 0, 1, 1.2, -40,  0, 50,  0, 60,  0,  900,  6, 2.0, 100],
    "Dark Drive": [28, 0, 1, 1.0,   0, 30, 60,  0,  0, 20,  300, 10, 1.5,  50],
    "Glass":      [12, 0, 1, 0.8,   0,  0, 10, 20,  0,  0, 5000,  6, 1.0, 100],
}
for name, values in designs.items():
    with open(f"{sys.argv[1]}/{name}.amp", "wb") as f:
        f.write(b"amp" + bytes([2]) + struct.pack("<14f", *values))
DESIGNS
"$snapshot" --page amp --data "$data" "$out/editor-amp-map.png"
"$snapshot" --scale 200 --scope inout --section speaker "$out/editor-200.png"
