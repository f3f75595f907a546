#!/bin/sh
# The solver over 1,000 Classic deals a level (seeds 1..1000, 1 s each), both empty-column deal rules, in
# parallel processes pinned to one core each; every won line is replayed through the game's rules by
# spider-solve itself (a line that does not replay fails the run). Prints each figure beside the one the
# README's table held before the solver's last change.
#   bench/bench_solver_sweep.sh [BUILD_DIR] [DEALS] [BUDGET_MS]      (SWEEP_SUITS="4" for one level)
set -eu
build=${1:-build}
deals=${2:-1000}
budget=${3:-1000}
solve="$build/spider-solve"
[ -x "$solve" ] || { echo "no $solve: build first" >&2; exit 1; }
# One process a free core (SWEEP_JOBS to choose): timings taken on a busy machine are not one core's.
busy=$(cut -d. -f1 /proc/loadavg)
cores=${SWEEP_JOBS:-$(( $(nproc) - busy ))}
[ "$cores" -ge 1 ] || cores=1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
for suits in ${SWEEP_SUITS:-1 2 4}; do
    for rule in on off; do
        chunk=$(( (deals + cores - 1) / cores ))
        i=0
        pids=""
        while [ $((i * chunk)) -lt "$deals" ]; do
            first=$((1 + i * chunk))
            count=$chunk
            [ $((first + count - 1)) -gt "$deals" ] && count=$((deals - first + 1))
            taskset -c $((i % $(nproc))) "$solve" --suits "$suits" --empty-deal "$rule" --seed "$first" \
                --count "$count" --budget-ms "$budget" --json >"$out/$suits-$rule-$i.json" 2>"$out/$suits-$rule-$i.err" &
            pids="$pids $!"
            i=$((i + 1))
        done
        for p in $pids; do wait "$p" || failed=1; done
    done
done
[ "$failed" = 0 ] || { cat "$out"/*.err >&2; echo "a won line did not replay" >&2; }
python3 - "$out" <<'PY'
import glob, json, os, sys, statistics
out = sys.argv[1]
# The README's figures before: won %, median ms, median moves.
before = {("1","on"):(100,0.6,116),("1","off"):(100,27,100),("2","on"):(100,7.2,155),
          ("2","off"):(100,10.6,150),("4","on"):(99.6,114,154),("4","off"):(99.5,113,154)}
print("| suits | rule | won (before) | lost | unknown | median ms (before) | p99 ms | median moves (before) |")
print("| --- | --- | --- | --- | --- | --- | --- | --- |")
for suits in ("1","2","4"):
    for rule in ("on","off"):
        rows = []
        for f in glob.glob(os.path.join(out, f"{suits}-{rule}-*.json")):
            rows += [json.loads(l) for l in open(f) if l.startswith("{")]
        if not rows: continue
        won = [r for r in rows if r["result"] == "won"]
        lost = sum(r["result"] == "lost" for r in rows)
        ms = sorted(r["ms"] for r in rows)
        moves = [len(r["moves"]) for r in won]
        b = before[(suits, rule)]
        print(f"| {suits} | {'default' if rule == 'on' else 'off'} | {100*len(won)/len(rows):.1f} % ({b[0]} %) | {lost} | "
              f"{len(rows)-len(won)-lost} | {statistics.median(ms):.1f} ({b[1]}) | {ms[int(0.99*(len(ms)-1))]:.0f} | "
              f"{statistics.median(moves) if moves else 0:.0f} ({b[2]}) |")
        slow = [r["seed"] for r in rows if r["result"] != "won"]
        if slow: print(f"  not won: {sorted(slow)}", file=sys.stderr)
PY
exit $failed
