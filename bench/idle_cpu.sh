#!/usr/bin/env bash
# Desktop figures of the real window under Xvfb: CPU from exec to the first screen, peak memory to the main
# menu, the CPU and the wakeups (context switches of every thread) each screen costs in 10 s of idling (main
# menu, options, the table with its clock, pause), once with the sound off (switched off by a headless run in
# the same data folder) and once with music on, and the CPU of dragging a card to and fro for 10 s.
# Medians of --runs runs (default 5). The window opens at the size it chooses for the screen; clicks are
# given in design units and scaled to it. Needs Xvfb and xdotool (scripts/deps installs both).
#
#   bench/idle_cpu.sh [--runs N] [--binary build/spider] [--display :95] [--seconds 10]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
binary=$root/build/spider
display=:95
runs=5
seconds=10
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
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

: >"$work/first"; : >"$work/peak"; : >"$work/drag"
for sound in off on; do
  for screen in menu options table pause; do : >"$work/$sound-$screen"; : >"$work/$sound-$screen.wake"; done
done
for run in $(seq "$runs"); do
  for sound in off on; do
    data=$work/data$run-$sound
    prepare_data "$data" "$sound"
    start_app "$data"
    if [ "$sound" = off ]; then
      # The first screen is up once the window is mapped and drawn; xdotool's poll adds no CPU of ours.
      cpu_of "$app_pid" >>"$work/first"; echo >>"$work/first"
    fi
    sleep 2.5 # the intro's second, then the main menu settles
    [ "$sound" = off ] && awk '/VmHWM/ { printf "%.1f\n", $2 / 1024 }' "/proc/$app_pid/status" >>"$work/peak"
    idle "$work/$sound-menu"
    click 446 104; sleep 1.5      # options
    idle "$work/$sound-options"
    stop_app

    start_app "$data"
    sleep 2.5
    click 127 408; sleep 1.5      # Classic
    click 240 360; sleep 4        # one suit; the deal settles
    idle "$work/$sound-table"
    [ "$sound" = off ] && drag "$work/drag"
    sleep 1
    click 458 100; sleep 1.5      # pause
    idle "$work/$sound-pause"
    stop_app
  done
  echo "run $run done" >&2
done

printf 'medians of %d runs, idle over %s s, window %s x %s\n' "$runs" "$seconds" "$win_w" "$win_h"
printf 'cpu to first screen  %s s\n' "$(grep . "$work/first" | median)"
printf 'peak rss to menu     %s MiB\n' "$(median <"$work/peak")"
for sound in off on; do
  for screen in menu options table pause; do
    printf 'idle %-8s sound %-3s %s s, %s wakeups/s\n' "$screen" "$sound" "$(median <"$work/$sound-$screen")" \
      "$(median <"$work/$sound-$screen.wake")"
  done
done
printf 'drag a card %s s      %s s\n' "$seconds" "$(median <"$work/drag")"
