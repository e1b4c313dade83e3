#!/usr/bin/env bash
# Builds the archive fuzz target with the "fuzz" preset (clang, libFuzzer) and
# runs it for a bounded time on a seed corpus made first by the archive engine.
# Usage: tools/fuzz.sh [seconds]   (default 600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
build=build/fuzz

if grep -q 'add_subdirectory(fuzz)' CMakeLists.txt; then
    cmake --preset fuzz >/dev/null
    binaries="$build/fuzz"
else
    # The top level does not include fuzz/ yet: build it beside the project.
    wrapper="$build/wrapper"
    mkdir -p "$wrapper"
    cat >"$wrapper/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(VorlexFuzz LANGUAGES C CXX)
add_subdirectory("$PWD" vorlex)
add_subdirectory("$PWD/fuzz" fuzz)
CMAKE
    cmake -S "$wrapper" -B "$build/wrapped" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVORLEX_FUZZ=ON -DVORLEX_TESTS=OFF >/dev/null
    build="$build/wrapped"
    binaries="$build/fuzz"
fi
cmake --build "$build" -j2 --target fuzz_archive_extract fuzz_make_seeds

corpus="$build/corpus"
rm -rf "$corpus/seeds"
mkdir -p "$corpus/seeds" "$corpus/found" "$build/artifacts"
"$binaries/fuzz_make_seeds" "$corpus/seeds"

"$binaries/fuzz_archive_extract" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$corpus/found" "$corpus/seeds"
