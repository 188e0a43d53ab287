#!/usr/bin/env bash
# Builds the fuzzers (the fuzz preset: clang, libFuzzer, address+undefined sanitizers) and runs
# each for SECONDS (default 60), as many at once as there are cores (FUZZ_JOBS to say otherwise).
# Each starts from its seed corpus in fuzz/corpus/NAME and grows a working corpus in
# build/fuzz/corpus/NAME, which later runs start from too; a failing input lands in
# build/fuzz/artifacts/NAME/. Prints executions and coverage per fuzzer; exits 1 on any find.
#   scripts/fuzz.sh [SECONDS] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

seconds=${1:-60}
shift || true
jobs=${FUZZ_JOBS:-$(nproc)}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

names=("$@")
if ((${#names[@]} == 0)); then
    for f in build/fuzz/fuzz/*_fuzzer; do
        n=$(basename "$f")
        names+=("${n%_fuzzer}")
    done
fi

out=build/fuzz/runs
mkdir -p "$out"
# The fuzzers' scratch files in memory where there is a tmpfs (the settings and save fuzzers
# write a file per input, and a disk's flushes would be most of their time); a smaller
# quarantine of freed blocks keeps the picture fuzzer's large images from piling up.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64:malloc_context_size=20}
run_one() {
    local name=$1
    local work=build/fuzz/corpus/$name artifacts=build/fuzz/artifacts/$name
    mkdir -p "$work" "$artifacts"
    local dict=()
    [[ -f fuzz/$name.dict ]] && dict=(-dict="fuzz/$name.dict")
    # -timeout: one input may take at most 25 s (a hang is a find); memory is bounded too.
    build/fuzz/fuzz/${name}_fuzzer -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "${dict[@]}" \
        "$work" "fuzz/corpus/$name" >"$out/$name.log" 2>&1
}

pids=()
status=0
for name in "${names[@]}"; do
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
    run_one "$name" &
    pids+=("$!:$name")
done
for entry in "${pids[@]}"; do
    pid=${entry%%:*} name=${entry#*:}
    if ! wait "$pid"; then
        status=1
        echo "== $name found a fault: build/fuzz/runs/$name.log, input in build/fuzz/artifacts/$name/" >&2
    fi
done

printf '%-12s %12s %8s %8s %8s\n' fuzzer executions exec/s coverage features
for name in "${names[@]}"; do
    log=$out/$name.log
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo 0)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo 0)
    printf '%-12s %12s %8s %8s %8s\n' "$name" "$execs" "$rate" "$cov" "$ft"
done
exit $status
