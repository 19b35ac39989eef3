#!/usr/bin/env bash
# Memory, idle CPU and cold start of the real app under a display (Xvfb when there is
# none), against the bare SDL+GL window (bench/bare_window) in the same sitting. Several
# app binaries (a build before and after a change) run alternately, the order flipped
# each round; the last lines are the medians.
#   hub_rss_mb      peak resident set, booting into the hub and idling there
#   hub_cpu_pct     CPU of the app process (all its threads) over 10 s of idle hub, in %
#                   of one core (the bare window: over 10 s of clearing at 60 fps)
#   smash_rss_mb    peak resident set, the window test's road into a tap-smash game that
#                   then plays for 10 s
#   start_ms        launch to first presented frame, as the machine's audio is (here:
#                   no sound card); start_dummy_ms with SDL's dummy audio driver
# usage: app_resources.sh BARE_WINDOW ROUNDS APP [APP...]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
bare=$1
rounds=$2
shift 2
apps=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
export SPACEHUB_ADS_FILL=fail
export SPACEHUB_INTERNET=off
tick=$(getconf CLK_TCK)

# CPU ticks (user + system, all threads) of a live process.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2> /dev/null || echo 0; }

# Runs "$@" under /usr/bin/time; prints "peak_kb cpu_pct first_frame_ms". CPU is sampled
# from 9 s to 19 s after launch when the run lasts that long.
measure() {
    local log="$work/run.log" timing="$work/time.txt"
    rm -f "$log" "$timing"
    /usr/bin/time -f "%M" -o "$timing" "$@" 2> "$log" &
    local tpid=$!
    local pid=""
    for _ in $(seq 50); do
        pid=$(pgrep -P "$tpid" | head -1 || true)
        [ -n "$pid" ] && break
        sleep 0.1
    done
    local cpu="-"
    if [ -n "$pid" ]; then
        sleep 9
        local a
        a=$(ticks "$pid")
        sleep 10
        if [ -d "/proc/$pid" ]; then
            local b
            b=$(ticks "$pid")
            cpu=$(awk -v a="$a" -v b="$b" -v t="$tick" 'BEGIN { printf "%.1f", (b - a) * 100 / t / 10 }')
        fi
    fi
    wait "$tpid" || { echo "app_resources: $* failed:" >&2; tail -20 "$log" >&2; return 1; }
    local first
    first=$(grep -o "first frame presented [0-9]* ms" "$log" | grep -o "[0-9]*" | head -1)
    echo "$(tail -1 "$timing") $cpu ${first:--}"
}

hubScript="$work/hub.script"
printf 'wait 21\nquit\n' > "$hubScript"
smashScript="$work/smash.script"
cat > "$smashScript" << 'SCRIPT'
wait 7
clickon TapSmash
wait 2.5
clickon Canvas/Main Menu/Play
wait 2.5
clickon Canvas/Game HUD/Tutorial/Got It
wait 10
quit
SCRIPT

results="$work/results.txt"
: > "$results"
row() { echo "$*" | tee -a "$results"; }

echo "round what hub_rss_mb hub_cpu_pct smash_rss_mb start_ms start_dummy_ms"
for round in $(seq "$rounds"); do
    read -r kb cpu first <<< "$(measure "$bare" 21)"
    row "$round bare $((kb / 1024)) $cpu - $first -"
    order=("${!apps[@]}")
    if [ $((round % 2)) -eq 0 ]; then order=($(printf '%s\n' "${order[@]}" | tac)); fi
    for i in "${order[@]}"; do
        app=${apps[$i]}
        export SPACEHUB_DATA_DIR="$work/data-$i"
        rm -rf "$SPACEHUB_DATA_DIR"
        read -r hubKb hubCpu first <<< "$(measure "$app" --script "$hubScript")"
        rm -rf "$SPACEHUB_DATA_DIR"
        read -r smashKb _ _ <<< "$(measure "$app" --script "$smashScript")"
        rm -rf "$SPACEHUB_DATA_DIR"
        read -r _ _ dummyFirst <<< "$(SDL_AUDIODRIVER=dummy measure "$app" --script "$hubScript")"
        row "$round app$i $((hubKb / 1024)) $hubCpu $((smashKb / 1024)) $first $dummyFirst"
    done
done

echo "medians:"
for what in bare $(for i in "${!apps[@]}"; do echo "app$i"; done); do
    line="$what"
    for col in 3 4 5 6 7; do
        m=$(awk -v w="$what" -v c="$col" '$2 == w && $c != "-" { print $c }' "$results" | sort -n |
            awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
        line="$line $m"
    done
    echo "$line"
done
for i in "${!apps[@]}"; do echo "app$i = ${apps[$i]}"; done
