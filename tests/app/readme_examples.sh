#!/bin/bash
# Every example command of the README, as written, in a fresh copy of the
# repository's examples (no out/ folder, a new user): the lines of its code
# blocks that start with "vertigon", "build/default/bin/vertigon",
# "mkdir" or "cat ... | vertigon", in order, with `vertigon` being the
# build's program. Lines with placeholders in capitals (IN.svg, FEATURE,
# ...) are synopses and skipped. No two examples write the same file, and
# no result reaches past its page.
#   readme_examples.sh SOURCE_DIR BIN_DIR WORK_FOLDER
set -u
source=$1
bin=$2
work=$3
rm -rf "$work"
mkdir -p "$work/clone/build/default" "$work/home"
cp -r "$source/examples" "$source/README.md" "$work/clone/"
ln -s "$bin" "$work/clone/build/default/bin"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export PATH="$bin:$PATH" CI=1
unset USERPROFILE VERTIGON_PLUGIN
cd "$work/clone" || exit 1

awk '/^```/ { fenced = !fenced; next }
     fenced || /^    [^ ]/ { sub(/^    /, ""); print }' README.md |
    grep -E '^(vertigon |build/default/bin/vertigon |mkdir |cat [^|]*\| *vertigon )' |
    sed -E 's/ +# .*$//' | grep -vE '\b(IN|OUT|FEATURE|TOOL|SCRIPT|DIR|COMMAND|ID|FIELD|VALUE|NAME|PATH)\b' \
        >"$work/commands.txt"
count=$(wc -l <"$work/commands.txt")
[ "$count" -ge 20 ] || { echo "FAIL: only $count example commands found"; exit 1; }
failed=0
# Each example writes a file of its own: a second one would replace the
# first's result before the reader looks at it.
twice=$(grep -oE -- ' -o [^ -][^ ]*' "$work/commands.txt" | sort | uniq -d)
if [ -n "$twice" ]; then
    echo "FAIL: written by more than one example:$twice"
    failed=1
fi
while IFS= read -r line; do
    if ! bash -c "$line" >"$work/out.txt" 2>&1 </dev/null; then
        echo "FAIL: $line"
        cat "$work/out.txt"
        failed=1
    elif grep -q 'extends past the page' "$work/out.txt"; then
        # Viewers crop a result at its page: an example shows all of it.
        echo "FAIL: the result is cut at the page: $line"
        failed=1
    fi
done <"$work/commands.txt"
echo "$count example commands run"
exit $failed
