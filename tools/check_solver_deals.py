#!/usr/bin/env python3
"""Checks that spider-solve deals exactly what the game deals: for each seed and number of suits, the first
Classic deal of `spider --headless --seed S` (main menu, Classic, the level's button) against
`spider-solve --show-deal`; with --winnable, the deals of `spider --winnable` against `spider-solve --winnable`.

    tools/check_solver_deals.py [--build build] [--seeds 1-20] [--suits 1,2,4] [--winnable]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

LEVEL_BUTTON = {1: "game/game_btn_lv0.png", 2: "game/game_btn_lv1.png", 4: "game/game_btn_lv2.png"}


def game_deal(build, seed, suits, work, extra):
    script = os.path.join(work, "deal.txt")
    dump = os.path.join(work, "dump.json")
    with open(script, "w") as f:
        f.write("wait 4\npress menu/mainmenu_btn_classic.png\nframes 2\npress %s\nwait 3\ndump %s\n"
                % (LEVEL_BUTTON[suits], dump))
    data = tempfile.mkdtemp(dir=work)  # a fresh data folder: no saved game to continue
    subprocess.run([os.path.join(build, "spider"), "--headless", "--data", data, "--seed", str(seed),
                    "--script", script] + extra, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(dump) as f:
        table = json.load(f)["table"]
    return {k: table[k] for k in ("field", "home", "deck")}


def solver_deal(build, seed, suits, extra):
    out = subprocess.run([os.path.join(build, "spider-solve"), "--show-deal", "--suits", str(suits),
                          "--seed", str(seed)] + extra, check=True, capture_output=True, text=True).stdout
    deal = json.loads(out)
    return {k: deal[k] for k in ("field", "home", "deck")}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--seeds", default="1-20", help="first-last")
    parser.add_argument("--suits", default="1,2,4")
    parser.add_argument("--winnable", action="store_true")
    args = parser.parse_args()
    first, _, last = args.seeds.partition("-")
    seeds = range(int(first), int(last or first) + 1)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for suits in (int(s) for s in args.suits.split(",")):
            for seed in seeds:
                extra = ["--winnable"] if args.winnable else []
                same = game_deal(args.build, seed, suits, work, extra) == solver_deal(args.build, seed, suits, extra)
                failures += not same
                if not same:
                    print("seed %d suits %d: the deals differ" % (seed, suits))
    total = len(seeds) * len(args.suits.split(","))
    print("%d of %d deals the same" % (total - failures, total))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
