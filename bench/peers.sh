#!/usr/bin/env bash
# Times vorlex-cli against what a user would pick instead, in one run, medians
# of five: 7-Zip's encrypted store (`7zz a -mx0 -p`, `7zz x`) and gpg
# (`gpg --symmetric --compress-algo none`, `gpg --decrypt`), on 256 MiB of
# random data in one file and on a tree of 2,000 random files of 4 to 64 KiB
# in eight directories. The tree goes through gpg as a tar stream
# (`tar -c | gpg --symmetric`, `gpg --decrypt | tar -x`).
#
# Every command has one untimed run first; the contenders take turns, round by
# round. Before each run its output from the round before is removed and
# `sync` writes back what is dirty, so each run starts with the inputs in the
# page cache, nothing dirty and an output directory or archive that does not
# exist yet. Peak memory is the largest "Maximum resident set size" that
# /usr/bin/time -v reports for vorlex-cli and 7zz over the timed runs.
#
# Installs 7zip, gnupg and time through apt when they are missing (for this
# benchmark only) and builds vorlex-cli of the release preset.
# Usage: bench/peers.sh [build directory]   (default build/release)
#        PEERS_SCRATCH=DIR puts the data (about 1.5 GiB) under DIR (default $TMPDIR or /tmp);
#        PEERS_ROUNDS=N times N runs instead of five (a quick look);
#        PEERS_ONLY=tree or PEERS_ONLY=big times only the tree or only the 256 MiB cases.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"

missing=()
command -v 7zz >/dev/null || missing+=(7zip)
command -v gpg >/dev/null || missing+=(gnupg)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get install -y "${missing[@]}"
fi

if [ "$build" = build/release ] && [ ! -f build/release/build.ninja ]; then
    cmake --preset release >/dev/null
fi
if [ -f "$build/build.ninja" ]; then
    nice -n 10 cmake --build "$build" -j2 --target vorlex-cli >/dev/null
fi
cli="$(realpath "$build/cli/vorlex-cli")"

scratch="$(mktemp -d "${PEERS_SCRATCH:-${TMPDIR:-/tmp}}/vorlex-peers.XXXXXX")"
cleanup()
{
    gpgconf --homedir "$scratch/gnupg" --kill gpg-agent 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

python3 - "$cli" "$scratch" <<'PYTHON'
import os, random, re, shutil, statistics, subprocess, sys, time

cli, scratch = sys.argv[1], sys.argv[2]
rounds = int(os.environ.get("PEERS_ROUNDS", "5"))
only = os.environ.get("PEERS_ONLY", "")
if only not in ("", "tree", "big"):
    sys.exit(f"PEERS_ONLY={only}: expected tree or big")
subjects = {"": ("256 MiB", "tree"), "tree": ("tree",), "big": ("256 MiB",)}[only]
password = "geheim"
data = os.path.join(scratch, "data")
work = os.path.join(scratch, "work")
for directory in (data, work, os.path.join(scratch, "windows"), os.path.join(scratch, "cache")):
    os.makedirs(directory)
gnupg = os.path.join(scratch, "gnupg")
os.makedirs(gnupg, mode=0o700)
password_file = os.path.join(scratch, "password")
with open(password_file, "w") as handle:
    handle.write(password + "\n")

environment = dict(os.environ, VORLEX_WINDIR=os.path.join(scratch, "windows"),
                   XDG_CACHE_HOME=os.path.join(scratch, "cache"), LC_ALL="C.UTF-8")

if "256 MiB" in subjects:
    with open(os.path.join(data, "big.bin"), "wb") as handle:
        for _ in range(256):
            handle.write(os.urandom(1 << 20))
sizes = random.Random(20).choices(range(4096, 65537), k=2000)
for index, size in enumerate(sizes):
    directory = os.path.join(data, "tree", f"dir{index % 8}")
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, f"file{index:04}.bin"), "wb") as handle:
        handle.write(os.urandom(size))
tree_bytes = sum(sizes)

def out(name):
    return os.path.join(work, name)

gpg = ["gpg", "--homedir", gnupg, "--batch", "--yes", "--quiet", "--pinentry-mode", "loopback",
       "--passphrase-file", password_file]
seven = ["7zz", "-bd", "-bso0", "-bsp0", "-y"]
cipher_option = {"Z-Uvore": "--zuvore", "DES": "--des"}

# One contender: the command, what it makes (removed before each run), whether that is a
# directory made empty beforehand, and whether its peak memory is reported.
def contender(name, command, output, directory=False, measured=True, shell=False):
    return dict(name=name, command=command, output=output, directory=directory, measured=measured, shell=shell)

def adds(subject, archive_of, vorlex_operands, seven_operands, gpg_command):
    vorlex = [contender(f"vorlex-cli add {cipher}",
                        [cli, "add", cipher_option[cipher], *(["-r"] if subject == "tree" else []),
                         archive_of(cipher), *vorlex_operands], archive_of(cipher))
              for cipher in ("Z-Uvore", "DES")]
    return vorlex + [
        contender("7zz a -mx0 -p", seven + ["a", "-mx0", "-p" + password, out(f"{subject}.7z"), *seven_operands],
                  out(f"{subject}.7z")),
        contender(gpg_command[0], gpg_command[1], gpg_command[2], measured=False, shell=gpg_command[3]),
    ]

def extracts(subject, archive_of, gpg_command):
    vorlex = [contender(f"vorlex-cli extract {cipher}",
                        [cli, "extract", "-C", out(f"{subject}-{cipher}"), archive_of(cipher)],
                        out(f"{subject}-{cipher}"), directory=True)
              for cipher in ("Z-Uvore", "DES")]
    return vorlex + [
        contender("7zz x", seven + ["x", "-p" + password, "-o" + out(f"{subject}-7zz"), out(f"{subject}.7z")],
                  out(f"{subject}-7zz"), directory=True),
        contender(gpg_command[0], gpg_command[1], gpg_command[2], directory=True, measured=False, shell=gpg_command[3]),
    ]

def vx2(subject):
    return lambda cipher: out(f"{subject}-{cipher}.vx2")

quoted_gpg = " ".join(gpg)
cases = [
    ("256 MiB", "add", adds("big", vx2("big"), ["big.bin"], ["big.bin"],
                            ("gpg --symmetric", gpg + ["--symmetric", "--compress-algo", "none", "-o", out("big.gpg"),
                                                       "big.bin"], out("big.gpg"), False))),
    ("256 MiB", "extract", extracts("big", vx2("big"),
                                    ("gpg --decrypt", gpg + ["--decrypt", "-o", out("big-gpg/big.bin"), out("big.gpg")],
                                     out("big-gpg"), False))),
    ("tree", "add", adds("tree", vx2("tree"), ["tree"], ["tree"],
                         ("tar | gpg --symmetric",
                          f"set -o pipefail; tar -cf - tree | {quoted_gpg} --symmetric --compress-algo none -o {out('tree.gpg')}",
                          out("tree.gpg"), True))),
    ("tree", "extract", extracts("tree", vx2("tree"),
                                 ("gpg --decrypt | tar", f"set -o pipefail; {quoted_gpg} --decrypt {out('tree.gpg')}"
                                  f" | tar -xf - -C {out('tree-gpg')}", out("tree-gpg"), True))),
]
cases = [case for case in cases if case[0] in subjects]

def prepare(entry):
    path = entry["output"]
    if os.path.isdir(path):
        shutil.rmtree(path)
    elif os.path.exists(path):
        os.remove(path)
    if entry["directory"]:
        os.makedirs(path)
    os.sync()

def run(entry):
    """Seconds and peak resident kilobytes of one run."""
    report = os.path.join(scratch, "time.txt")
    command = entry["command"]
    if entry["shell"]:
        command = ["bash", "-c", command]
    with open(password_file) as stdin:
        start = time.perf_counter()
        finished = subprocess.run(["/usr/bin/time", "-v", "-o", report, *command], cwd=data, env=environment,
                                  stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        seconds = time.perf_counter() - start
    if finished.returncode != 0:
        sys.exit(f"{entry['name']} failed ({finished.returncode}): {finished.stderr.decode(errors='replace')}")
    with open(report) as handle:
        peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", handle.read()).group(1))
    return seconds, peak

results = {}
print(f"vorlex-cli: {cli}")
described = {"256 MiB": "one file of 256 MiB",
             "tree": f"a tree of {len(sizes)} files, {tree_bytes / 2**20:.1f} MiB in 8 directories"}
print("data: " + "; ".join(described[subject] for subject in subjects))
for subject, operation, entries in cases:
    times = {entry["name"]: [] for entry in entries}
    peaks = {entry["name"]: 0 for entry in entries}
    for round_number in range(rounds + 1):
        for entry in entries:
            prepare(entry)
            seconds, peak = run(entry)
            if round_number > 0:
                times[entry["name"]].append(seconds)
                peaks[entry["name"]] = max(peaks[entry["name"]], peak)
    if operation == "extract":
        original = "big.bin" if subject == "256 MiB" else "tree"
        for entry in entries:
            produced = os.path.join(entry["output"], original)
            if subprocess.run(["diff", "-rq", produced, os.path.join(data, original)]).returncode != 0:
                sys.exit(f"{entry['name']}: what was extracted differs from the original")
    for entry in entries:
        results[(subject, operation, entry["name"])] = (statistics.median(times[entry["name"]]),
                                                        peaks[entry["name"]] if entry["measured"] else None)
    # The extracted trees are not needed any more; the archives are, until the extractions ran.
    if operation == "extract":
        for entry in entries:
            shutil.rmtree(entry["output"], ignore_errors=True)

print()
print(f"Medians of {rounds} runs (s), peak memory (MiB)")
print(f"{'data':8} {'operation':8} {'contender':28} {'median':>8} {'peak':>8}")
for (subject, operation, name), (median, peak) in results.items():
    shown_peak = f"{peak / 1024:8.1f}" if peak is not None else f"{'':8}"
    print(f"{subject:8} {operation:8} {name:28} {median:8.3f} {shown_peak}")

def median(subject, operation, name):
    return results[(subject, operation, name)][0]

print()
print("Ratios to 7-Zip (goal in brackets) and to gpg")
for subject in subjects:
    for operation, seven_name, goal in (("extract", "7zz x", 1.0), ("add", "7zz a -mx0 -p", 0.8 if subject == "256 MiB" else 1.0)):
        gpg_name = [name for (s, o, name) in results if s == subject and o == operation and "gpg" in name][0]
        for cipher in ("Z-Uvore", "DES"):
            ours = median(subject, operation, f"vorlex-cli {operation} {cipher}")
            to_seven = ours / median(subject, operation, seven_name)
            to_gpg = ours / median(subject, operation, gpg_name)
            verdict = "met" if to_seven <= goal else "missed"
            verdict = f"{verdict})"
            print(f"{subject:8} {operation:8} {cipher:8} {to_seven:5.2f} x 7zz (<= {goal:.1f}: {verdict:7}  "
                  f"{to_gpg:5.2f} x {gpg_name}")
peak = max(p for p in (value[1] for key, value in results.items() if key[2].startswith("vorlex")) if p is not None)
print(f"peak memory of vorlex-cli over all cases: {peak / 1024:.1f} MiB (goal < 16 MiB)")
PYTHON
