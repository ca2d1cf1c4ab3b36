#!/bin/bash
# Every example command of the README and then of the manual, as written,
# in a fresh copy of the repository's examples (no out/ folder, a new user):
# the lines of their code blocks that start with "vertigon",
# "build/default/bin/vertigon", "mkdir" or "cat ... | vertigon", in order,
# run from the repository's folder with `vertigon` being the build's
# program. Lines with placeholders in capitals (IN.svg, FEATURE, ...) are
# synopses and skipped. No two examples write the same file, and no result
# reaches past its page.
#   readme_examples.sh SOURCE_DIR BIN_DIR WORK_FOLDER
set -u
source=$1
bin=$2
work=$3
rm -rf "$work"
mkdir -p "$work/clone/build/default" "$work/clone/docs" "$work/home"
cp -r "$source/examples" "$source/README.md" "$work/clone/"
cp "$source/docs/manual.md" "$work/clone/docs/"
ln -s "$bin" "$work/clone/build/default/bin"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export PATH="$bin:$PATH" CI=1
unset USERPROFILE VERTIGON_PLUGIN
cd "$work/clone" || exit 1

# examples DOCUMENT: the example commands of that Markdown file.
examples() {
    awk '/^```/ { fenced = !fenced; next }
         fenced || /^    [^ ]/ { sub(/^    /, ""); print }' "$1" |
        grep -E '^(vertigon |build/default/bin/vertigon |mkdir |cat [^|]*\| *vertigon )' |
        sed -E 's/ +# .*$//' |
        grep -vE '\b(IN|OUT|FEATURE|TOOL|SCRIPT|DIR|COMMAND|ID|FIELD|VALUE|NAME|PATH|FILE)\b'
}
failed=0
: >"$work/commands.txt"
# Each document keeps examples: a link or a move must not lose them unseen.
for doc in README.md:3 docs/manual.md:20; do
    file=${doc%:*}
    least=${doc#*:}
    examples "$file" >"$work/one.txt"
    found=$(wc -l <"$work/one.txt")
    if [ "$found" -lt "$least" ]; then
        echo "FAIL: only $found example commands found in $file"
        failed=1
    fi
    cat "$work/one.txt" >>"$work/commands.txt"
done
count=$(wc -l <"$work/commands.txt")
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
