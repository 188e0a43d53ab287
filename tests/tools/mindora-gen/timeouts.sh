#!/bin/sh
# Runs mindora-gen wordsearch on boards that used to overrun --timeout (an unplaceable word
# scanning every start cell, a filter word no attempt can avoid); the generation time the tool
# reports must stay within the budget plus 10 %.
gen="$1"
failed=0
long=$(awk 'BEGIN { while (i++ < 1001) printf "a" }')
within() {
    budget="$1"
    shift
    out=$("$gen" wordsearch "$@" --timeout "$budget" --stats --json 2>/dev/null)
    status=$?
    took=$(printf '%s' "$out" | sed -n 's/.*"max_ms":\([0-9]*\).*/\1/p')
    limit=$((budget + budget / 10))
    if [ "$status" -ne 0 ] || [ -z "$took" ] || [ "$took" -gt "$limit" ]; then
        echo "FAIL: ${took:-?} ms (limit $limit, status $status): $(echo "$*" | cut -c1-60)"
        failed=1
    else
        echo "ok: $took ms of $limit: $(echo "$*" | cut -c1-60)"
    fi
}
# These took 47 s and 11.6 s with --timeout 100, and over two minutes with the default budget;
# the budgets leave room for a sanitizer build on a busy machine.
within 1000 --rows 1000 --cols 1000 --words "$long"
within 1000 --rows 700 --cols 700 --words "$long"
within 5000 --rows 1000 --cols 1000 --filter aa,bb,cc
within 5000 --rows 1000 --cols 1000 --filter aa,bb,cc --words "rabbit,$long,cat"
exit $failed
