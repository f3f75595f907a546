#!/usr/bin/env bash
# Desktop figures of the real window under Xvfb: with a fresh data folder (music on), the CPU from exec to the
# first screen (its window shown) and to the settled main menu (2.5 s in: the intro's second, then the menu),
# and the peak memory to it; the CPU and the wakeups (context switches of every thread) each screen costs in
# 10 s of idling (main menu, options, the table with its clock, pause), once with the sound off (switched off
# by a headless run in the same data folder) and once with music on, and the CPU of dragging a card to and fro
# for 10 s. Medians of --runs runs (default 5). The first start's window opens at the size it chooses for the
# screen (landscape here); menus and popups keep the design's shape at any size, so clicks are given in design
# units and scaled to it. The table's start opens a portrait window (576 x 960, written as the remembered one),
# where the table is the design's own: the pause button and the dragged card are where the design puts them.
# Needs Xvfb and xdotool (scripts/deps installs both).
# --peer COMMAND starts another card game the same way in each run (its own fresh home folder), for its
# start-up figures side by side.
#
#   bench/idle_cpu.sh [--runs N] [--binary build/spider] [--display :95] [--seconds 10] [--peer COMMAND]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
binary=$root/build/spider
display=:95
runs=5
seconds=10
peer=
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --peer) peer=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export DISPLAY=$display
if ! xdpyinfo >/dev/null 2>&1; then
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

hz=$(getconf CLK_TCK)
# CPU seconds (user + system) of a process so far, every thread.
cpu_of() { awk -v hz="$hz" '{ printf "%.3f", ($14 + $15) / hz }' "/proc/$1/stat"; }
# Context switches of every thread so far: each is a wakeup.
switches_of() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
peak_of() { awk '/VmHWM/ { printf "%.1f\n", $2 / 1024 }' "/proc/$1/status"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

prepare_data() {
  local data=$1 sound=$2
  rm -rf "$data"
  mkdir -p "$data"
  if [ "$sound" = off ]; then
    printf 'wait 1.5\npress menu/mainmenu_btn_option.png\npress menu/option_btn_soundon.png\nwait 0.5\n' >"$work/off.txt"
    SDL_AUDIODRIVER=dummy "$binary" --headless --data "$data" --script "$work/off.txt" >/dev/null 2>&1
  fi
}

# Design units (480 x 800, origin top left) to window pixels: the design keeps its shape, centred.
to_window() {
  awk -v x="$1" -v y="$2" -v w="$win_w" -v h="$win_h" 'BEGIN {
    s = w / 480 < h / 800 ? w / 480 : h / 800
    printf "%d %d", (w - 480 * s) / 2 + x * s, (h - 800 * s) / 2 + y * s }'
}

click() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(to_window "$1" "$2") click 1
}

start_app() {
  local data=$1
  "$binary" --data "$data" --seed 1 >/dev/null 2>&1 &
  app_pid=$!
  window=$(xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | head -1)
  eval "$(xdotool getwindowgeometry --shell "$window" | awk -F= '/WIDTH/ { print "win_w=" $2 } /HEIGHT/ { print "win_h=" $2 }')"
}

stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

# The peer's start-up: CPU to its window, to 2.5 s in, and its peak memory then, into $work/peer-*.
peer_start() {
  local home pid
  home=$(mktemp -d -p "$work")
  # shellcheck disable=SC2086
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache $peer >/dev/null 2>&1 &
  pid=$!
  xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1
  cpu_of "$pid" >>"$work/peer-first"; echo >>"$work/peer-first"
  sleep 2.5
  cpu_of "$pid" >>"$work/peer-settled"; echo >>"$work/peer-settled"
  peak_of "$pid" >>"$work/peer-peak"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Seconds of CPU over $seconds for the running app, into $1; its wakeups a second into $1.wake.
idle() {
  local before after wake_before wake_after
  before=$(cpu_of "$app_pid")
  wake_before=$(switches_of "$app_pid")
  sleep "$seconds"
  after=$(cpu_of "$app_pid")
  wake_after=$(switches_of "$app_pid")
  awk -v a="$after" -v b="$before" 'BEGIN { printf "%.3f\n", a - b }' >>"$1"
  awk -v a="$wake_after" -v b="$wake_before" -v s="$seconds" 'BEGIN { printf "%.1f\n", (a - b) / s }' >>"$1.wake"
}

# A card dragged to and fro for $seconds: mouse moves at about 60 a second, as a hand makes them.
drag() {
  local before after end
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(to_window 24 200) mousedown 1
  before=$(cpu_of "$app_pid")
  end=$(($(date +%s%N) + seconds * 1000000000))
  local step=0
  while [ "$(date +%s%N)" -lt "$end" ]; do
    local x=$((24 + (step % 120) * 3))
    [ $(((step / 120) % 2)) -eq 1 ] && x=$((384 - (step % 120) * 3))
    # shellcheck disable=SC2046
    xdotool mousemove --window "$window" $(to_window "$x" $((200 + step % 40)))
    step=$((step + 1))
    sleep 0.016
  done
  after=$(cpu_of "$app_pid")
  xdotool mouseup 1
  awk -v a="$after" -v b="$before" 'BEGIN { printf "%.3f\n", a - b }' >>"$1"
}

: >"$work/first"; : >"$work/settled"; : >"$work/peak"; : >"$work/drag"
: >"$work/peer-first"; : >"$work/peer-settled"; : >"$work/peer-peak"
for sound in off on; do
  for screen in menu options table pause; do : >"$work/$sound-$screen"; : >"$work/$sound-$screen.wake"; done
done
for run in $(seq "$runs"); do
  for sound in off on; do
    data=$work/data$run-$sound
    prepare_data "$data" "$sound"
    start_app "$data"
    if [ "$sound" = on ]; then
      # A fresh data folder: the first screen is up once the window is mapped; xdotool's poll adds no CPU of ours.
      cpu_of "$app_pid" >>"$work/first"; echo >>"$work/first"
    fi
    sleep 2.5 # the intro's second, then the main menu settles
    if [ "$sound" = on ]; then
      cpu_of "$app_pid" >>"$work/settled"; echo >>"$work/settled"
      peak_of "$app_pid" >>"$work/peak"
    fi
    idle "$work/$sound-menu"
    click 446 104; sleep 1.5      # options
    idle "$work/$sound-options"
    menu_w=$win_w menu_h=$win_h
    stop_app

    echo "0 0 576 960 0" >"$data/desktop_window.txt"
    start_app "$data"
    sleep 2.5
    click 127 408; sleep 1.5      # Classic
    click 240 360; sleep 8        # one suit; the deal settles and its first save (its clock's second 5) is written
    idle "$work/$sound-table"
    [ "$sound" = off ] && drag "$work/drag"
    sleep 1
    click 458 100; sleep 1.5      # pause
    idle "$work/$sound-pause"
    stop_app
  done
  [ -n "$peer" ] && peer_start
  echo "run $run done" >&2
done

printf 'medians of %d runs, idle over %s s, menus in a %s x %s window, the table in %s x %s\n' "$runs" "$seconds" \
  "$menu_w" "$menu_h" "$win_w" "$win_h"
# A figure with its unit, and the peer's beside it with ours as a share of it.
beside() {
  local ours theirs
  ours=$(grep . "$work/$1" | median)
  if [ -z "$peer" ]; then
    echo "$ours $2"
    return
  fi
  theirs=$(grep . "$work/peer-$1" | median)
  awk -v o="$ours" -v t="$theirs" -v u="$2" 'BEGIN { printf "%s %s (peer %s %s, %.2f x)\n", o, u, t, u, (t > 0 ? o / t : 0) }'
}
printf 'cpu to first screen  %s\n' "$(beside first s)"
printf 'cpu to settled menu  %s\n' "$(beside settled s)"
printf 'peak rss to menu     %s\n' "$(beside peak MiB)"
for sound in off on; do
  for screen in menu options table pause; do
    printf 'idle %-8s sound %-3s %s s, %s wakeups/s\n' "$screen" "$sound" "$(median <"$work/$sound-$screen")" \
      "$(median <"$work/$sound-$screen.wake")"
  done
done
printf 'drag a card %s s      %s s\n' "$seconds" "$(median <"$work/drag")"
