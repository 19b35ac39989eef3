#!/usr/bin/env bash
# The real app under a display (Xvfb on CI), reached from the hub as a player reaches it.
#   rocket: picks the first rocket, screenshots it on the pad, launches it and screenshots
#           the climb: the rocket is in view and the sky above it has darkened.
# Screenshots stay in OUTDIR for a look.
# usage: window_test.sh SPACEHUB IMGCHECK MODE [OUTDIR]
set -euo pipefail
app=$1
imgcheck=$2
mode=$3
out=${4:-$(mktemp -d)}
mkdir -p "$out"
export SPACEHUB_DATA_DIR="$out/data"
rm -rf "$SPACEHUB_DATA_DIR"
# No interstitial over the mode's scene and no consent dialog, whatever the machine's network.
export SPACEHUB_ADS_FILL=fail
export SPACEHUB_INTERNET=off
# Leaks are checked by the headless scene tests; in a window, system libraries unloaded
# before exit leave blocks LeakSanitizer cannot attribute.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Mean red + green + blue of a region, as an integer.
brightness() {
    "$imgcheck" mean "$@" | awk '{ printf "%d", $3 + $4 + $5 }'
}

case "$mode" in
rocket)
    cat > "$out/rocket.script" <<SCRIPT
frames 5
wait 6
clickon Canvas/SafeArea/Modes/RocketLaunch
wait 4
clickon Panels/Rocket Selection/Card/Rocket 1
wait 1.5
screenshot $out/pad.png
clickon HUD/Launch Comet
wait 14
screenshot $out/flight.png
quit
SCRIPT
    if ! timeout 150 "$app" --window 1280x720 --script "$out/rocket.script" 2> "$out/app.log"; then
        echo "basebuild window test: the app failed; its log:"
        cat "$out/app.log"
        exit 1
    fi
    for shot in pad flight; do
        [ -f "$out/$shot.png" ] || { echo "basebuild window test: no $shot.png"; cat "$out/app.log"; exit 1; }
        "$imgcheck" busy "$out/$shot.png" 12
    done
    # The rocket on its pad fills the middle of the view.
    "$imgcheck" busy "$out/pad.png" 20 560 150 160 400
    "$imgcheck" differ "$out/pad.png" "$out/flight.png" 6
    # In flight the rocket stays in the middle of the picture...
    "$imgcheck" busy "$out/flight.png" 20 560 200 160 340
    # ...and the sky at the top has gone from dusk towards space.
    dusk=$(brightness "$out/pad.png" 0 560 1280 160)
    space=$(brightness "$out/flight.png" 0 560 1280 160)
    echo "sky brightness: on the pad $dusk, in flight $space"
    [ "$space" -lt $((dusk * 2 / 3)) ] || { echo "basebuild window test: the sky did not darken"; exit 1; }
    ;;
*)
    echo "usage: window_test.sh SPACEHUB IMGCHECK rocket [OUTDIR]"
    exit 2
    ;;
esac
echo "basebuild window test ($mode): ok ($out)"
