#!/bin/sh
# Runs mindora-gen with each bad command line; each must exit with status 2 and say why.
gen="$1"
scratch="$2/bad_arguments"
mkdir -p "$scratch/words-dir"
failed=0
expect_usage_error() {
    out=$("$gen" "$@" 2>&1 >/dev/null)
    status=$?
    if [ "$status" -ne 2 ] || ! printf '%s' "$out" | grep -q '^mindora-gen: '; then
        echo "FAIL (status $status): mindora-gen $*"
        printf '%s\n' "$out" | head -3
        failed=1
    fi
}
expect_usage_error
expect_usage_error nosuch
expect_usage_error sudoku --count 0
expect_usage_error sudoku --difficulty 4
# Values past the type they are kept in used to wrap: a negative maze size crashed the printer,
# a seed of 2^32 ran as seed 0.
expect_usage_error sudoku --seed 4294967296
expect_usage_error maze --size 3000000000x2
expect_usage_error maze --width 2147483648
expect_usage_error maze --size 1001x10
expect_usage_error maze --size 13x
expect_usage_error wordsearch --rows 3000000000
expect_usage_error wordsearch --cols 0
expect_usage_error wordsearch --words-file "$scratch/no-such-file.txt"
# A directory opens like a file and then reads as an empty word list.
expect_usage_error wordsearch --words-file "$scratch/words-dir"
expect_usage_error wordsearch --filter-file "$scratch/words-dir"
exit $failed
