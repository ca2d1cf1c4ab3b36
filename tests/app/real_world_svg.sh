#!/bin/bash
# Files as drawing programs write them, end to end: empty text in a group,
# <switch> and flowed text, art beside the layers, compressed files, symbols
# that show themselves and deep nesting.
#   real_world_svg.sh PROGRAM WORK_FOLDER
set -u
program=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failed=0
fail() { echo "FAIL: $1"; failed=1; }
ns='xmlns="http://www.w3.org/2000/svg"'
ink='xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"'
xl='xmlns:xlink="http://www.w3.org/1999/xlink"'

# An empty text an editor left in a group stops no live object of the group.
printf '<svg %s viewBox="0 0 100 100"><g id="g"><text x="10" y="10"><tspan/></text><rect width="20" height="20"/></g></svg>' \
    "$ns" >"$work/empty_text.svg"
for feature in live-circle live-border live-shadow; do
    "$program" apply $feature "$work/empty_text.svg" -o "$work/empty_$feature.svg" 2>"$work/err.txt" ||
        fail "$feature on a group with an empty text: $(cat "$work/err.txt")"
done
grep -q '<tspan' "$work/empty_live-circle.svg" || fail "the empty text left the source"

# A <switch> shows its first child that renders: an effect changes it, and
# the effect stays through update.
printf '<svg %s viewBox="0 0 100 100"><switch id="s"><foreignObject requiredExtensions="urn:x" width="9" height="9"/><rect width="50" height="50" fill="#c00"/><circle r="9"/></switch></svg>' \
    "$ns" >"$work/switch.svg"
"$program" apply effect-lens "$work/switch.svg" -o "$work/switch_lens.svg" || fail "lens on a switch"
"$program" update "$work/switch_lens.svg" -o "$work/switch_updated.svg" || fail "update of a switch"
grep -q 'vtg:kind="effected"' "$work/switch_updated.svg" || fail "update dropped the switch's effect"
grep -q '<switch' "$work/switch_updated.svg" || fail "the switch was not written back"
grep -q 'requiredExtensions="urn:x"' "$work/switch_updated.svg" || fail "the switch lost a child"
"$program" update "$work/switch_updated.svg" -o "$work/switch_again.svg" || fail "second update"
cmp -s "$work/switch_updated.svg" "$work/switch_again.svg" || fail "a switch does not save the same twice"

# Flowed text is text: outlined where a feature needs its outlines, each
# paragraph from a new line, wrapped at the region's width, and written back
# as flowed text.
printf '<svg %s viewBox="0 0 200 120"><flowRoot id="f" font-family="DejaVu Sans" font-size="20"><flowRegion><rect x="10" y="10" width="120" height="100"/></flowRegion><flowPara>Hello flowed world</flowPara><flowPara>Two</flowPara></flowRoot></svg>' \
    "$ns" >"$work/flow.svg"
"$program" apply live-shadow "$work/flow.svg" -o "$work/flow_shadow.svg" 2>"$work/err.txt" ||
    fail "live-shadow of flowed text: $(cat "$work/err.txt")"
grep -q '<flowRoot id="f"' "$work/flow_shadow.svg" || fail "the flowed text was not written back"
# The outlines: three lines, their baselines 25 apart, within the region's width.
ys=$(grep -o 'd="M[^"]*"' "$work/flow_shadow.svg" | grep -oE '[0-9.]+ [0-9.]+' |
    awk '{ if ($1 > mx) mx = $1; if (mn == "" || $2 < mn) mn = $2; if ($2 > my) my = $2 }
         END { printf "%d %d %d", mx, mn, my }')
read -r maxX minY maxY <<<"$ys"
[ "$maxX" -le 140 ] || fail "flowed text is not wrapped at the region: right edge $maxX"
[ "$minY" -ge 10 ] || fail "flowed text starts above the region: $minY"
[ $((maxY - minY)) -ge 55 ] || fail "flowed text is not on three lines: $minY..$maxY"
# A line below the region does not show.
sed 's/height="100"/height="40"/' "$work/flow.svg" >"$work/flow_short.svg"
"$program" apply live-shadow "$work/flow_short.svg" -o "$work/flow_short_shadow.svg" ||
    fail "live-shadow of flowed text in a short region"
lines=$(grep -o 'd="M[^"]*"' "$work/flow_short_shadow.svg" | grep -oE '[0-9.]+ [0-9.]+' |
    awk '{ if (mn == "" || $2 < mn) mn = $2; if ($2 > my) my = $2 } END { printf "%d", my - mn }')
[ "$lines" -lt 55 ] || fail "flowed text shows below its region: $lines"

# What cannot be art is refused, not reported as done.
printf '<svg %s viewBox="0 0 100 100"><foreignObject id="f" width="50" height="50"/></svg>' \
    "$ns" >"$work/foreign.svg"
for feature in effect-lens effect-fractalize filter-fractalize; do
    rm -f "$work/foreign_out.svg"
    "$program" apply $feature "$work/foreign.svg" -o "$work/foreign_out.svg" 2>"$work/err.txt"
    [ $? -eq 1 ] || fail "$feature on an element that is no art did not fail"
    [ -e "$work/foreign_out.svg" ] && fail "$feature on an element that is no art wrote a file"
    grep -q . "$work/err.txt" || fail "$feature on an element that is no art gave no reason"
done

# Art beside the layers of a layered file is art, written back where it was.
printf '<svg %s %s viewBox="0 0 100 100"><g inkscape:groupmode="layer" id="L"/><rect id="r" width="20" height="20"/></svg>' \
    "$ns" "$ink" >"$work/beside.svg"
"$program" apply effect-lens "$work/beside.svg" -o "$work/beside_lens.svg" --select r 2>"$work/err.txt" ||
    fail "lens on art beside the layers: $(cat "$work/err.txt")"
grep -q 'vtg:kind="effected"' "$work/beside_lens.svg" || fail "no effect on the art beside the layers"
"$program" convert "$work/beside.svg" -o "$work/beside_1.svg" || fail "convert beside"
"$program" convert "$work/beside_1.svg" -o "$work/beside_2.svg" || fail "convert beside again"
cmp -s "$work/beside_1.svg" "$work/beside_2.svg" || fail "art beside the layers does not save the same twice"
grep -q '<g id="L" inkscape:label="L" inkscape:groupmode="layer">' "$work/beside_1.svg" ||
    fail "the layer changed: $(cat "$work/beside_1.svg")"
tr -d '\n' <"$work/beside_1.svg" | grep -q '</g>  <rect id="r"' ||
    fail "the rectangle is not beside the layer: $(cat "$work/beside_1.svg")"

# Compressed files: read from a file and standard input, written by name.
gzip -c "$work/switch.svg" >"$work/switch.svgz"
"$program" convert "$work/switch.svgz" -o "$work/from_svgz.svg" || fail "reading .svgz"
"$program" convert "$work/switch.svg" -o "$work/plain.svg" || fail "convert plain"
cmp -s "$work/from_svgz.svg" "$work/plain.svg" || fail "a compressed file reads differently"
"$program" convert - -o "$work/from_stdin.svg" <"$work/switch.svgz" || fail "reading .svgz from a pipe"
cmp -s "$work/from_stdin.svg" "$work/plain.svg" || fail "a compressed pipe reads differently"
"$program" convert "$work/switch.svg" -o "$work/out.svgz" || fail "writing .svgz"
gzip -dc "$work/out.svgz" | cmp -s - "$work/plain.svg" || fail "the .svgz written is not the text gzipped"
"$program" convert "$work/out.svgz" -o "$work/back.svg" || fail "reading the .svgz written"
cmp -s "$work/back.svg" "$work/plain.svg" || fail "the .svgz written reads differently"
ls -a "$work" | grep -q 'vtg-' && fail "a temporary file was left"
# Damaged and oversized compressed data is refused with one line.
head -c 40 "$work/switch.svgz" >"$work/cut.svgz"
"$program" convert "$work/cut.svgz" -o "$work/never.svg" 2>"$work/err.txt"
[ $? -eq 1 ] || fail "a cut .svgz was read"
grep -q 'cut.svgz: cannot decompress the file' "$work/err.txt" || fail "cut .svgz: $(cat "$work/err.txt")"
head -c 300000000 /dev/zero | gzip -1 >"$work/bomb.svgz"
"$program" convert "$work/bomb.svgz" -o "$work/never.svg" 2>"$work/err.txt"
[ $? -eq 1 ] || fail "a compressed bomb was read"
grep -q 'bomb.svgz: the file is larger than the limit of 256 MB once decompressed' "$work/err.txt" ||
    fail "bomb: $(cat "$work/err.txt")"
[ -e "$work/never.svg" ] && fail "a refused file wrote output"

# A symbol that shows itself, directly or through another, is refused by
# every command that opens the file, naming it.
printf '<svg %s %s viewBox="0 0 100 100"><defs><symbol id="c"><use xlink:href="#c"/></symbol></defs><path id="p" d="M0 50 L100 50" stroke="#000"/></svg>' \
    "$ns" "$xl" >"$work/self.svg"
printf '<svg %s %s viewBox="0 0 100 100"><defs><symbol id="a"><g><use xlink:href="#b"/></g></symbol><symbol id="b"><use xlink:href="#a"/></symbol></defs><use xlink:href="#a"/></svg>' \
    "$ns" "$xl" >"$work/mutual.svg"
for f in self:c mutual:a; do
    for cmd in convert update "apply live-symbolpath"; do
        symbols=()
        [ "$cmd" = convert ] || [ "$cmd" = update ] || symbols=(--symbols "${f#*:}")
        $program $cmd "$work/${f%:*}.svg" -o "$work/never.svg" "${symbols[@]}" 2>"$work/err.txt"
        [ $? -eq 1 ] || fail "$cmd of ${f%:*}.svg did not fail"
        grep -q 'uses itself' "$work/err.txt" || fail "$cmd of ${f%:*}.svg: $(cat "$work/err.txt")"
    done
done
grep -q 'self.svg:1:[0-9]*: symbol "c" uses itself$' <("$program" convert "$work/self.svg" -o - 2>&1) ||
    fail "the self-using symbol is not named"
grep -q 'symbol "a" uses itself through "b"$' <("$program" convert "$work/mutual.svg" -o - 2>&1) ||
    fail "the symbols of the cycle are not named"

# Nesting far beyond the limit is refused as the limit says, never a crash.
{
    printf '<svg %s viewBox="0 0 10 10">' "$ns"
    for _ in $(seq 45000); do printf '<g>'; done
    for _ in $(seq 45000); do printf '</g>'; done
    printf '</svg>'
} >"$work/deep.svg"
for cmd in convert update; do
    "$program" $cmd "$work/deep.svg" -o "$work/never.svg" 2>"$work/err.txt"
    [ $? -eq 1 ] || fail "$cmd of a deep file did not fail: $(cat "$work/err.txt")"
    grep -q 'deep.svg:1:[0-9]*: elements nested more than 256 deep' "$work/err.txt" ||
        fail "deep: $(cat "$work/err.txt")"
done
exit $failed
