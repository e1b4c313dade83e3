#!/usr/bin/env bash
# Start-up of vorlex20 until its main window is painted (it ends there with
# VORLEX_QUIT_WHEN_PAINTED) beside bench_minimal_window, a Qt Widgets program
# that shows one window and ends the same way; both on the offscreen
# platform, run in turns, medians of the wall-clock times. Goal: at most 1.5
# times the minimal program's.
# Usage: bench/start_up.sh [build directory] [runs]   (default build/release, 21)
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build/release}")"
runs="${2:-21}"
python3 - "$build" "$runs" <<'PYTHON'
import os, statistics, subprocess, sys, tempfile, time

build, runs = sys.argv[1], int(sys.argv[2])
with tempfile.TemporaryDirectory(prefix="vorlex-start-up-") as scratch:
    # A home of its own; the program starts in a directory of a few files, as a person's would be.
    documents = os.path.join(scratch, "Dokumente")
    os.makedirs(documents)
    for i in range(20):
        with open(os.path.join(documents, f"BRIEF{i:02}.TXT"), "w") as out:
            out.write("Text\n" * 100)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=scratch,
               VORLEX_WINDIR=os.path.join(scratch, "windows"),
               XDG_CONFIG_HOME=os.path.join(scratch, ".config"),
               XDG_DATA_HOME=os.path.join(scratch, ".local", "share"),
               XDG_CACHE_HOME=os.path.join(scratch, ".cache"),
               VORLEX_QUIT_WHEN_PAINTED="1")
    programs = {
        "vorlex20": [os.path.join(build, "shell", "vorlex20")],
        "minimal Qt window": [os.path.join(build, "bench", "bench_minimal_window")],
    }

    # Wall-clock time, and the processor time of the program (user and system),
    # which other work on a busy machine changes less.
    def run(command):
        start = time.perf_counter()
        child = subprocess.Popen(command, env=env, cwd=documents,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            sys.exit(f"{command[0]} ended with {child.returncode}")
        return wall, usage.ru_utime + usage.ru_stime

    # The first start writes the settings and the desktop association; the caches warm up.
    for command in programs.values():
        run(command)
    walls = {name: [] for name in programs}
    cpus = {name: [] for name in programs}
    for _ in range(runs):
        for name, command in programs.items():
            wall, cpu = run(command)
            walls[name].append(wall * 1000)
            cpus[name].append(cpu * 1000)

    print()
    print(f"Start-up until the window is painted, offscreen, medians of {runs} runs, milliseconds")
    print(f"{'':20} {'wall':>7} {'fastest':>8} {'processor':>10}")
    for name in programs:
        print(f"{name:20} {statistics.median(walls[name]):7.1f} {min(walls[name]):8.1f} {statistics.median(cpus[name]):10.1f}")
    for label, values in (("wall", walls), ("processor", cpus)):
        ratio = statistics.median(values["vorlex20"]) / statistics.median(values["minimal Qt window"])
        print(f"ratio of the {label} times {ratio:.2f} (goal <= 1.5)")
PYTHON
