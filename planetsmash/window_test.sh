#!/usr/bin/env bash
# Window test of planet smashing as a player meets it: from the hub's planet button to the
# selection screen, into the game, a fireball in flight and striking, then the laser.
# usage: window_test.sh SPACEHUB IMGCHECK [OUTDIR]
set -euo pipefail
app=$1
imgcheck=$2
out=${3:-$(mktemp -d)}
mkdir -p "$out"
export SPACEHUB_DATA_DIR="$out/data"
rm -rf "$SPACEHUB_DATA_DIR"
# No ad covers the screens, whatever the machine's network.
export SPACEHUB_ADS_FILL=fail
export SPACEHUB_INTERNET=off

# Window pixels, bottom-left origin, 1280x720; the planet sits at the middle.
cat > "$out/planet.script" <<SCRIPT
wait 3
clickon Canvas/SafeArea/Modes/PlanetSmash
wait 6
screenshot $out/selection.png
clickon Canvas/Screen/Play
wait 12
screenshot $out/arrival.png
clickon Canvas/HUD/Attack Bar/Attack2
frames 3
clickon Canvas/HUD/Attack Groups/Group Fire/Fireball/Plate/Button
frames 3
click 640 380
wait 0.3
screenshot $out/flight.png
wait 3.8
click 690 330
wait 0.62
screenshot $out/impact.png
wait 3.6
clickon Canvas/HUD/Attack Bar/Attack6
frames 3
clickon Canvas/HUD/Attack Groups/Group Laser/Sapphire/Plate/Button
frames 3
click 640 360
frames 3
click 640 360
frames 3
press 640 360
wait 0.4
screenshot $out/laser.png
release 640 360
frames 2
quit
SCRIPT

if ! timeout 150 "$app" --scene 1 --window 1280x720 --script "$out/planet.script" 2> "$out/app.log"; then
    echo "planet window test: the app failed; its log:"
    cat "$out/app.log"
    exit 1
fi

for shot in selection arrival flight impact laser; do
    [ -f "$out/$shot.png" ] || { echo "planet window test: no $shot.png"; cat "$out/app.log"; exit 1; }
    "$imgcheck" busy "$out/$shot.png" 8
    if "$imgcheck" color "$out/$shot.png" 0 0 0 8 > /dev/null; then
        echo "planet window test: $shot.png is black"
        exit 1
    fi
done
# The planet fills the middle of the game's screen (not the backdrop's flat dark blue).
"$imgcheck" busy "$out/arrival.png" 12 560 280 160 160
# Each step changed what is on screen: the game opened, a shot flew, the laser lit.
"$imgcheck" differ "$out/selection.png" "$out/arrival.png" 2
"$imgcheck" differ "$out/arrival.png" "$out/flight.png" 0.3
"$imgcheck" differ "$out/flight.png" "$out/laser.png" 0.3
if grep -q "^\[error\].*planet" "$out/app.log"; then
    echo "planet window test: errors in the log:"
    grep "^\[error\].*planet" "$out/app.log"
    exit 1
fi
echo "planet window test: ok ($out)"
