#!/usr/bin/env bash
# Desktop figures of the real window under Xvfb: CPU from exec to the first screen, peak memory to the main
# menu, and the CPU each screen burns in 10 s of idling (main menu, options, the table with its clock, pause).
# Medians of --runs runs (default 5). Sound is off (switched off by a headless run in the same data folder)
# unless --sound on. Needs Xvfb and xdotool (scripts/deps installs both).
#
#   bench/idle_cpu.sh [--runs N] [--binary build/spider] [--display :95] [--sound on|off] [--seconds 10]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
binary=$root/build/spider
display=:95
runs=5
sound=off
seconds=10
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --sound) sound=$2; shift 2 ;;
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
# CPU seconds (user + system) of a process so far.
cpu_of() { awk -v hz="$hz" '{ printf "%.3f", ($14 + $15) / hz }' "/proc/$1/stat"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

prepare_data() {
  local data=$1
  rm -rf "$data"
  mkdir -p "$data"
  if [ "$sound" = off ]; then
    printf 'wait 1.5\npress menu/mainmenu_btn_option.png\npress menu/option_btn_soundon.png\nwait 0.5\n' >"$work/off.txt"
    SDL_AUDIODRIVER=dummy "$binary" --headless --data "$data" --script "$work/off.txt" >/dev/null 2>&1
  fi
}

# Window clicks in window pixels (the window opens at 480 x 800, the design size).
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

start_app() {
  local data=$1
  "$binary" --data "$data" --seed 1 >/dev/null 2>&1 &
  app_pid=$!
  window=$(xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | head -1)
}

stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

# idle seconds of CPU over $seconds for the running app
idle() {
  local before after
  before=$(cpu_of "$app_pid")
  sleep "$seconds"
  after=$(cpu_of "$app_pid")
  awk -v a="$after" -v b="$before" 'BEGIN { printf "%.3f\n", a - b }'
}

: >"$work/first"; : >"$work/peak"; : >"$work/menu"; : >"$work/options"; : >"$work/table"; : >"$work/pause"
for run in $(seq "$runs"); do
  data=$work/data$run
  prepare_data "$data"
  start_app "$data"
  # The first screen is up once the window is mapped and drawn; xdotool's poll adds no CPU of ours.
  cpu_of "$app_pid" >>"$work/first"; echo >>"$work/first"
  sleep 2.5 # the intro's second, then the main menu settles
  awk '/VmHWM/ { printf "%.1f\n", $2 / 1024 }' "/proc/$app_pid/status" >>"$work/peak"
  idle >>"$work/menu"
  click "$window" 446 104; sleep 1.5      # options
  idle >>"$work/options"
  stop_app

  start_app "$data"
  sleep 2.5
  click "$window" 127 408; sleep 1.5      # Classic
  click "$window" 240 360; sleep 4        # one suit; the deal settles
  idle >>"$work/table"
  click "$window" 458 100; sleep 1.5      # pause
  idle >>"$work/pause"
  stop_app
  echo "run $run done" >&2
done

printf 'medians of %d runs, sound %s, idle over %s s\n' "$runs" "$sound" "$seconds"
printf 'cpu to first screen  %s s\n' "$(grep . "$work/first" | median)"
printf 'peak rss to menu     %s MiB\n' "$(median <"$work/peak")"
for screen in menu options table pause; do
  printf 'idle %-8s         %s s\n' "$screen" "$(median <"$work/$screen")"
done
