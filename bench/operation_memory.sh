#!/usr/bin/env bash
# Replays the fuzz target's list-and-extract many thousand times in an
# optimised build without sanitizers and prints the heap in use and the
# resident size as the runs go on; a flat line means no state grows per operation.
# Usage: bench/operation_memory.sh [runs]   (default 32768; the flushes of each
# extraction make it take minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-32768}"
cmake --preset release >/dev/null
cmake --build --preset release --target bench_operation_memory bench_make_seeds
seeds="$(mktemp -d)"
trap 'rm -rf "$seeds"' EXIT
build/release/bench/bench_make_seeds "$seeds"
build/release/bench/bench_operation_memory "$seeds" "$runs"
