#!/bin/bash
# The installed program: `cmake --install` into a temporary prefix, then the
# installed copy run from elsewhere (the prefix moved too) gives what the
# build's program gives, finds its plug-in folder with no build path, and
# the manual page, completion and Inkscape extensions are in place. With
# "deb", the Debian package is built and its unpacked copy is run the same
# way.
#   install_check.sh BUILD_DIR WORK_FOLDER STAR_SVG [deb]
set -u
build=$1
work=$2
star=$3
mode=${4:-}
rm -rf "$work"
mkdir -p "$work/home"
failed=0
fail() { echo "FAIL: $1"; failed=1; }
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
unset VERTIGON_PLUGIN USERPROFILE

if [ "$mode" = deb ]; then
    (cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.txt" 2>&1) ||
        { cat "$work/cpack.txt"; fail "cpack failed"; exit 1; }
    deb=$(ls "$work"/package/vertigon_*.deb 2>/dev/null | head -n 1)
    [ -n "$deb" ] || { fail "no .deb was made"; exit 1; }
    dpkg-deb --field "$deb" Depends | grep -q 'libc6' || fail "the package names no dependencies"
    dpkg-deb -x "$deb" "$work/root" || fail "the package does not unpack"
    prefix="$work/root/usr"
else
    cmake --install "$build" --prefix "$work/prefix" >"$work/install.txt" || fail "cmake --install failed"
    # Installed anywhere: the program finds its folder relative to itself.
    mv "$work/prefix" "$work/moved"
    prefix="$work/moved"
fi
program="$prefix/bin/vertigon"
[ -x "$program" ] || { fail "no program in $prefix/bin"; exit 1; }
for f in lib/vertigon/vertigon_plugin.so lib/vertigon/libvtg_platform.so lib/vertigon/vertigon_features.txt \
    lib/vertigon/VERTiGON6_Help/index.html lib/vertigon/VERTiGON6_Default_Settings/VERTiGON4_PST_Circle.txt \
    lib/vertigon/resources/IDTOFILE lib/vertigon/studio/index.html lib/vertigon/studio/main.js \
    share/man/man1/vertigon.1 share/bash-completion/completions/vertigon \
    share/inkscape/extensions/vertigon_inkscape.py share/inkscape/extensions/vertigon_live-circle.inx; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
if command -v readelf >/dev/null; then
    for f in bin/vertigon lib/vertigon/vertigon_plugin.so lib/vertigon/libvtg_platform.so; do
        readelf -d "$prefix/$f" | grep -q "$build" && fail "$f keeps a run path into the build folder"
    done
fi
grep -q '^\.TH VERTIGON 1' "$prefix/share/man/man1/vertigon.1" || fail "the manual page has no title"
grep -q '^\.SS apply' "$prefix/share/man/man1/vertigon.1" || fail "the manual page lacks the apply command"
# The completion: commands, options and the features each command takes.
completions=$(PATH="$prefix/bin:$PATH" bash -c '
    source "$1"
    t() { COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _vertigon; echo "${COMPREPLY[*]}"; }
    t vertigon ap; t vertigon apply live-ci; t vertigon drag w; t vertigon --quiet apply x.svg --se' \
    _ "$prefix/share/bash-completion/completions/vertigon")
[ "$completions" = $'apply\nlive-circle\nwarp wave\n--select --set' ] ||
    fail "completions: $(echo $completions)"

cd "$work" || exit 1
"$build/bin/vertigon" apply live-circle "$star" -o "$work/built.svg" --set copies=7 || fail "the built program failed"
"$program" apply live-circle "$star" -o "$work/installed.svg" --set copies=7 || fail "the installed program failed"
cmp -s "$work/built.svg" "$work/installed.svg" || fail "the installed program gives another result"
"$program" features live-circle | grep -q '^live-circle  Live Circle' || fail "features of the installed program"
"$program" demo --out "$work/gallery" --quiet || fail "demo of the installed program"
[ -f "$work/gallery/index.html" ] || fail "demo wrote no gallery"
# The Inkscape wrapper of the installation runs the installed program.
PATH=/usr/bin:/bin python3 "$prefix/share/inkscape/extensions/vertigon_inkscape.py" --feature=live-circle \
    --copies=7 --id=star "$star" >"$work/inkscape.svg" || fail "the installed Inkscape wrapper failed"
"$program" apply live-circle "$star" -o "$work/selected.svg" --set copies=7 --select star
cmp -s "$work/selected.svg" "$work/inkscape.svg" || fail "the installed Inkscape wrapper gives another result"
exit $failed
