#!/usr/bin/env bash
# Builds the release preset and runs every benchmark: the cipher programs, then
# the end-to-end comparison of add, extract and wipe (bench/end_to_end.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target bench_ciphers bench_end_to_end
build/release/bench/bench_ciphers
bench/end_to_end.sh build/release
