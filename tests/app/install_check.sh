#!/bin/bash
# The installed program: `cmake --install` into a temporary prefix, then the
# installed copy run from elsewhere (the prefix moved too) gives what the
# build's program gives, finds its plug-in folder with no build path, and
# the manual page, completion, examples and Inkscape extensions are in
# place, and the page and the completion know every option the program's
# help lists. With "deb", the Debian package is built, checked as Debian's
# tools would (stripped binaries, copyright, changelog, lintian), and its
# unpacked copy is run the same way. Exit status 77 (skipped) when all else
# passed but lintian could not be installed.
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
    dpkg-deb --field "$deb" Recommends | grep -qw 'bash-completion' || fail "the package does not recommend bash-completion"
    # The program and the plug-in without debug information or symbol tables.
    for f in bin/vertigon lib/vertigon/vertigon_plugin.so lib/vertigon/libvtg_platform.so; do
        readelf -S "$prefix/$f" | grep -qE '\.(symtab|debug_info)' && fail "$f is not stripped"
    done
    doc="$prefix/share/doc/vertigon"
    head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not machine-readable"
    # The changelog's newest entry names the package's version; gzip -9n leaves
    # no name and a zero time stamp: header bytes 3 (flags) to 7 are zero.
    version=$(dpkg-deb --field "$deb" Version)
    gzip -dc "$doc/changelog.Debian.gz" | head -n 1 | grep -qF "vertigon ($version) " ||
        fail "the changelog's first entry is not version $version"
    for f in "$doc/changelog.Debian.gz" "$prefix/share/man/man1/vertigon.1.gz"; do
        [ "$(od -An -tx1 -j3 -N5 "$f" | tr -d ' ')" = 0000000000 ] || fail "$f keeps a name or time stamp"
    done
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
    share/man/man1/vertigon.1.gz share/bash-completion/completions/vertigon \
    share/vertigon/examples/star.svg share/vertigon/examples/dispatch.vtg \
    share/inkscape/extensions/vertigon_inkscape.py share/inkscape/extensions/vertigon_live-circle.inx; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
if command -v readelf >/dev/null; then
    for f in bin/vertigon lib/vertigon/vertigon_plugin.so lib/vertigon/libvtg_platform.so; do
        readelf -d "$prefix/$f" | grep -q "$build" && fail "$f keeps a run path into the build folder"
    done
fi
man=$(gzip -dc "$prefix/share/man/man1/vertigon.1.gz") || fail "the manual page is no gzip file"
grep -q '^\.TH VERTIGON 1' <<<"$man" || fail "the manual page has no title"
for section in NAME SYNOPSIS DESCRIPTION COMMANDS "SCRIPT LANGUAGE" FILES ENVIRONMENT "EXIT STATUS" \
    EXAMPLES "SEE ALSO"; do
    grep -qxE "\\.SH \"?$section\"?" <<<"$man" || fail "the manual page lacks the section $section"
done
for command in run convert update apply drag features demo studio help; do
    grep -qx "\\.SS $command" <<<"$man" || fail "the manual page lacks the command $command"
done
long=$(awk 'length > 80' <<<"$man")
[ -z "$long" ] || fail "manual page lines longer than 80 columns: $long"
# The completion: commands, options and the features each command takes.
completions=$(PATH="$prefix/bin:$PATH" bash -c '
    source "$1"
    t() { COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _vertigon; echo "${COMPREPLY[*]}"; }
    t vertigon ap; t vertigon apply live-ci; t vertigon drag w; t vertigon --quiet apply x.svg --se' \
    _ "$prefix/share/bash-completion/completions/vertigon")
[ "$completions" = $'apply\nlive-circle\nwarp wave\n--select --set' ] ||
    fail "completions: $(echo $completions)"

# Every option of every command's help, in the manual page and offered by
# the completion after that command.
man_text=${man//\\-/-}
options_of() { # the options a help text lists: -o,--output TEXT ... -> -o --output
    sed -n 's/^  \(-[-a-zA-Z,]*\).*/\1/p' | tr ',' '\n'
}
for command in "" run convert update apply drag features demo studio; do
    if [ -z "$command" ]; then help=$("$program" --help 2>&1); else help=$("$program" help "$command" 2>&1); fi
    offered=$(PATH="$prefix/bin:$PATH" bash -c '
        source "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _vertigon; echo " ${COMPREPLY[*]} "' \
        _ "$prefix/share/bash-completion/completions/vertigon" vertigon $command -)
    for option in $(options_of <<<"$help"); do
        grep -q -e "$option\b" <<<"$man_text" || fail "the manual page lacks ${command:-the global option} $option"
        [[ $offered == *" $option "* ]] || fail "the completion of '${command:-vertigon}' lacks $option"
    done
done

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
# The manual page's script example, as it stands there.
(cd "$prefix/share/vertigon" && "$program" run examples/dispatch.vtg >"$work/dispatch.txt") ||
    fail "the installed example script failed"

# lintian reports no error on the package (warnings are allowed); it is
# installed from Debian when missing, and the test is skipped without it.
if [ "$mode" = deb ]; then
    if ! command -v lintian >/dev/null && [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq lintian >"$work/lintian-install.txt" 2>&1
    fi
    if ! command -v lintian >/dev/null; then
        [ $failed -eq 0 ] || exit 1
        echo "SKIPPED: lintian is not installed and could not be installed (apt-get install lintian)"
        exit 77
    fi
    lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
    cat "$work/lintian.txt"
    grep -q '^E: ' "$work/lintian.txt" && fail "lintian reports errors"
fi
exit $failed
