#!/bin/sh
# The exhaustive run by hand: each float function float_sweep knows (or
# those named) on all 2^32 arguments, in three parts at a time (six
# processes), niced, with the time each took.
#
#   tests/math/float_sweep.sh BUILD_DIR [FUNCTION ...] > log
set -u
build=$1
shift
functions=${*:-$(grep -o 'X([a-z0-9]*,' "$(dirname "$0")/float_sweep.h" | sed 's/X(//; s/,//')}
status=0
for f in $functions; do
    start=$(date +%s)
    nice -n 10 "$build"/tests/math/float_sweep "$build"/hostkernel/hostkernel \
        "$build"/tests/math/float_sweep_guest "$f" 0 4294967296 3 || status=1
    echo "$f: $(( $(date +%s) - start )) s"
done
exit $status
