"""A figure and its goal for bench/run-all's table: one line appended to the
file QOR_BENCH_FIGURES names (nothing when it is unset), as figures.h
writes them."""

import os


def record(what, goal, measured, met):
    path = os.environ.get("QOR_BENCH_FIGURES")
    if not path:
        return
    with open(path, "a") as f:
        f.write("%s\t%s\t%s\t%s\n" % (what, goal, measured,
                                      "met" if met else "MISSED"))
