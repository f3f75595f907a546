#!/usr/bin/env python3
"""Grades the stage table by how hard its stages really are: every stage is dealt over many seeds by the game's own
layout generator (seeds 1..N, as `spider-solve --stage K` deals it) and decided within a node budget, and the
tool writes a table of win rate, median solution length and median nodes per stage.

    tools/grade_stages.py [--build build] [--stages assets/stageinfotxt/stagedata.txt] [--seeds 40]
                          [--first-seed 1] [--nodes 1000000] [--jobs 8] [--out stage_grades.md]

The answers depend only on the seeds and the node budget, so a run is reproducible.
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def grade(build, stages, stage, first_seed, seeds, nodes):
    out = subprocess.run([os.path.join(build, "spider-solve"), "--stage", str(stage), "--stages", stages,
                          "--seed", str(first_seed), "--count", str(seeds), "--json", "--budget-ms", "0",
                          "--budget-nodes", str(nodes)], check=True, capture_output=True, text=True).stdout
    answers = [json.loads(line) for line in out.splitlines() if line.strip()]
    won = [a for a in answers if a["result"] == "won"]
    lost = [a for a in answers if a["result"] == "lost"]
    return {
        "stage": stage,
        "suits": answers[0]["suits"] if answers else 0,
        "deals": len(answers),
        "won": len(won),
        "lost": len(lost),
        "win_rate": len(won) / len(answers) if answers else 0.0,
        "median_moves": statistics.median(len(a["moves"]) for a in won) if won else None,
        "median_nodes": statistics.median(a["nodes"] for a in answers) if answers else 0,
    }


def read_rows(stages):
    with open(stages) as f:
        return [line.strip() for line in f if len(line.strip()) >= 4]


def trend(grades):
    """Rank correlation of the stage number with hardness (median nodes, then fewer wins)."""
    def ranks(values):
        order = sorted(range(len(values)), key=lambda i: values[i])
        r = [0.0] * len(values)
        i = 0
        while i < len(order):
            j = i
            while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
                j += 1
            for k in range(i, j + 1):
                r[order[k]] = (i + j) / 2.0
            i = j + 1
        return r
    x = ranks([g["stage"] for g in grades])
    y = ranks([(g["median_nodes"], -g["win_rate"]) for g in grades])
    mx, my = statistics.mean(x), statistics.mean(y)
    sxy = sum((a - mx) * (b - my) for a, b in zip(x, y))
    sxx = sum((a - mx) ** 2 for a in x)
    syy = sum((b - my) ** 2 for b in y)
    return sxy / (sxx * syy) ** 0.5 if sxx and syy else 0.0


def groups(grades, rows):
    """Consecutive stages with the same level, completed runs and piles, with their pooled figures."""
    out = []
    for g, row in zip(grades, rows):
        v = [int(x) for x in row.split(",")]
        key = (v[0], len(str(v[1])) if v[1] > 0 else 0, v[2])
        if not out or out[-1]["key"] != key:
            out.append({"key": key, "first": g["stage"], "stages": []})
        out[-1]["stages"].append(g)
    for grp in out:
        stages = grp["stages"]
        grp["last"] = stages[-1]["stage"]
        grp["median_nodes"] = statistics.median(s["median_nodes"] for s in stages)
        grp["win_rate"] = sum(s["won"] for s in stages) / max(1, sum(s["deals"] for s in stages))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--stages", default=os.path.join(ROOT, "assets", "stageinfotxt", "stagedata.txt"))
    parser.add_argument("--seeds", type=int, default=40, help="deals per stage")
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--nodes", type=int, default=1000000)
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--out", default="-")
    args = parser.parse_args()

    rows = read_rows(args.stages)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        grades = list(pool.map(lambda k: grade(args.build, args.stages, k, args.first_seed, args.seeds, args.nodes),
                               range(1, len(rows) + 1)))

    lines = ["# Stage grades", "",
             "%d stages, seeds %d..%d, %d nodes per deal; rank correlation of stage number with hardness %.2f"
             % (len(grades), args.first_seed, args.first_seed + args.seeds - 1, args.nodes, trend(grades)), "",
             "| stage | row | suits | won | lost | win rate | median moves | median nodes |",
             "| ---: | --- | ---: | ---: | ---: | ---: | ---: | ---: |"]
    for g, row in zip(grades, rows):
        moves = "%g" % g["median_moves"] if g["median_moves"] is not None else "-"
        lines.append("| %d | %s | %d | %d | %d | %.0f%% | %s | %g |" % (
            g["stage"], row, g["suits"], g["won"], g["lost"], 100 * g["win_rate"], moves, g["median_nodes"]))
    lines += ["", "By group (level, runs already home, stock piles), in play order:", "",
              "| stages | suits | runs home | piles | win rate | median of the stages' median nodes | harder than the group before |",
              "| --- | ---: | ---: | ---: | ---: | ---: | --- |"]
    previous = None
    for grp in groups(grades, rows):
        level, runs, piles = grp["key"]
        harder = "-" if previous is None else (
            "yes" if (grp["median_nodes"], -grp["win_rate"]) > (previous["median_nodes"], -previous["win_rate"]) else "NO")
        lines.append("| %d-%d | %d | %d | %d | %.0f%% | %g | %s |" % (
            grp["first"], grp["last"], {1: 1, 2: 2, 3: 4}[level], runs, piles, 100 * grp["win_rate"],
            grp["median_nodes"], harder))
        previous = grp
    text = "\n".join(lines) + "\n"
    if args.out == "-":
        sys.stdout.write(text)
    else:
        with open(args.out, "w") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
