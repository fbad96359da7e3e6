#!/usr/bin/env python3
"""Weighs rules that take a whole-trace fit's toe in place of the rules' unsure one.

Reads the "refit," lines `kx_analysis_eval` prints with KX_EVAL_REFIT_DUMP=1 (run it with a
margin no fit can win by, e.g. KX_EVAL_REFIT=1000, so that the toes stay the rules' and every
fit is listed) and prints, for each rule and margin, how many
toes taking the fits' toe would mend and break, and which.

    bench/evaluation/refit_rules.py OUTPUT [OUTPUT ...]
"""
import collections
import sys

FREE, FIXED, SPRING = 0, 1, 2


def read(paths):
    piles = collections.defaultdict(list)
    for path in paths:
        with open(path) as f:
            for line in f:
                if not line.startswith("refit,"):
                    continue
                v = line.strip().split(",")
                piles[v[1]].append({
                    "rules": float(v[2]), "wave": float(v[3]), "true": float(v[4]),
                    "tolerance": float(v[5]), "start": float(v[6]), "toe": int(v[7]),
                    "fitted": float(v[8]), "residual": float(v[9]), "rise": float(v[10]),
                })
                if len(v) > 15:  # the fitted model's soil, damping and toe
                    piles[v[1]][-1].update({
                        "soil": float(v[11]), "soilHz": float(v[12]), "smoothing": float(v[13]),
                        "toeDashpot": float(v[14]), "toeHz": float(v[15]),
                    })
    return piles


def rules_residual(fits):
    """The best fit of a toe at the rules' time, of any kind."""
    return min(f["residual"] for f in fits if f["fitted"] == fits[0]["rules"] == f["start"])


def best_overall(fits, margin):
    """The best fit's toe where it lies 0.4 rise or more off and wins by the margin."""
    p = fits[0]
    rules = rules_residual(fits)
    best = min(fits, key=lambda f: f["residual"])
    if abs(best["fitted"] - p["rules"]) > 0.4 * p["rise"] and best["residual"] * margin < rules:
        return best["fitted"]
    return None


def other_kind(fits, margin):
    """Only a toe of the other kind than the wave read implies (inverted: in rock), winning by
    the margin against every fit of that kind and the rules' toe's."""
    p = fits[0]
    rock = p["wave"] < 0
    same = min(f["residual"] for f in fits if (f["toe"] == FIXED) == rock)
    other = min((f for f in fits if (f["toe"] == FIXED) != rock), key=lambda f: f["residual"])
    beaten = min(same, rules_residual(fits))
    if abs(other["fitted"] - p["rules"]) > 0.4 * p["rise"] and other["residual"] * margin < beaten:
        return other["fitted"]
    return None


def earlier_upright(fits, margin):
    """As other_kind, only where the rules read an inverted wave and the fit puts a free or
    spring toe before it (the soil's answer or a spring's second half taken for the toe)."""
    p = fits[0]
    if p["wave"] >= 0:
        return None
    t = other_kind(fits, margin)
    return t if t is not None and t < p["rules"] else None


def soft_earlier_upright(fits, margin):
    """As earlier_upright, only where that fit's toe is soft: free, or on a spring of at most
    500 Hz, its dashpot at most half the pile's impedance (a stiff spring on a heavy dashpot
    is how the model bends a toe in rock's echo to its own damping, a rise early)."""
    t = earlier_upright(fits, margin)
    if t is None:
        return None
    other = min((f for f in fits if f["toe"] != FIXED), key=lambda f: f["residual"])
    if "toeHz" not in other:
        return None  # a dump without the fitted models
    if (other["toe"] == SPRING and other["toeHz"] > 500) or other["toeDashpot"] > 0.5:
        return None
    return t


def main():
    piles = read(sys.argv[1:])
    print(f"{len(piles)} unsure toes")
    for name, rule in (("best overall", best_overall), ("the other kind", other_kind),
                       ("an earlier upright toe", earlier_upright),
                       ("a soft earlier toe", soft_earlier_upright)):
        for margin in (1.0, 1.2, 1.5, 2.0, 3.0):
            mended, broken = [], []
            for pile, fits in sorted(piles.items()):
                t = rule(fits, margin)
                if t is None:
                    continue
                p = fits[0]
                was = abs(p["rules"] - p["true"]) <= p["tolerance"]
                now = abs(t - p["true"]) <= p["tolerance"]
                if was and not now:
                    broken.append(pile)
                elif now and not was:
                    mended.append(pile)
            print(f"{name:24s} margin {margin:3.1f}: mended {len(mended):3d}, broken "
                  f"{len(broken):3d}  " + " ".join(["+" + m for m in mended] +
                                                   ["-" + b for b in broken]))


if __name__ == "__main__":
    main()
