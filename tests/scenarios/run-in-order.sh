#!/bin/sh
# Plays scenarios one after another on one fresh data directory, as runs of the game on the
# same installation: what a run stores is what the next one starts with. With --prefs FILE,
# its "KEY VALUE" lines are stored first (with `bayside prefs set`).
# usage: run-in-order.sh BAYSIDE DATA_DIR [--prefs FILE] SCRIPT...
set -u
bayside=$1 data=$2
shift 2
rm -rf "$data" && mkdir -p "$data" || exit 1
if [ "${1:-}" = "--prefs" ]; then
    grep -v '^[[:space:]]*\(#\|$\)' "$2" | while read -r key value; do
        "$bayside" prefs set "$key" "$value" --data-dir "$data" >/dev/null || { echo "FAIL: prefs set $key $value" >&2; exit 1; }
    done || exit 1
    shift 2
fi
for script in "$@"; do
    "$bayside" --headless --script "$script" --data-dir "$data" >/dev/null || { echo "FAIL: $script" >&2; exit 1; }
done
exit 0
