#!/bin/sh
# Plays scenarios one after another on one fresh data directory, as runs of the game on the
# same installation: what a run stores is what the next one starts with.
# usage: run-in-order.sh BAYSIDE DATA_DIR SCRIPT...
set -u
bayside=$1 data=$2
shift 2
rm -rf "$data" && mkdir -p "$data" || exit 1
for script in "$@"; do
    "$bayside" --headless --script "$script" --data-dir "$data" >/dev/null || { echo "FAIL: $script" >&2; exit 1; }
done
exit 0
