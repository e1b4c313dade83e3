#!/bin/sh
# A person's round trip through the program in a real window on a virtual
# display, with the desktop's accessibility bus running: in a scratch home
# with a small tree (three levels, a name with an umlaut, one with a blank,
# one without an extension), the script beside this one chooses the tree
# recursively, encrypts it, wipes it with its empty directories, and decrypts
# the archive into the same place. Here: the tree must come back exactly as it
# was copied before.
set -u
program=$1
python=$2
launcher=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/accessibility_session.sh"

for folder in home windir data config cache; do
    mkdir -p "$work/$folder"
done
tree="$work/home/Baum"
mkdir -p "$tree/Unter Ordner/Tief" "$tree/Bücher"
echo "Erste Zeile" >"$tree/a.txt"
printf 'Lieber Leser,\nbis bald.\n' >"$tree/Unter Ordner/mein brief.txt"
echo "Inhalt" >"$tree/Bücher/Übersicht.doc"
echo "ohne Endung" >"$tree/Unter Ordner/Tief/liesmich"
head -c 70000 /dev/urandom >"$tree/Unter Ordner/Tief/DATEN.BIN"
cp -a "$tree" "$work/original"

start_virtual_display
# The program lists the directory it starts in: the tree's parent.
case $program in /*) ;; *) program=$(pwd)/$program ;; esac
cd "$work/home" || fail "no scratch home"
export ROUND_TRIP_HOME="$work/home"
run_on_accessibility_bus "$launcher" "$python" "$here/selection_round_trip.py" \
    env HOME="$work/home" VORLEX_WINDIR="$work/windir" XDG_DATA_HOME="$work/data" \
    XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" "$program" \
    || fail "the round trip stopped"

cat "$work/script.out"
[ "$(cat "$work/program.status")" = 0 ] || fail "the program did not end by itself after \"Exit\" was pressed"
diff -r "$work/original" "$tree" >"$work/diff.out" 2>&1 || fail "the decrypted tree differs from the original"
echo "end-to-end: a tree chosen recursively was encrypted, wiped and decrypted back unchanged"
