#!/usr/bin/env bash
# Monkey soak of the optimised build: EVENTS random gestures (default 20000) from every
# child-facing scene (what --list-scenes names, tool scenes excepted), as many scenes at once as
# there are cores (SOAK_JOBS to say otherwise). A scene passes when the run logs no error line,
# its resident memory at the end is at most 1.1 times the figure after half of the events,
# and its printed peak is not below its figure at the end. Prints one line per scene; exits 1
# when any fails. The game comes from the release preset (SOAK_PRESET=release-tests to take the
# one a Release test build made). Logs in build/PRESET/soak/.
#   scripts/soak.sh [EVENTS] [SCENE...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

events=${1:-20000}
shift || true
jobs=${SOAK_JOBS:-$(nproc)}

preset=${SOAK_PRESET:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs" --target mindora
game=build/$preset/app/mindora

scenes=("$@")
if ((${#scenes[@]} == 0)); then
    mapfile -t scenes < <("$game" --list-scenes | grep -v '(tool)')
fi

out=build/$preset/soak
mkdir -p "$out"
for scene in "${scenes[@]}"; do
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
    /usr/bin/env time -f '%e s' -o "$out/$scene.time" \
        "$game" --headless --monkey "$events" --scene "$scene" --seed 1 >"$out/$scene.log" 2>&1 &
done
wait || true

status=0
printf '%-22s %10s %10s %10s %6s %8s  %s\n' scene half_KB end_KB peak_KB end/half time result
for scene in "${scenes[@]}"; do
    log=$out/$scene.log
    line=$(grep 'monkey: peak memory' "$log" || true)
    errors=$(grep -o 'monkey: [0-9]* error lines' "$log" | grep -o '[0-9]*' || echo "?")
    if [[ -z $line ]]; then
        printf '%-22s %s\n' "$scene" "no report (see $log)"
        status=1
        continue
    fi
    peak=$(sed -E 's/.*peak memory ([0-9]+) KB.*/\1/' <<<"$line")
    half=$(sed -E 's/.*, ([0-9]+) KB after half.*/\1/' <<<"$line")
    end=$(sed -E 's/.* ([0-9]+) KB at the end.*/\1/' <<<"$line")
    ratio=$(awk -v e="$end" -v t="$half" 'BEGIN { printf "%.3f", e / t }')
    result=ok
    if [[ $errors != 0 ]]; then result="$errors error lines"; fi
    if awk -v e="$end" -v t="$half" 'BEGIN { exit !(e > 1.1 * t) }'; then result="grew"; fi
    if ((peak < end)); then result="peak below the end"; fi
    [[ $result == ok ]] || status=1
    printf '%-22s %10s %10s %10s %6s %8s  %s\n' "$scene" "$half" "$end" "$peak" "$ratio" \
        "$(cat "$out/$scene.time" 2>/dev/null | tail -1)" "$result"
done
exit $status
