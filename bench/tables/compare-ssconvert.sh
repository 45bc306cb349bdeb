#!/bin/sh
# Times tessaly-table reading and formatting the benchmark's 200,000-cell xlsx workbook against
# Gnumeric's ssconvert converting the same file to CSV, in turns, and prints the medians of
# processor time (user + system) and of the pairwise ratio. Wall time is left out: on a shared
# machine it measures the other users.
#
#   bench/tables/compare-ssconvert.sh BUILD_DIR [RUNS]
#
# BUILD_DIR is a release build configured with -DTESSALY_BENCH=ON that has the targets
# bench_tables and tessaly-table. Gnumeric is installed when ssconvert is missing.
set -eu

build=${1:?usage: compare-ssconvert.sh BUILD_DIR [RUNS]}
runs=${2:-5}
bench="$build/bench/tables/bench_tables"
table="$build/tools/tessaly-table/tessaly-table"
for program in "$bench" "$table"; do
    [ -x "$program" ] || { echo "missing $program: build bench_tables and tessaly-table" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 2; }

if ! command -v ssconvert >/dev/null 2>&1; then
    sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y --no-install-recommends gnumeric
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-xlsx "$work/cells.xlsx"

# Processor seconds of one run of the command.
seconds() {
    /usr/bin/time -f '%U %S' -o "$work/time" "$@" >/dev/null 2>&1
    awk '{ print $1 + $2 }' "$work/time"
}

median() {
    sort -n | awk '{ value[NR] = $1 } END { print value[int((NR + 1) / 2)] }'
}

# One warm-up run each, so both read the file from the page cache.
seconds "$table" "$work/cells.xlsx" >/dev/null
seconds ssconvert "$work/cells.xlsx" "$work/cells.csv" >/dev/null
: >"$work/pairs"
i=0
while [ "$i" -lt "$runs" ]; do
    a=$(seconds "$table" "$work/cells.xlsx")
    b=$(seconds ssconvert "$work/cells.xlsx" "$work/cells.csv")
    echo "$a $b" >>"$work/pairs"
    i=$((i + 1))
done

echo "tessaly-table  processor seconds, median of $runs: $(awk '{ print $1 }' "$work/pairs" | median)"
echo "ssconvert      processor seconds, median of $runs: $(awk '{ print $2 }' "$work/pairs" | median)"
echo "ratio tessaly-table / ssconvert, median of pairs: $(awk '{ printf "%.3f\n", $1 / $2 }' "$work/pairs" | median)"
