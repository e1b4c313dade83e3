#!/usr/bin/env bash
# Runs bench_selection_walk and sets its medians side by side: the recursive
# update of the file selection over 100,000 files (10 of them matching)
# against `find DIR -iname PATTERN` on the same tree.
# Usage: bench/selection_walk.sh [build directory]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
report="$build/bench/selection_walk.json"
"$build/bench/bench_selection_walk" --benchmark_out="$report" --benchmark_out_format=json
python3 - "$report" <<'PYTHON'
import json, sys
medians = {}
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("aggregate_name") == "median":
        medians[run["run_name"].split("/")[0]] = run["real_time"]
walk, find = medians["BM_RecursiveUpdate"], medians["BM_FindIname"]
print()
print("Medians of five runs, milliseconds (100,000 files, 10 matching)")
print(f"recursive update {walk:7.1f}   find -iname {find:7.1f}   ratio {walk / find:4.2f} (goal <= 1.5)")
PYTHON
