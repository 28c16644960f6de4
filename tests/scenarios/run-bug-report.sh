#!/bin/sh
# A sent bug report leaves its report and its input script in the data directory, and the script
# replays the same input; a declined one leaves nothing.
# usage: run-bug-report.sh BAYSIDE SCENARIO_DIR DATA_DIR
set -u
bayside=$1 scn=$2 data=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$data" && mkdir -p "$data/send" "$data/replay" "$data/again" "$data/decline" || exit 1
"$bayside" --headless --script "$scn/send.scn" --data-dir "$data/send" >/dev/null || fail send.scn
report="$data/send/bugreports/report-1.json"
script="$data/send/bugreports/report-1.script"
[ -f "$report" ] || fail "no $report"
[ -f "$script" ] || fail "no $script"
grep -q '"script": "report-1.script"' "$report" || fail "the report does not name its script"
grep -q '^touch down' "$script" || fail "the script holds no input"
[ -e "$data/send/bugreports/report-2.json" ] && fail "more than one report"
grep -q '"event":"BugReport"' "$data/send/analytics.jsonl" || fail "no BugReport event"
"$bayside" --headless --screen 1280x720 --script "$script" --data-dir "$data/replay" >/dev/null || fail "replay of $script"
# The replay feeds each input on the frame it came: the same error at its end reports the same input.
{ cat "$script"; printf 'log error something broke\nframes 2\ntap BugReportYes\nwait 2\n'; } >"$data/again.scn"
"$bayside" --headless --screen 1280x720 --script "$data/again.scn" --data-dir "$data/again" >/dev/null || fail again.scn
cmp -s "$script" "$data/again/bugreports/report-1.script" || fail "the replay's report holds other input than $script"
"$bayside" --headless --script "$scn/decline.scn" --data-dir "$data/decline" >/dev/null || fail decline.scn
[ -e "$data/decline/bugreports" ] && fail "a declined report was written"
grep -q '"event":"BugReport"' "$data/decline/analytics.jsonl" 2>/dev/null && fail "a declined report was sent"
exit 0
