#!/usr/bin/env bash
# The real app under a display (Xvfb on CI), reached from the hub as a player reaches it.
#   rocket: picks the first rocket, screenshots it on the pad, launches it and screenshots
#           the climb: the rocket is in view and the sky above it has darkened.
#   base:   builds the first six parts of the base with the mouse (two of them unlocked
#           beforehand, as a watched video leaves them) and screenshots the base half built.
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

# Runs the app on a script; the named screenshots must exist and show something.
run() {
    local script=$1 limit=$2
    shift 2
    if ! timeout "$limit" "$app" --window 1280x720 --script "$script" 2> "$out/app.log"; then
        echo "basebuild window test: the app failed; its log:"
        cat "$out/app.log"
        exit 1
    fi
    for shot in "$@"; do
        [ -f "$out/$shot.png" ] || { echo "basebuild window test: no $shot.png"; cat "$out/app.log"; exit 1; }
        "$imgcheck" busy "$out/$shot.png" 12
    done
}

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
waitfor Panels/Rocket Selection/Card/Rocket 1
clickon Panels/Rocket Selection/Card/Rocket 1
waitfor HUD/Launch Comet
frames 20
screenshot $out/pad.png
clickon HUD/Launch Comet
# "Choose another rocket" comes 12 s (of game time) after the launch: the rocket is high up.
waitfor HUD/Select_R
screenshot $out/flight.png
quit
SCRIPT
    run "$out/rocket.script" 150 pad flight
    # The rocket on its pad fills the middle of the view.
    "$imgcheck" busy "$out/pad.png" 20 560 150 160 400
    "$imgcheck" differ "$out/pad.png" "$out/flight.png" 6
    # In flight the rocket stays in the middle of the picture (above the button)...
    "$imgcheck" busy "$out/flight.png" 20 560 300 160 300
    # ...and the sky at the top has gone from dusk towards space.
    dusk=$(brightness "$out/pad.png" 0 560 1280 160)
    space=$(brightness "$out/flight.png" 0 560 1280 160)
    echo "sky brightness: on the pad $dusk, in flight $space"
    [ "$space" -lt $((dusk * 2 / 3)) ] || { echo "basebuild window test: the sky did not darken"; exit 1; }
    ;;
base)
    # Parts 3 and 5 unlocked, as their videos would have left them.
    mkdir -p "$SPACEHUB_DATA_DIR"
    sqlite3 "$SPACEHUB_DATA_DIR/prefs.db" <<SQL
CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;
INSERT INTO prefs VALUES('BaseBuild.ItemUnlocked.2', 0, 2), ('BaseBuild.ItemUnlocked.4', 0, 2);
SQL
    parts=("Landing Pad" "Command Hub" "Habitat Dome" "Control Tower" "Solar Array" "Radar Dish")
    {
        echo "frames 5"
        echo "wait 6"
        echo "clickon Canvas/SafeArea/Modes/BaseBuilding"
        echo "waitfor HUD/Start Build/Items Panel"
        echo "screenshot $out/base_start.png"
        for i in "${!parts[@]}"; do
            name="Item $((i + 1)) ${parts[$i]}"
            echo "clickon HUD/Start Build/Items Panel/Grid/$name/Button"
            echo "waitfor HUD/Start Build/Build Panel/OK"
            echo "clickon HUD/Start Build/Build Panel/OK"
            echo "frames 3"
            echo "dragobject $name | Site $((i + 1)) ${parts[$i]}"
            echo "waitfor HUD/Start Build/Items Panel"
            echo "frames 10"
        done
        echo "screenshot $out/half_built.png"
        echo "quit"
    } > "$out/base.script"
    run "$out/base.script" 400 base_start half_built
    "$imgcheck" differ "$out/base_start.png" "$out/half_built.png" 2
    placed=$(sqlite3 "$SPACEHUB_DATA_DIR/prefs.db" "SELECT value FROM prefs WHERE key = 'BaseBuild.Progress'")
    echo "parts placed: ${placed:-none}"
    [ "${placed:-0}" -eq 6 ] || { echo "basebuild window test: six parts should be in place"; exit 1; }
    ;;
*)
    echo "usage: window_test.sh SPACEHUB IMGCHECK rocket|base [OUTDIR]"
    exit 2
    ;;
esac
echo "basebuild window test ($mode): ok ($out)"
