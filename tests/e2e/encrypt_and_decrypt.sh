#!/bin/sh
# Encrypts a file given on vorlex20's command line and decrypts the archive
# into another directory, in real windows on a virtual display and with the
# keyboard only: the main dialog's Encrypt, the output directory dialog, the
# password typed twice and the progress dialog; then the archive picked in
# the file list, the member chooser, the output directory and the password
# again. The decrypted file must have the original's bytes. A picture of the
# main window at start goes into the gallery directory, when one is given.
#
#   encrypt_and_decrypt.sh VORLEX20 [GALLERY-DIRECTORY]
#
# With E2E_FAIL_PICTURE=FILE.png a failure leaves a picture of the whole screen there.
set -u
program=$(realpath "$1")
gallery=${2:-}
[ -n "$gallery" ] && mkdir -p "$gallery" && gallery=$(realpath "$gallery")
work=$(mktemp -d /tmp/vorlex-e2e-XXXXXX)
. "$(dirname "$0")/virtual_display.sh"
fail() {
    echo "end-to-end: $1" >&2
    [ -n "${E2E_FAIL_PICTURE:-}" ] && import -window root "$E2E_FAIL_PICTURE" 2>/dev/null
    [ -s "$work/err" ] && cat "$work/err" >&2
    exit 1
}
# The shown window of that exact title, waited for up to 20 seconds.
window_named() {
    timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
# Gives the window of that title the keyboard and types the keys into it.
keys_to() {
    window=$(window_named "$1")
    [ -n "$window" ] || fail "no window \"$1\" came up"
    shift
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    for key in "$@"; do
        case $key in
        text:*) xdotool type --delay 20 "${key#text:}" ;;
        *) xdotool key "$key" ;;
        esac
    done
}
gone() {
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]
}
# The progress dialog ends once `file` is complete; OK has the keyboard then.
# Enter has no effect while the engine runs, so a press that came too early
# is simply repeated.
finish_progress() {
    wait_for 300 test -s "$1" || fail "the operation did not write $1"
    tries=20
    until gone "Status Information"; do
        [ "$tries" -gt 0 ] || fail "the progress dialog did not close on Enter"
        keys_to "Status Information" Return
        wait_for 5 gone "Status Information" && break
        tries=$((tries - 1))
    done
}

mkdir -p "$work/home" "$work/windows" "$work/Quelle" "$work/Ziel"
# Fixed settings: the extension is appended, the window sits at the top left.
printf '[VORLEX20]\r\nPW=1\r\nPO=1\r\nEX=1\r\nEXT=vx2\r\nMT=1\r\nCD=1\r\nL=0\r\nT=0\r\n' >"$work/windows/VORLEX20.INI"
export HOME="$work/home" VORLEX_WINDIR="$work/windows" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
head -c 150000 /dev/urandom >"$work/Quelle/Müller.txt"

start_virtual_display

cd "$work/Quelle" || fail "no source directory"
"$program" "$work/Quelle/Müller.txt" >"$work/out" 2>"$work/err" &
app=$!
main=$(window_named "Vorlex für Windows")
[ -n "$main" ] || fail "the main window did not come up"
if [ -n "$gallery" ]; then
    # The first picture can be taken before the window has painted; the second is what a person sees.
    sleep 0.5
    import -window "$main" "$gallery/main-window.png" 2>/dev/null || fail "no picture of the main window"
fi

# Encrypt: the input field has the keyboard; Tab leads to the output name.
keys_to "Vorlex für Windows" Tab text:ARCHIV alt+e
# The directory list has the keyboard; Tab leads to OK, which keeps the input's directory.
keys_to "Ausgabe Verzeichnis bestimmen" Tab Return
# Enter in the password field moves on to the confirmation.
keys_to "Passwort Eingabe" text:Geheim1 Return text:Geheim1 Return
finish_progress "$work/Quelle/ARCHIV.vx2"

# Decrypt: Alt+N (DES) is a fixed point in the tab order; three Tabs on lies
# the file list, where typing the archive's name selects it.
keys_to "Vorlex für Windows" alt+n Tab Tab Tab text:ARCHIV alt+c
# All members go to the list of those to decrypt.
keys_to "Dateien dechiffrieren" alt+a Return
# Up to the scratch directory and into Ziel, then OK. Typing selects by
# name; the list forgets the typed letters after a pause of 0.4 seconds.
keys_to "Ausgabe Verzeichnis bestimmen" text:[.. Return
sleep 0.5
keys_to "Ausgabe Verzeichnis bestimmen" text:[Ziel Return
keys_to "Ausgabe Verzeichnis bestimmen" Tab Return
keys_to "Passwort Eingabe" text:Geheim1 Return text:Geheim1 Return
finish_progress "$work/Ziel/Müller.txt"

keys_to "Vorlex für Windows" alt+x
wait_for 100 sh -c "! kill -0 $app" || fail "the program did not end on Exit"
wait "$app"
status=$?
app=""
[ "$status" -eq 0 ] || fail "the program ended with $status"
cmp "$work/Quelle/Müller.txt" "$work/Ziel/Müller.txt" || fail "the decrypted file differs from the original"
echo "end-to-end: a file encrypted and decrypted with the keyboard only came back with the same bytes"
