#!/usr/bin/env bash
# compare.sh - whole-process CPU seconds of `vertigon` beside a peer that
# does the same work: Inkscape's Python extensions (lxml).
#
#   convert      vertigon convert          vs  whirl.py, nothing selected (read + write)
#   twirl        vertigon apply effect-lens
#                (lensKind=2, a twirl)     vs  whirl.py on every path
#   fractalize   vertigon apply effect-fractalize
#                (one triangle a piece)    vs  fractalize.py --subdivs=1 on every path
#
# on grids of closed paths of 100 cubic pieces in one group (make_grid.py),
# 100 000 and 1 000 000 segments. Each figure is the median of RUNS runs of
# user + system CPU seconds of the whole process, the two programs taking
# turns.
#
# Usage: bench/peer/compare.sh [--install] [--runs N] [--sizes "100000 1000000"]
#                               [--works "convert twirl fractalize"]
#   --install   first installs Inkscape (and the Python modules its
#               extensions use) from Debian with apt-get (as root)
# VERTIGON=PATH names the program (default: build/default/bin/vertigon).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
vertigon=${VERTIGON:-$root/build/default/bin/vertigon}
extensions=${INKSCAPE_EXTENSIONS:-/usr/share/inkscape/extensions}
python=/usr/bin/python3 # the interpreter Debian's Inkscape runs its extensions with
runs=5
sizes="100000 1000000"
works="convert twirl fractalize"
install=0

while [ $# -gt 0 ]; do
    case $1 in
    --install) install=1 ;;
    --runs) runs=$2; shift ;;
    --sizes) sizes=$2; shift ;;
    --works) works=$2; shift ;;
    -h | --help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "compare.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

if [ "$install" = 1 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        inkscape python3-lxml python3-numpy
fi
if [ ! -x "$vertigon" ]; then
    echo "compare.sh: $vertigon is missing: build first (make, or cmake --build --preset default)" >&2
    exit 1
fi
if [ ! -f "$extensions/whirl.py" ] || ! "$python" -c 'import lxml' 2>/dev/null; then
    echo "compare.sh: Inkscape's extensions or python3-lxml are missing: run with --install" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# An empty profile: the program's settings do not change the figures.
export USERPROFILE=$work/profile XDG_CONFIG_HOME=$work/profile
mkdir -p "$work/profile"

# Runs two commands RUNS times each, taking turns so that both meet the
# machine in the same state (this program's standard output to /dev/null,
# the peer's to PEER_OUT), and prints the median of each one's CPU seconds.
# Usage: median_cpu PEER_OUT PROGRAM... -- PEER...
median_cpu() {
    local out=$1
    shift
    "$python" - "$runs" "$out" "$@" <<'PY'
import resource, statistics, subprocess, sys
runs, out = int(sys.argv[1]), sys.argv[2]
split = sys.argv.index("--", 3)
commands = [(sys.argv[3:split], "/dev/null"), (sys.argv[split + 1:], out)]
times = [[], []]
for _ in range(runs):
    for (command, sink_name), spent in zip(commands, times):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        with open(sink_name, "wb") as sink:
            subprocess.run(command, stdout=sink, check=True)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        spent.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
print("%.3f %.3f" % (statistics.median(times[0]), statistics.median(times[1])))
PY
}

# One line of the table: how many times the peer's time vertigon's is.
row() {
    printf '| %10s | %-10s | %10s | %-14s | %10s | %6sx |\n' "$1" "$2" "$3" "$4" "$5" \
        "$(awk -v v="$3" -v w="$5" 'BEGIN { printf "%.1f", (v > 0 ? w / v : 0) }')"
}

printf '%s, %s, %s CPU(s)\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" "$(uname -sm)" "$(nproc)"
printf 'median of %d runs, user+system CPU seconds of the whole process\n\n' "$runs"
printf '| %-10s | %-10s | %10s | %-14s | %10s | %7s |\n' segments work vertigon peer "peer's" ratio
printf '|%s|%s|%s|%s|%s|%s|\n' ------------ ------------ ------------ ---------------- ------------ ---------
for segments in $sizes; do
    paths=$((segments / 100))
    grid=$work/grid_$segments.svg
    "$python" "$here/make_grid.py" "$paths" "$grid"
    ids=()
    for ((i = 0; i < paths; i++)); do ids+=("--id=p$i"); done

    if [[ " $works " == *" convert "* ]]; then
        read -r v w < <(median_cpu "$work/whirl.svg" \
            "$vertigon" convert "$grid" -o "$work/out.svg" -- \
            env PYTHONPATH="$extensions" "$python" "$extensions/whirl.py" "$grid")
        row "$segments" convert "$v" whirl.py "$w"
    fi
    if [[ " $works " == *" twirl "* ]]; then
        read -r v w < <(median_cpu "$work/whirl.svg" \
            "$vertigon" apply effect-lens "$grid" -o "$work/out.svg" --set lensKind=2 -- \
            env PYTHONPATH="$extensions" "$python" "$extensions/whirl.py" "${ids[@]}" "$grid")
        row "$segments" twirl "$v" whirl.py "$w"
    fi
    if [[ " $works " == *" fractalize "* ]]; then
        read -r v w < <(median_cpu "$work/fractal.svg" \
            "$vertigon" apply effect-fractalize "$grid" -o "$work/out.svg" \
            --set generator=1 --set level=1 -- \
            env PYTHONPATH="$extensions" "$python" "$extensions/fractalize.py" --subdivs=1 \
            "${ids[@]}" "$grid")
        row "$segments" fractalize "$v" fractalize.py "$w"
    fi
done
