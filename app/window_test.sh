#!/usr/bin/env bash
# Window test of the main road: the real app on the X display (Xvfb on CI) boots into
# the hub, opens tap-smash from its button, starts a game through the tutorial and
# plays a few seconds. Screenshots come from the app's own hook; each step must show a
# real, changed picture.
# usage: window_test.sh SPACEHUB IMGCHECK [OUTDIR]
set -euo pipefail
app=$1
imgcheck=$2
out=${3:-$(mktemp -d)}
mkdir -p "$out"
export SPACEHUB_DATA_DIR="$out/data"
rm -rf "$SPACEHUB_DATA_DIR"
# No ad over the pictures and no consent dialog, whatever the machine's network.
export SPACEHUB_ADS_FILL=fail
export SPACEHUB_INTERNET=off

cat > "$out/road.script" <<SCRIPT
frames 10
screenshot $out/boot.png
wait 6
screenshot $out/hub.png
clickon TapSmash
wait 2.5
screenshot $out/smash_menu.png
clickon Canvas/Main Menu/Play
wait 2.5
screenshot $out/tutorial.png
clickon Canvas/Game HUD/Tutorial/Got It
wait 6
screenshot $out/playing.png
quit
SCRIPT

start=$(date +%s%N)
if ! timeout 90 "$app" --script "$out/road.script" 2> "$out/app.log"; then
    echo "window test: the app failed; its log:"
    cat "$out/app.log"
    exit 1
fi
end=$(date +%s%N)
grep -E "first frame presented|window " "$out/app.log" || true
echo "window test: whole run $(( (end - start) / 1000000 )) ms"

for shot in boot hub smash_menu tutorial playing; do
    [ -f "$out/$shot.png" ] || { echo "window test: no $shot.png"; cat "$out/app.log"; exit 1; }
    # Every picture has something on it: not one flat colour, not black.
    "$imgcheck" busy "$out/$shot.png" 8
    if "$imgcheck" color "$out/$shot.png" 0 0 0 8 > /dev/null; then
        echo "window test: $shot.png is black"
        exit 1
    fi
done
# Each step changed what is on screen.
"$imgcheck" differ "$out/boot.png" "$out/hub.png" 4
"$imgcheck" differ "$out/hub.png" "$out/smash_menu.png" 4
"$imgcheck" differ "$out/smash_menu.png" "$out/tutorial.png" 2
"$imgcheck" differ "$out/tutorial.png" "$out/playing.png" 2
grep -q "games played 2" "$out/app.log" || { echo "window test: the game did not start"; exit 1; }
echo "window test: ok ($out)"
