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
"$snapshot" --page amp "$out/editor-amp-map.png"
"$snapshot" --scale 200 --scope inout --section speaker "$out/editor-200.png"
