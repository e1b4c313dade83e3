#!/usr/bin/env bash
# Builds the archive fuzz target with the "fuzz" preset (clang, libFuzzer) and
# runs it for a bounded time on a seed corpus made first by the archive engine.
# Usage: tools/fuzz.sh [seconds]   (default 600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
build=build/fuzz

cmake --preset fuzz >/dev/null
binaries="$build/fuzz"
cmake --build "$build" -j2 --target fuzz_archive_extract fuzz_make_seeds

corpus="$build/corpus"
rm -rf "$corpus/seeds"
mkdir -p "$corpus/seeds" "$corpus/found" "$build/artifacts"
"$binaries/fuzz_make_seeds" "$corpus/seeds"

"$binaries/fuzz_archive_extract" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$corpus/found" "$corpus/seeds"
