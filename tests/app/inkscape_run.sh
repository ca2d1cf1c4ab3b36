#!/bin/bash
# Inkscape itself runs the extensions (on a virtual display): for each
# feature, Inkscape opens the star, selects it, runs the feature's
# extension with its defaults and saves; the paths it saves are the ones
# `vertigon apply FEATURE star.svg --select star` writes. Skipped (77)
# without inkscape or xvfb-run.
#   inkscape_run.sh PROGRAM EXTENSIONS_FOLDER STAR_SVG WORK_FOLDER
set -u
program=$1
extensions=$2
star=$3
work=$4
command -v inkscape >/dev/null && command -v xvfb-run >/dev/null || { echo "inkscape or xvfb-run missing"; exit 77; }
rm -rf "$work"
mkdir -p "$work/profile"
cp -r "$extensions" "$work/profile/extensions"
export HOME="$work/profile" INKSCAPE_PROFILE_DIR="$work/profile" VERTIGON_PROGRAM="$program"
failed=0
for feature in live-circle effect-lens live-border; do
    timeout 300 xvfb-run -a inkscape --with-gui \
        --actions="select-by-id:star;org.vertigon.$feature.noprefs;export-filename:$work/$feature.svg;export-do;quit-immediate" \
        "$star" >"$work/$feature.log" 2>&1
    "$program" apply "$feature" "$star" -o "$work/$feature.applied.svg" --select star
    if [ ! -s "$work/$feature.svg" ]; then
        echo "FAIL: $feature: Inkscape saved nothing"
        cat "$work/$feature.log"
        failed=1
    elif ! diff <(tr '\n' ' ' <"$work/$feature.svg" | grep -o ' d="[^"]*"') \
        <(tr '\n' ' ' <"$work/$feature.applied.svg" | grep -o ' d="[^"]*"') >/dev/null; then
        echo "FAIL: $feature: Inkscape's result has other paths than apply's"
        failed=1
    fi
done
exit $failed
