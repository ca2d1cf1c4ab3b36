#!/bin/bash
# The options of apply and drag as a user types them: values the panel
# limits are named in a warning, NaN is refused by every command, the
# listing's field names are taken beside the panel's, --page drawing grows
# the page to the drawing (and only the page), and run keeps away from the
# user's settings unless --user-settings.
#   command_options.sh PROGRAM WORK_FOLDER SOURCE_DIR
set -u
program=$1
work=$2
source=$3
star=$source/examples/star.svg
leaves=$source/examples/leaves.svg
rm -rf "$work"
mkdir -p "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/data"
unset USERPROFILE
failed=0
fail() { echo "FAIL: $1"; failed=1; }

# expect STATUS STDERR_REGEX ARGS...: the exit status and a line of errors
# (an empty regex: nothing on standard error).
expect() {
    local status=$1 pattern=$2
    shift 2
    "$program" "$@" >"$work/out.txt" 2>"$work/err.txt"
    local rc=$?
    [ "$rc" -eq "$status" ] || fail "$* exited $rc, not $status: $(cat "$work/err.txt")"
    if [ -z "$pattern" ]; then
        [ -s "$work/err.txt" ] && fail "$*: printed $(cat "$work/err.txt")"
    else
        grep -qE -- "$pattern" "$work/err.txt" || fail "$*: no \"$pattern\" in: $(cat "$work/err.txt")"
    fi
}

# Limited values: a warning each, the result as the panel's limit gives it.
expect 0 "^vertigon: warning: copies=1 is below the panel's range 2 \.\. 32767; 2 used$" \
    apply live-circle "$star" -o "$work/one.svg" --set copies=1
"$program" apply live-circle "$star" -o "$work/two.svg" --set copies=2 2>"$work/err.txt"
grep -q warning "$work/err.txt" && fail "a value in range was warned about"
cmp -s "$work/one.svg" "$work/two.svg" || fail "copies=1 did not give the panel's 2"
expect 0 "warning: copies=1e400 is above the panel's range 2 \.\. 32767; 32767 used" \
    apply live-circle "$star" -o "$work/many.svg" --set copies=1e400 --set heightRatio=1 --quiet
expect 0 "warning: heightRatio=0 is below the panel's range 1 \.\. 20000 %; 1 % used" \
    apply live-circle "$star" -o "$work/flat.svg" --set heightRatio=0
expect 0 "warning: offset=-2mm is below the panel's range 0 \.\. 16383 pt; 0 pt used" \
    apply live-shadow "$star" -o "$work/shadow.svg" --set offset=-2mm
expect 0 "warning: cycle=0 is below the panel's range 0\.1 \.\. 4000; 0\.1 used" \
    drag wave "$star" -o "$work/wave.svg" --path 150,100 200,160 --set cycle=0
expect 0 "warning: bendRatio=30000 is above the panel's range -20000 \.\. 20000 %; 20000 % used" \
    apply effect-multiwave "$star" -o "$work/multiwave.svg" --set bendRatio=30000

# NaN is no number, in every command.
expect 1 'drag: cycle: "nan" is not a number' \
    drag wave "$star" -o "$work/never.svg" --path 150,100 200,160 --set cycle=nan
expect 1 'apply: copies takes a whole number, 2 \.\. 32767, not "nan"' \
    apply live-circle "$star" -o "$work/never.svg" --set copies=nan
expect 1 'apply: cycle: "nan" is not a number' \
    apply effect-multiwave "$star" -o "$work/never.svg" --set cycle=nan
[ -e "$work/never.svg" ] && fail "a refused value wrote a file"

# The option words, read once for every command.
expect 2 '^vertigon: drag: --set takes FIELD=VALUE, not "cycle"$' \
    drag wave "$star" -o "$work/never.svg" --path 150,100 --set cycle
expect 2 '^vertigon: apply: --set takes FIELD=VALUE, not "=3"$' \
    apply live-circle "$star" -o "$work/never.svg" --set =3
expect 2 '^vertigon: drag: --hold takes alt, shift and ctrl, not "meta"$' \
    drag wave "$star" -o "$work/never.svg" --path 150,100 --hold alt,meta
expect 2 '^vertigon: drag: --path: "1,x" is not a point' \
    drag wave "$star" -o "$work/never.svg" --path "0,0 1,x"
expect 2 "^vertigon: apply: --page: \"drawings\" is neither keep nor drawing" \
    apply live-circle "$star" -o "$work/never.svg" --page drawings

# The listing's names and the panel's give the same result; a listed point
# takes two values.
symbols=(apply live-symbolpath "$leaves" --select wave --symbols leaf,star)
"$program" "${symbols[@]}" -o "$work/listed.svg" --set fadeMode=1 --set directionMode=2 --set stackingMode=1 \
    --set jitterSpacing=10,-20 --set "jitterRandom[1]=1" --set periodCount=5 ||
    fail "the listing's names were refused"
"$program" "${symbols[@]}" -o "$work/short.svg" --set fade=1 --set direction=2 --set stacking=1 \
    --set spacingH=10 --set spacingV=-20 --set spacingHRandom=1 --set period=5 ||
    fail "the short names were refused"
cmp -s "$work/listed.svg" "$work/short.svg" || fail "the listing's names set other fields"
"$program" "${symbols[@]}" -o "$work/default.svg"
cmp -s "$work/listed.svg" "$work/default.svg" && fail "the listing's names changed nothing"
expect 1 'jitterSpacing takes two values H,V \(spacingH and spacingV\), not "10"' \
    "${symbols[@]}" -o "$work/never.svg" --set jitterSpacing=10
expect 0 "" apply live-3dpath "$star" -o "$work/listed3d.svg" --set preRotation.x=20 --set centreRatio=10,20
"$program" apply live-3dpath "$star" -o "$work/short3d.svg" --set preX=20 --set centreH=10 --set centreV=20
cmp -s "$work/listed3d.svg" "$work/short3d.svg" || fail "live-3dpath's listing names set other fields"

# The page: kept by default with a note when the result passes it, grown
# to the drawing (geometry, not control points, and half the stroke) with
# --page drawing, the art where it was.
fixture=$source/tests/fixtures/past_page.svg
expect 0 "^vertigon: note: the result extends past the page \(it needs the viewBox 0 -35 132 135\); --page drawing grows the page to it$" \
    convert "$fixture" -o "$work/kept.svg"
"$program" convert "$fixture" -o "$work/keep.svg" --page keep --quiet 2>"$work/err.txt"
[ -s "$work/err.txt" ] && fail "--quiet printed the note: $(cat "$work/err.txt")"
cmp -s "$work/kept.svg" "$work/keep.svg" || fail "--page keep is not the default"
grep -q ' width="100mm" height="100mm" viewBox="0 0 100 100"' "$work/kept.svg" || fail "the page changed"
expect 0 "" convert "$fixture" -o "$work/grown.svg" --page drawing
grep -q ' width="132mm" height="135mm" viewBox="0 -35 132 135"' "$work/grown.svg" ||
    fail "the page did not grow to the drawing: $(grep -o '<svg [^>]*>' "$work/grown.svg")"
[ "$(diff "$work/kept.svg" "$work/grown.svg" | grep -c '^<')" = 1 ] ||
    fail "--page drawing changed more than the page"
"$program" apply live-circle "$star" -o "$work/circle.svg" --page drawing 2>"$work/err.txt" ||
    fail "apply --page drawing"
grep -q note "$work/err.txt" && fail "a grown page still has the note"
"$program" apply live-circle "$star" -o "$work/circle_kept.svg" 2>/dev/null
"$program" convert "$work/circle_kept.svg" -o "$work/circle_converted.svg" --page drawing
cmp -s "$work/circle.svg" "$work/circle_converted.svg" ||
    fail "apply --page drawing differs from growing the page afterwards"
"$program" convert "$star" -o "$work/star.svg" --page drawing 2>"$work/err.txt"
cmp -s "$work/star.svg" <("$program" convert "$star" -o - 2>/dev/null) ||
    fail "--page drawing changed a drawing inside its page"

# run: a private settings folder unless --user-settings.
settings="$work/home/data/vertigon/VERTiGON6 User Settings"
add_preset='new\nmenu VERTiGON6_05\npanel live\ntext 1688 "8"\nflyout live 3\nanswer text "eight"\nclick 1711\nclick 1708\n'
printf "$add_preset" | "$program" run - >/dev/null || fail "run"
[ -e "$settings" ] && fail "run without --user-settings made or changed the user's settings"
printf "$add_preset" | "$program" run - --user-settings >/dev/null || fail "run --user-settings"
grep -q eight "$settings/VERTiGON4_PST_Circle.txt" || fail "run --user-settings did not keep the preset"
exit $failed
