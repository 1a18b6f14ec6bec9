#!/usr/bin/env python3
"""Prints each of our benchmarks as a ratio to its peers of the same run.

Benchmarks are named <case>/<implementation>. Ours are "murvane" (beside "sdl2" and "memcpy"),
"cached" (beside "cold"), "view" and "measure" (beside "render"), "read" and "read_paint"
(beside "convert"), "diff" (beside "parse") and "route" (beside "function" and "sdl_queue");
every other implementation of the same case is a peer. Reads the JSON that mrvbench writes with --benchmark_out_format=json.
"""

import json
import sys
from collections import defaultdict

OURS = ("murvane", "cached", "view", "measure", "read", "read_paint", "diff", "route")

# The most a ratio should be; the others are shown for information. A peer from another case
# is named <case>/<implementation>.
AIMS = {
    ("opaque_tiles", "sdl2"): 1.0,
    ("opaque_tiles", "memcpy"): 1.3,
    ("opaque_tiles_4k", "memcpy"): 1.3,
    ("keyed_tiles", "sdl2"): 1.0,
    ("stretch", "sdl2"): 1.0,
    ("panel_tiled", "sdl2"): 1.0,
    ("panel_large_phase", "opaque_tiles_4k/memcpy"): 1.2,
    ("demo_window", "memcpy"): 1.5,
    ("clipped_huge", "window"): 1.3,
    ("present", "surface"): 1.3,
    ("demo_reload", "render"): 1.0,
    ("labels_1k", "convert"): 10.0,
    ("labels_10k", "convert"): 10.0,
    ("labels_100k", "convert"): 10.0,
    ("form_diff_2k", "parse"): 5.0,
    ("form_diff_20k", "parse"): 5.0,
    ("form_diff_200k", "parse"): 5.0,
    # Ten times the controls beside the pointer: a move should cost no more.
    ("mouse_move_10k", "mouse_move_1k/route"): 1.2,
}

# Peers from another case: what a case of ours is measured against besides its own peers.
CROSS_PEERS = {
    "panel_large_phase": [("opaque_tiles_4k", "memcpy")],
    "mouse_move_10k": [("mouse_move_1k", "route")],
}

NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def times(benchmarks):
    """CPU nanoseconds per iteration by name (the machine may be shared, and CPU time counts only
    ours), the median of repetitions where there is one."""
    runs = defaultdict(list)
    medians = {}
    for b in benchmarks:
        name = b.get("run_name", b["name"])
        t = b["cpu_time"] * NANOSECONDS[b.get("time_unit", "ns")]
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[name] = t
        elif "error_occurred" not in b:
            runs[name].append(t)
    result = {name: sum(ts) / len(ts) for name, ts in runs.items()}
    result.update(medians)
    return result


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: ratios.py BENCH.json")
    try:
        with open(argv[1], encoding="utf-8") as f:
            report = json.load(f)
    except (OSError, ValueError) as e:
        sys.exit(f"cannot read {argv[1]}: {e}")

    cases = defaultdict(dict)  # case -> implementation -> ns, in the order of the run
    for name, t in times(report.get("benchmarks", [])).items():
        case, _, implementation = name.partition("/")
        if implementation:
            cases[case][implementation] = t

    rows = []
    for case, implementations in cases.items():
        for ours in (i for i in implementations if i in OURS):
            peers = [(peer, implementations[peer]) for peer in implementations if peer not in OURS]
            peers += [(f"{other_case}/{peer}", cases[other_case][peer])
                      for other_case, peer in CROSS_PEERS.get(case, []) if peer in cases.get(other_case, {})]
            for peer, t_peer in peers:
                ratio = implementations[ours] / t_peer
                aim = AIMS.get((case, peer))
                verdict = "" if aim is None else f"aim <= {aim:.2f}: " + ("met" if ratio <= aim else "MISSED")
                rows.append((case, ours, peer, implementations[ours], t_peer, ratio, verdict))
    if not rows:
        sys.exit(f"{argv[1]} holds no <case>/<implementation> pair of ours and a peer")

    ours_width = max(9, *(len(r[1]) + 1 for r in rows))
    peer_width = max(8, *(len(r[2]) + 1 for r in rows))
    print(f"{'case':<18}{'ours':<{ours_width}}{'peer':<{peer_width}}{'ours cpu ns':>13}{'peer cpu ns':>13}{'ratio':>10}")
    for case, ours, peer, t_ours, t_peer, ratio, verdict in rows:
        print(f"{case:<18}{ours:<{ours_width}}{peer:<{peer_width}}{t_ours:>13.1f}{t_peer:>13.1f}{ratio:>10.2f}  {verdict}")


if __name__ == "__main__":
    main(sys.argv)
