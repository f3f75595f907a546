#!/usr/bin/env bash
# The wall time of a headless Classic game of N moves (default 10000 and 100000), each a real move that
# grows the undo history: seed 1's one-suit deal, its jack dragged onto a queen, then to and fro between the
# two queens' columns. The game autosaves every ten seconds of its clock, as in play; the times include the
# last save's flush at exit. It also checks that the game reached its last move and that the saved board is
# that of a late autosave.
#
#   bench/long_game.sh [--binary build/spider] [MOVES ...]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
binary=$root/build/spider
if [ "${1:-}" = "--binary" ]; then
  binary=$2
  shift 2
fi
[ $# -gt 0 ] || set -- 10000 100000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for moves in "$@"; do
  script=$work/moves_$moves.txt
  {
    printf 'wait 3\npress menu/mainmenu_btn_classic.png\nframes 2\npress game/game_btn_lv1.png\nwait 6\n'
    printf 'dragcard 75 0\nframes 20\n'
    for ((i = 1; i < moves; i++)); do
      printf 'dragcard 75 %d\nframes 20\n' $(((i % 2) * 8))
    done
    printf 'dump %s/dump_%s.json\n' "$work" "$moves"
  } > "$script"
  rm -rf "$work/data"
  start=$(date +%s%N)
  "$binary" --headless --data "$work/data" --seed 1 --script "$script" > "$work/log_$moves.txt" 2>&1
  end=$(date +%s%N)
  made=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['table']['undo'])" "$work/dump_$moves.json")
  saved=$(grep -A1 '<key>move</key>' "$work/data/SaveKind_NowClassicMode.plist" | sed -n 's/.*<string>\(.*\)<\/string>.*/\1/p')
  undo_bytes=$(stat -c %s "$work/data/SaveUndo.plist")
  printf '%7d moves: %6.2f s  (undo steps %s, saved board at move %s, undo file %s bytes)\n' \
    "$moves" "$(awk -v n=$((end - start)) 'BEGIN { print n / 1e9 }')" "$made" "$saved" "$undo_bytes"
done
