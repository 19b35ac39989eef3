#!/usr/bin/env bash
# The real app under a display: boots through the splash into the hub, the hub matches
# its reference picture, and a mode button opens another scene.
# usage: window_test.sh SPACEHUB IMGCHECK REFERENCE [OUTDIR]
# With SHELL_UPDATE_REFERENCE=1 the hub screenshot replaces the reference.
set -euo pipefail
app=$1
imgcheck=$2
reference=$3
out=${4:-$(mktemp -d)}
mkdir -p "$out"
export SPACEHUB_DATA_DIR="$out/data"
rm -rf "$SPACEHUB_DATA_DIR"
# No interstitial covers the mode's scene: the load goes ahead at once.
export SPACEHUB_ADS_FILL=fail
export SPACEHUB_INTERNET=off
# Leaks are checked by the headless scene tests. In a window, LeakSanitizer reports two
# 56-byte blocks from a library unloaded before exit (no module left to suppress by), as
# soon as a UI texture is drawn; the picture is what this test is about.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Window pixels, bottom-left origin, 1280x720: the Missions button sits at (348, 387).
cat > "$out/hub.script" <<SCRIPT
frames 5
wait 1
screenshot $out/boot.png
wait 6
screenshot $out/hub.png
frames 2
click 348 387
wait 2.5
screenshot $out/mode.png
frames 2
quit
SCRIPT

if ! timeout 90 "$app" --window 1280x720 --script "$out/hub.script" 2> "$out/app.log"; then
    echo "shell window test: the app failed; its log:"
    cat "$out/app.log"
    exit 1
fi
for shot in boot hub mode; do
    [ -f "$out/$shot.png" ] || { echo "shell window test: no $shot.png"; cat "$out/app.log"; exit 1; }
done

if [ "${SHELL_UPDATE_REFERENCE:-0}" = 1 ]; then
    cp "$out/hub.png" "$reference"
    echo "shell window test: reference updated from $out/hub.png"
fi

# `imgcheck differ A B N` exits 0 when the mean difference is at least N and 1 when it is
# below: "similar" is exit status 1, anything else (2: unreadable) is a failure.
similar() {
    local rc=0
    "$imgcheck" differ "$1" "$2" "$3" || rc=$?
    [ "$rc" -eq 1 ]
}

# The hub as it should look (backdrop, balance, buttons), within a tolerance that
# absorbs rasterizer noise but not a missing panel or a blank frame.
echo "hub against its reference (similar: below 6):"
similar "$out/hub.png" "$reference" 6 || { echo "shell window test: the hub does not match its reference"; exit 1; }
# Control: the boot splash is a different picture and must not pass the same check.
echo "boot splash against the hub reference (must not be similar):"
if similar "$out/boot.png" "$reference" 6; then
    echo "shell window test: the metric cannot tell the splash from the hub"
    exit 1
fi
# The coin balance (top-left, inside the safe area) is drawn: its text region is not flat.
"$imgcheck" busy "$out/hub.png" 16 96 630 140 60
# The mode button changed the scene.
"$imgcheck" differ "$out/mode.png" "$out/hub.png" 4
echo "shell window test: ok ($out)"
