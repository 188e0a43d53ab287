#!/bin/sh
# Runs mindora-gen wordsearch on boards that used to overrun --timeout by minutes (an
# unplaceable word scanning every start cell, a filter word no attempt can avoid): each run
# must end and report its statistics. How long they take against the budget is a figure for
# the generators benchmark (bench/generators), not a test: it is the machine's speed.
gen="$1"
failed=0
long=$(awk 'BEGIN { while (i++ < 1001) printf "a" }')
ends() {
    budget="$1"
    shift
    out=$("$gen" wordsearch "$@" --timeout "$budget" --stats --json 2>/dev/null)
    status=$?
    took=$(printf '%s' "$out" | sed -n 's/.*"max_ms":\([0-9]*\).*/\1/p')
    attempts=$(printf '%s' "$out" | sed -n 's/.*"mean_attempts":\([0-9.e+-]*\).*/\1/p')
    if [ "$status" -ne 0 ] || [ -z "$took" ] || [ -z "$attempts" ]; then
        echo "FAIL: status $status, output '$out': $(echo "$*" | cut -c1-60)"
        failed=1
    else
        echo "ok: $took ms for a $budget ms budget, $attempts attempts: $(echo "$*" | cut -c1-60)"
    fi
}
ends 1000 --rows 1000 --cols 1000 --words "$long"
ends 1000 --rows 700 --cols 700 --words "$long"
ends 5000 --rows 1000 --cols 1000 --filter aa,bb,cc
ends 5000 --rows 1000 --cols 1000 --filter aa,bb,cc --words "rabbit,$long,cat"
exit $failed
