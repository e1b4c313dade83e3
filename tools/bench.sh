#!/usr/bin/env bash
# Builds the release preset and runs every benchmark: the cipher programs, the
# encryption inside the progress dialog, the end-to-end comparison of add,
# extract and wipe (bench/end_to_end.sh), the directory listing into the main
# dialog (bench/directory_listing.sh), the start-up of vorlex20 beside a
# minimal Qt program (bench/start_up.sh) and the file selection's recursive
# update beside find (bench/selection_walk.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target bench_ciphers bench_end_to_end bench_progress_dialog \
    bench_directory_listing bench_minimal_window vorlex20 bench_selection_walk
build/release/bench/bench_ciphers --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
QT_QPA_PLATFORM=offscreen build/release/bench/bench_progress_dialog
bench/end_to_end.sh build/release
bench/directory_listing.sh build/release
bench/start_up.sh build/release
bench/selection_walk.sh build/release
