#!/bin/sh
# Plays a scenario with a data directory whose files cannot grow past 64 KiB, as on a full disk:
# the game must warn once that it cannot store, play on with the settings in memory and exit 0
# with nothing from the sanitizers.
# usage: run-on-full-disk.sh BAYSIDE SCRIPT DATA_DIR
set -u
bayside=$1 script=$2 data=$3
rm -rf "$data" && mkdir -p "$data" || exit 1
err=$data.stderr
( trap '' XFSZ; ulimit -f 128; exec "$bayside" --headless --script "$script" --data-dir "$data" ) >/dev/null 2>"$err"
status=$?
cat "$err" >&2
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status" >&2; exit 1; }
warnings=$(grep -c '^Warning: Preferences file .*settings are kept in memory' "$err")
[ "$warnings" -eq 1 ] || { echo "FAIL: $warnings warnings that the settings cannot be stored, want 1" >&2; exit 1; }
# Every other service that finds the disk full (analytics, bug reports) keeps quiet after that one.
all=$(grep -c '^Warning:' "$err")
[ "$all" -eq 1 ] || { echo "FAIL: $all warnings, want only the one that the game cannot store" >&2; exit 1; }
if grep -q -e '^Error' -e '^Exception' -e 'Sanitizer' -e 'runtime error' "$err"; then
    echo "FAIL: an error or a sanitizer report" >&2
    exit 1
fi
exit 0
