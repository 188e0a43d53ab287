#!/bin/sh
# Runs mindora-gen wordsearch on boards that used to overrun --timeout (an unplaceable word
# scanning every start cell, a filter word no attempt can avoid); each must end within its
# budget plus 10 %.
gen="$1"
failed=0
long=$(awk 'BEGIN { while (i++ < 1001) printf "a" }')
now_ms() { echo $(($(date +%s%N) / 1000000)); }
within() {
    budget="$1"
    shift
    start=$(now_ms)
    "$gen" wordsearch "$@" --timeout "$budget" >/dev/null 2>&1
    status=$?
    took=$(($(now_ms) - start))
    limit=$((budget + budget / 10))
    if [ "$status" -ne 0 ] || [ "$took" -gt "$limit" ]; then
        echo "FAIL: $took ms (limit $limit, status $status): wordsearch $(echo "$*" | cut -c1-60) --timeout $budget"
        failed=1
    else
        echo "ok: $took ms of $limit: $(echo "$*" | cut -c1-60)"
    fi
}
# These took 47 s and 11.6 s with --timeout 100, and over two minutes with the default budget;
# the budgets here leave room for starting a sanitizer build and printing a million letters.
within 500 --rows 1000 --cols 1000 --words "$long"
within 500 --rows 700 --cols 700 --words "$long"
within 2000 --rows 1000 --cols 1000 --filter aa,bb,cc
within 2000 --rows 1000 --cols 1000 --filter aa,bb,cc --words "rabbit,$long,cat"
exit $failed
