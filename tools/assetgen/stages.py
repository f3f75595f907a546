"""The stage table: 120 stages from one-suit deals with runs already completed up to full four-suit deals.

A row is: level, completed suits (one digit per run, suit + 1), stock piles, ten column counts, time limit,
seconds left needed for the third star, seconds left needed for the second star. 13 x runs + 10 x piles + the
columns = 104 in every row.
"""
import os

# (level, completed runs, piles, stages) groups in play order. Each group is harder than the one before as
# tools/grade_stages.py measures it (median solver nodes over 40 seeds at 1M nodes a deal, win rate): at one
# suit 56, 72, 88, 103, 119; at two suits about 150, 250, 650, 2000, 10000; at four suits about 20000 with
# three runs home and two piles (fewer piles leave more cards face down), 75000, 600000 (50-80% won) and past
# the budget (10-15% won). Four suits with four runs home (about 2000) would be easier than the last two-suit
# stages, so the four-suit stages start at three runs.
PLAN = [
    (1, 4, 2, 6), (1, 3, 3, 6), (1, 2, 3, 6), (1, 1, 4, 6), (1, 0, 5, 6),
    (2, 4, 2, 6), (2, 3, 3, 8), (2, 2, 3, 8), (2, 1, 4, 8), (2, 0, 5, 10),
    (3, 3, 2, 10), (3, 2, 3, 12), (3, 1, 4, 14), (3, 0, 5, 14),
]

# seconds a good player spends per card still to sort, by level
PACE = {1: 2.6, 2: 4.8, 3: 8.0}

# column shapes, as weights for the ten columns
SHAPES = [
    (1, 1, 1, 1, 1, 1, 1, 1, 1, 1),
    (3, 3, 3, 3, 2, 2, 2, 2, 2, 2),
    (2, 2, 2, 2, 2, 2, 3, 3, 3, 3),
    (4, 3, 2, 2, 1, 1, 2, 2, 3, 4),
    (1, 2, 3, 3, 4, 4, 3, 3, 2, 1),
    (1, 1, 2, 2, 3, 3, 4, 4, 5, 5),
    (3, 1, 3, 1, 3, 1, 3, 1, 3, 1),
    (5, 5, 4, 4, 3, 3, 2, 2, 1, 1),
]


def split(total, weights):
    """Largest-remainder split of total cards over the columns, at least one card each."""
    n = len(weights)
    base = [1] * n
    rest = total - n
    wsum = float(sum(weights))
    exact = [rest * w / wsum for w in weights]
    floor = [int(e) for e in exact]
    left = rest - sum(floor)
    order = sorted(range(n), key=lambda i: (-(exact[i] - floor[i]), i))
    for i in order[:left]:
        floor[i] += 1
    return [b + f for b, f in zip(base, floor)]


def suits_digits(level, runs, index):
    """The completed suits as the table's decimal digits (suit + 1), never more runs of a suit than exist."""
    if runs == 0:
        return 0
    if level == 1:
        suits = [0] * runs
    elif level == 2:
        suits = [(index + k) % 2 for k in range(runs)]
    else:
        suits = [(index + k) % 4 for k in range(runs)]
    # digits are read from the lowest one up, so build the number from the last suit down
    value = 0
    for s in reversed(suits):
        value = value * 10 + (s + 1)
    return value


def round10(v):
    return int(round(v / 10.0)) * 10


def rows():
    out = []
    index = 0
    for level, runs, piles, count in PLAN:
        for j in range(count):
            columns = 104 - 13 * runs - 10 * piles
            cols = split(columns, SHAPES[index % len(SHAPES)])  # every shape in turn
            cards = 13 * (8 - runs)
            good = round10(cards * PACE[level] + piles * 6)
            # later stages of a group ask a little more
            good = max(60, good - round10(good * 0.04 * (j % 3)))
            limit = round10(good * 2.0)
            star3 = limit - good
            star2 = limit - round10(good * 1.5)
            out.append([level, suits_digits(level, runs, index), piles] + cols + [limit, star3, star2])
            index += 1
    return out


def check(row):
    digits = len(str(row[1])) if row[1] > 0 else 0
    return 13 * digits + 10 * row[2] + sum(row[3:13]) == 104


def write(path):
    table = rows()
    for i, r in enumerate(table):
        if len(r) != 16 or not check(r):
            raise SystemExit("stage %d is inconsistent: %s" % (i + 1, r))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        for r in table:
            f.write(",".join(str(v) for v in r) + "\n")
    return len(table)
