#!/usr/bin/env bash
# Window test: starts the real app on the X display (Xvfb on CI), lets it present
# frames, takes screenshots through the app's own hook and checks the pictures.
# usage: window_test.sh SPACEHUB IMGCHECK [OUTDIR]
set -euo pipefail
app=$1
imgcheck=$2
out=${3:-$(mktemp -d)}
mkdir -p "$out"
export SPACEHUB_DATA_DIR="$out/data"
rm -rf "$SPACEHUB_DATA_DIR"

cat > "$out/boot.script" <<SCRIPT
frames 10
screenshot $out/first.png
wait 1
screenshot $out/later.png
frames 2
quit
SCRIPT

start=$(date +%s%N)
if ! timeout 60 "$app" --script "$out/boot.script" 2> "$out/app.log"; then
    echo "window test: the app failed; its log:"
    cat "$out/app.log"
    exit 1
fi
end=$(date +%s%N)
grep -E "first frame presented|window " "$out/app.log" || true
echo "window test: whole run $(( (end - start) / 1000000 )) ms"

for shot in first later; do
    [ -f "$out/$shot.png" ] || { echo "window test: no $shot.png"; cat "$out/app.log"; exit 1; }
done

# The picture must not be black: the deep-space background at least, with something on it.
"$imgcheck" mean "$out/later.png"
"$imgcheck" color "$out/later.png" 0 0 0 8 && { echo "window test: the frame is black"; exit 1; }
echo "window test: ok ($out)"
