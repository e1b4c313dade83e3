#!/usr/bin/env bash
# Builds everything and runs every test under AddressSanitizer and
# UndefinedBehaviorSanitizer (the same warnings as the plain build, which
# tools/run-program.sh makes).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize
