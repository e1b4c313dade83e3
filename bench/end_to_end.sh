#!/usr/bin/env bash
# Runs bench_end_to_end and sets its medians side by side: add and extract of a
# 256 MiB file against the cipher stage alone plus twice a `cp` of the file,
# and the wipe against `shred -n 0 -z` on the same file system.
# Usage: bench/end_to_end.sh [build directory]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
report="$build/bench/end_to_end.json"
"$build/bench/bench_end_to_end" --benchmark_out="$report" --benchmark_out_format=json
python3 - "$report" <<'PYTHON'
import json, sys
medians = {}
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("aggregate_name") == "median":
        medians[run["run_name"].split("/iterations")[0]] = run["real_time"]
copy = medians["BM_Copy"]
print()
print("Medians of five runs, milliseconds (256 MiB file)")
for cipher, arg in (("DES", 1), ("Z-Uvore", 0)):
    for operation, stage in (("add", f"BM_CipherStage/{arg}/1"), ("extract", f"BM_CipherStage/{arg}/0")):
        whole = medians[f"BM_{operation.capitalize()}/{arg}"]
        budget = medians[stage] + 2 * copy
        print(f"{operation:8} {cipher:8} {whole:8.0f}   stage {medians[stage]:6.0f} + 2 x cp {copy:4.0f} = {budget:6.0f}"
              f"   ratio {whole / budget:4.2f}")
print(f"cp followed by fsync of the copy (what this disk takes to hold the file for sure): {medians['BM_DurableCopy']:.0f}")
wipe, shred = medians["BM_Wipe"], medians["BM_Shred"]
print(f"wipe {wipe:.0f}  shred -n 0 -z {shred:.0f}   throughput {shred / wipe:.2f} x shred's (goal >= 0.9)")
PYTHON
