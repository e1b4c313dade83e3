#!/usr/bin/env bash
# Runs bench_directory_listing and sets its medians side by side: a directory
# of 20,000 files listed into the main dialog's file list against reading and
# sorting its names without a list box, and the same for 5,000 files. Goal: at
# most 3 times.
# Usage: bench/directory_listing.sh [build directory]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
report="$build/bench/directory_listing.json"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_directory_listing" --benchmark_out="$report" --benchmark_out_format=json
python3 - "$report" <<'PYTHON'
import json, sys
medians, entries = {}, {}
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("aggregate_name") == "median":
        name = "/".join(run["run_name"].split("/")[:2])
        medians[name] = run["real_time"]
        entries[name] = run.get("entries", 0)
print()
print("Medians of five runs, milliseconds")
for files in (20000, 5000):
    listing, reading = medians[f"BM_ListIntoMainDialog/{files}"], medians[f"BM_ReadAndSortNames/{files}"]
    print(f"directory of {files} files:")
    print(f"  list 300 of the main dialog {listing:8.2f}   ({entries[f'BM_ListIntoMainDialog/{files}']:.0f} entries)")
    print(f"  read and sort the names     {reading:8.2f}   ({entries[f'BM_ReadAndSortNames/{files}']:.0f} names)")
    print(f"  ratio {listing / reading:.2f} (goal <= 3)")
PYTHON
