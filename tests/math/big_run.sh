#!/bin/sh
# The by-hand run: CHUNKS chunks of 10^6 random cases (seeds 1 ... CHUNKS)
# for every function math_compare knows, four functions at a time, niced.
#
#   tests/math/big_run.sh BUILD_DIR [CHUNKS] > log
set -u
build=$1
chunks=${2:-10}
functions=$(grep -o 'X([a-z0-9]*,' "$(dirname "$0")/math_functions.h" | sed 's/X(//; s/,//')
for f in $functions; do
    echo "$f"
done | xargs -P 4 -I{} sh -c '
    for seed in $(seq 1 '"$chunks"'); do
        nice -n 10 "$0"/tests/math/math_compare "$0"/hostkernel/hostkernel "$0"/tests/math/math_guest 1000000 $seed {} |
            tail -2 | tr "\n" " "
        echo " seed $seed"
    done' "$build"
