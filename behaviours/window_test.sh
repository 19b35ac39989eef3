#!/usr/bin/env bash
# The tap-dot game in the real app under a display: opened by name, it shows the drifting
# dot over its sky with the score, the time left and Home; ten seconds later the end panel;
# its Home button leads to the hub. Every step must show a real, changed picture.
# usage: window_test.sh SPACEHUB IMGCHECK [OUTDIR]
set -euo pipefail
app=$1
imgcheck=$2
out=${3:-$(mktemp -d)}
mkdir -p "$out"
export SPACEHUB_DATA_DIR="$out/data"
rm -rf "$SPACEHUB_DATA_DIR"
export SPACEHUB_ADS_FILL=fail
export SPACEHUB_INTERNET=off
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

cat > "$out/tapdot.script" <<SCRIPT
frames 10
wait 1.5
screenshot $out/playing.png
wait 0.5
screenshot $out/moved.png
wait 9
screenshot $out/over.png
clickon Canvas/Safe Area/End Panel/Home
wait 2
screenshot $out/hub.png
quit
SCRIPT

if ! timeout 90 "$app" --window 1280x720 --scene TapDotGame --script "$out/tapdot.script" 2> "$out/app.log"; then
    echo "tap-dot window test: the app failed; its log:"
    cat "$out/app.log"
    exit 1
fi
for shot in playing moved over hub; do
    [ -f "$out/$shot.png" ] || { echo "tap-dot window test: no $shot.png"; cat "$out/app.log"; exit 1; }
    "$imgcheck" busy "$out/$shot.png" 8
    if "$imgcheck" color "$out/$shot.png" 0 0 0 8 > /dev/null; then
        echo "tap-dot window test: $shot.png is black"
        exit 1
    fi
done
# The dot drifts between two pictures half a second apart; the end panel and the hub
# change the picture again.
"$imgcheck" differ "$out/playing.png" "$out/moved.png" 0.3
"$imgcheck" differ "$out/moved.png" "$out/over.png" 1
"$imgcheck" differ "$out/over.png" "$out/hub.png" 4
grep -q "tap-dot: time's up, score" "$out/app.log" || { echo "tap-dot window test: the game did not end"; exit 1; }
echo "tap-dot window test: ok ($out)"
