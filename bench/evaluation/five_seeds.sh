#!/bin/sh
# The evaluation on the five seeds bench/README.md reports (1,960 piles), for trying a change to
# the analysis: one "all tiers" row a seed and the counts summed over the five, and, given the
# tables of an earlier run, every pile whose toe went from right to wrong or back.
#
#   bench/evaluation/five_seeds.sh [OUT_DIR [EARLIER_OUT_DIR]]
#
# OUT_DIR keeps each seed's full output (the figures, the tables, one KX_EVAL_TABLE line a
# pile) as OUT_DIR/SEED.txt. Environment: KX_EVAL the program (default
# build/bench/kx_analysis_eval), KX_EVAL_CACHE_ROOT a folder for the piles' raw files, one
# folder a seed below it (the model takes a second or two a pile; with the cache a run of all
# five seeds takes seconds; empty it whenever the generator changes), KX_EVAL_JOBS (2).
set -eu

eval_bin=${KX_EVAL:-build/bench/kx_analysis_eval}
jobs=${KX_EVAL_JOBS:-2}
out=${1:-}
earlier=${2:-}
if [ ! -x "$eval_bin" ]; then
    echo "five_seeds.sh: $eval_bin is not built (cmake --build build --target kx_analysis_eval)" >&2
    exit 2
fi
if [ -n "$earlier" ] && [ ! -d "$earlier" ]; then
    echo "five_seeds.sh: $earlier is no folder of an earlier run" >&2
    exit 2
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
[ -n "$out" ] && mkdir -p "$out"

printf '%-9s %-22s %-22s %-22s %-22s %s\n' seed toe strong weak "false (intact)" "matching no defect"
for run in 20261211:150 777:100 4242:100 9001:80 31337:60; do
    seed=${run%%:*}
    count=${run#*:}
    file=$scratch/$seed.txt
    # An empty KX_EVAL_CACHE keeps nothing.
    status=0
    KX_EVAL_TABLE=1 KX_EVAL_CACHE="${KX_EVAL_CACHE_ROOT:+$KX_EVAL_CACHE_ROOT/$seed}" \
        "$eval_bin" --seed "$seed" --count "$count" --jobs "$jobs" >"$file" 2>&1 || status=$?
    [ -n "$out" ] && cp "$file" "$out/$seed.txt"
    # A seed that fails must not pass for a smaller success in the totals.
    if [ "$status" -ne 0 ] || ! grep -q '^| all' "$file"; then
        if [ "$status" -ne 0 ]; then why="failed (exit status $status)"; else why="printed no figures"; fi
        echo "five_seeds.sh: $eval_bin $why on seed $seed; its output ends:" >&2
        tail -n 5 "$file" >&2
        exit 2
    fi
    # The first "| all |" row is the figures' (the second table has one too).
    grep -m1 '^| all' "$file" | awk -F'|' -v seed="$seed" '{
        printf "%-9s", seed
        for (i = 3; i <= 7; ++i) { gsub(/^ +| +$/, "", $i); printf(i < 7 ? " %-22s" : " %s", $i) }
        printf "\n" }' | tee -a "$scratch/rows"
    if [ -n "$earlier" ] && [ -f "$earlier/$seed.txt" ]; then
        # pile,tier,index,toe,...,true toe us,found toe us,confidence,right,reading
        grep '^pile,' "$earlier/$seed.txt" >"$scratch/before" || true
        grep '^pile,' "$file" >"$scratch/after" || true
        awk -F, -v seed="$seed" 'NR == FNR { was[$2 "," $3] = $14; found[$2 "," $3] = $12; next }
            ($2 "," $3) in was && was[$2 "," $3] != $14 {
                printf "    %s %s %s (%s toe): toe %s -> %s, true %s us, found %s -> %s us\n",
                    seed, $2, $3, $4, was[$2 "," $3] ? "right" : "wrong", $14 ? "right" : "wrong",
                    $11, found[$2 "," $3], $12 }' "$scratch/before" "$scratch/after"
    fi
done
# Sum the counts "(n/m)" of each column over the seeds.
awk '{
    for (i = 2; i <= NF; ++i) if (match($i, /^\([0-9]+\/[0-9]+\)$/)) {
        split(substr($i, 2, length($i) - 2), nm, "/"); ++col; got[col] += nm[1]; all[col] += nm[2]
    }
    col = 0 }
    END { printf "%-9s", "total"
          for (c = 1; c <= 5; ++c) printf(c < 5 ? " %-22s" : " %s", sprintf("%d/%d", got[c], all[c]))
          printf "\n" }' "$scratch/rows"
