#!/bin/bash
# Global options after the command, --quiet, and the progress line: shown
# on a terminal for work over the threshold, erased at the end, never with
# --quiet and never when standard error is not a terminal.
#   command_line.sh PROGRAM PLUGIN WORK_FOLDER STAR_SVG DISPATCH_VTG
set -u
program=$1
plugin=$2
work=$3
star=$4
dispatch=$5
rm -rf "$work"
mkdir -p "$work"
failed=0
fail() { echo "FAIL: $1"; failed=1; }

# Global options in either place give the same result.
"$program" --quiet --plugin "$plugin" apply live-circle "$star" -o "$work/before.svg" --set copies=5 ||
    fail "global options before the command"
"$program" apply live-circle "$star" -o "$work/after.svg" --set copies=5 --quiet --plugin="$plugin" ||
    fail "global options after the command"
cmp -s "$work/before.svg" "$work/after.svg" || fail "the results differ"
"$program" run "$dispatch" --verbose 2>"$work/verbose.txt" >/dev/null || fail "--verbose after the command"
grep -q 'Unhandled plugin message' "$work/verbose.txt" || fail "--verbose after the command printed no log"
"$program" convert "$star" -o "$work/v.svg" --verbose --quiet 2>/dev/null
[ $? -eq 2 ] || fail "--verbose with --quiet is not a usage error"

# --quiet keeps the note on moving older settings to itself; the move is made.
mkdir -p "$work/home/VERTiGON6 User Settings"
printf 'new\n' | HOME="$work/home" XDG_DATA_HOME="$work/home/data" USERPROFILE= \
    "$program" run - --user-settings --quiet 2>"$work/moved.txt" || fail "run --quiet"
[ -s "$work/moved.txt" ] && fail "--quiet printed: $(cat "$work/moved.txt")"
[ -d "$work/home/data/vertigon/VERTiGON6 User Settings" ] || fail "--quiet did not move the settings"

# The progress line (the threshold lowered to nothing, the error stream
# taken for a terminal): stages of the work, erased at the end.
export VTG_PROGRESS_AFTER_MS=0
VTG_PROGRESS_TERMINAL=1 "$program" demo --out "$work/gallery" 2>"$work/progress.txt" >"$work/out.txt" ||
    fail "demo with progress"
grep -q $'\r\e\\[Kvertigon: drawing [a-z0-9-]*\\.\\.\\. [0-9]* s' "$work/progress.txt" ||
    fail "no progress line naming the stage"
tr '\r' '\n' <"$work/progress.txt" | tail -n 1 | grep -q 'vertigon: drawing' &&
    fail "the progress line is not erased at the end"
grep -q '^wrote ' "$work/out.txt" || fail "demo's note is missing"
VTG_PROGRESS_TERMINAL=1 "$program" demo --out "$work/gallery" --quiet 2>"$work/quiet.txt" >"$work/out.txt" ||
    fail "demo --quiet"
grep -q 'vertigon: drawing' "$work/quiet.txt" && fail "--quiet showed progress"
[ -s "$work/out.txt" ] && fail "--quiet printed a note"
"$program" demo --out "$work/gallery" 2>"$work/pipe.txt" >/dev/null || fail "demo"
grep -q 'vertigon: drawing' "$work/pipe.txt" && fail "progress on an error stream that is no terminal"
# A real terminal, where the system gives one.
if command -v script >/dev/null && script -qec true /dev/null >/dev/null 2>&1; then
    script -qec "'$program' apply live-circle '$star' -o '$work/tty.svg'" /dev/null >"$work/tty.txt" ||
        fail "apply on a terminal"
    grep -q 'vertigon: [a-z]*' "$work/tty.txt" || fail "no progress line on a terminal"
    tr '\r' '\n' <"$work/tty.txt" | tail -n 1 | grep -q 'vertigon' &&
        fail "the progress line is left on the terminal"
fi
# An error after the progress line starts on a line of its own.
VTG_PROGRESS_TERMINAL=1 "$program" demo --out /dev/null/gallery 2>"$work/error.txt" >/dev/null
grep -q 'vertigon: demo: cannot create' "$work/error.txt" || fail "demo into a file did not fail"
exit $failed
