#!/usr/bin/env bash
# The installer's copy phase against cp in the same run: a one-disk
# distribution of 256 MiB (three files of 64 MiB, 48 of 1 MiB, 256 of 64 KiB)
# whose script copies them all into the target directory, copied by
# bench_installer_copy (the install section through the installer's copy
# steps, no dialogs) and by `cp -r --preserve=mode,timestamps` into a fresh
# directory of the same file system; also cp followed by `sync` of the copied
# files, for a copy that waits for the disk (the installer flushes only a file
# that replaces another, which a fresh target never has).
# The sources are read once before, so every run finds them in the page
# cache; before each run the dirty pages of the one before are written out
# (untimed). Median of five runs each, in turns. Goal: at most 1.25 times cp.
# Usage: bench/installer_copy.sh [build directory]   (default build/release)
#   VORLEX_BENCH_DIR: where the scratch directory is made (default $TMPDIR or /tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
program="$build/bench/bench_installer_copy"
if [[ ! -x "$program" ]]; then
    [[ -d "$build" ]] || cmake --preset release >/dev/null
    nice -n 10 cmake --build "$build" -j2 --target bench_installer_copy >/dev/null
fi

scratch="$(mktemp -d "${VORLEX_BENCH_DIR:-${TMPDIR:-/tmp}}/vorlex-installer-copy-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
drive="$scratch/c"
mkdir -p "$drive/DIST" "$scratch/windir"
export VORLEX_WINDIR="$scratch/windir"

python3 - "$drive" <<'PYTHON'
import os, sys
drive = sys.argv[1]
files = [(f"BIG{i}.DAT", 64 << 20) for i in range(1, 4)]
files += [(f"M{i:02}.DAT", 1 << 20) for i in range(1, 49)]
files += [(f"S{i:03}.DAT", 64 << 10) for i in range(1, 257)]
assert sum(size for _, size in files) == 256 << 20
for name, size in files:
    with open(os.path.join(drive, "DIST", name), "wb") as out:
        remaining = size
        while remaining:
            block = min(remaining, 8 << 20)
            out.write(os.urandom(block))
            remaining -= block
with open(os.path.join(drive, "vorlex20.inf"), "w", newline="\r\n") as script:
    script.write("[Disketten]\n1=.\\DIST,Diskette\n[Install]\n#Dateien,0:\n[Dateien]\n")
    for name, _ in files:
        script.write(f"1:{name},{name}\n")
PYTHON

python3 - "$program" "$drive" <<'PYTHON'
import os, shutil, statistics, subprocess, sys, time
program, drive = sys.argv[1:3]
source = os.path.join(drive, "DIST")
for name in os.listdir(source):              # the sources into the page cache
    with open(os.path.join(source, name), "rb") as f:
        while f.read(8 << 20):
            pass

def installer(target):
    return [program, drive, "C:\\vorlex20.inf", "C:\\" + target, "C:\\"]
def cp(target):
    return ["cp", "-r", "--preserve=mode,timestamps", source, os.path.join(drive, target)]
def cp_sync(target):
    path = os.path.join(drive, target)
    return ["sh", "-c", f'cp -r --preserve=mode,timestamps "$0" "$1" && sync "$1"/* "$1"', source, path]

runs = {"installer": [], "cp": [], "cp + sync": []}
commands = {"installer": installer, "cp": cp, "cp + sync": cp_sync}
for round in range(5):
    for what in (list(commands) if round % 2 == 0 else reversed(list(commands))):
        target = f"T{round}{len(runs[what])}{list(commands).index(what)}"
        os.sync()
        start = time.perf_counter()
        subprocess.run(commands[what](target), check=True)
        runs[what].append(time.perf_counter() - start)
        copied = os.path.join(drive, target)
        total = sum(os.path.getsize(os.path.join(copied, n)) for n in os.listdir(copied))
        if total != 256 << 20:
            sys.exit(f"{what} copied {total} bytes")
        shutil.rmtree(copied)

median = {what: statistics.median(times) * 1000 for what, times in runs.items()}
print()
print("Medians of five runs, milliseconds (256 MiB in 307 files, sources in the page cache)")
for what, value in median.items():
    each = " ".join(f"{t * 1000:.0f}" for t in runs[what])
    print(f"  {what:10} {value:8.0f}   ({each})")
print(f"installer / cp         {median['installer'] / median['cp']:.2f} (goal <= 1.25)")
print(f"installer / cp + sync  {median['installer'] / median['cp + sync']:.2f}")
PYTHON
