#!/usr/bin/env bash
# Runs one fuzz target: first every input in regressions/NAME once, then every seed, then new
# inputs grown from them until --runs inputs or --seconds have passed, whichever comes first
# (libFuzzer runs all the seeds whatever the time: they must all run clean). The inputs it
# finds go into --corpus (a temporary folder unless given), never into the seed folders; an
# input that fails is written to --artifacts. Prints how many inputs ran clean.
#
#   run.sh BINARY NAME [--runs N] [--seconds S] [--corpus DIR] [--artifacts DIR]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "${here}/../.." && pwd)"
binary="$1"
name="$2"
shift 2
runs=-1
seconds=0
corpus=""
artifacts=""
while (($# > 0)); do
    case "$1" in
        --runs) runs="$2" ;;
        --seconds) seconds="$2" ;;
        --corpus) corpus="$2" ;;
        --artifacts) artifacts="$2" ;;
        *)
            echo "run.sh: unknown option $1" >&2
            exit 2
            ;;
    esac
    shift 2
done

scratch="$(mktemp -d)"
trap 'rm -rf "${scratch}"' EXIT
[[ -n "${corpus}" ]] || corpus="${scratch}/corpus"
[[ -n "${artifacts}" ]] || artifacts="${scratch}/artifacts"
mkdir -p "${corpus}" "${artifacts}"

# Bounded so one slow or greedy input is a finding, not a hang.
limits=(-timeout=10 -rss_limit_mb=2048 -max_len=262144 "-artifact_prefix=${artifacts}/")

shopt -s nullglob
regressions=("${here}/regressions/${name}"/*)
if ((${#regressions[@]} > 0)); then
    echo "fuzz ${name}: replaying ${#regressions[@]} regression inputs"
    if ! "${binary}" "${limits[@]}" "${regressions[@]}" >"${scratch}/replay.log" 2>&1; then
        tail -n 60 "${scratch}/replay.log"
        echo "fuzz ${name}: a regression input fails again"
        exit 1
    fi
fi

seeds=("${here}/corpus/${name}")
if [[ -f "${here}/corpus/${name}.extra" ]]; then
    while read -r folder; do
        [[ -z "${folder}" || "${folder}" == \#* ]] || seeds+=("${root}/${folder}")
    done <"${here}/corpus/${name}.extra"
fi

# A target may also grow seeds from the game's own files: corpus/NAME.generate names a generator
# under tools/ and its arguments, and the generator writes them into the folder given first.
# libFuzzer runs every seed before it tries new inputs, so each generated one must run clean.
if [[ -f "${here}/corpus/${name}.generate" ]]; then
    while read -r generator arguments; do
        [[ -z "${generator}" || "${generator}" == \#* ]] && continue
        # shellcheck disable=SC2086 # the arguments are words of the file
        python3 "${root}/${generator}" "${scratch}/generated" ${arguments}
        seeds+=("${scratch}/generated")
    done <"${here}/corpus/${name}.generate"
fi

options=(-runs="${runs}" -print_final_stats=1)
((seconds > 0)) && options+=(-max_total_time="${seconds}")
status=0
"${binary}" "${limits[@]}" "${options[@]}" "${corpus}" "${seeds[@]}" >"${scratch}/fuzz.log" 2>&1 ||
    status=$?
executed="$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)$/\1/p' "${scratch}/fuzz.log" | tail -n 1)"
if ((status != 0)); then
    tail -n 60 "${scratch}/fuzz.log"
    echo "fuzz ${name}: failed after ${executed:-?} inputs; the input is in ${artifacts}"
    [[ "${artifacts}" == "${scratch}"/* ]] && cp -r "${artifacts}" "${TMPDIR:-/tmp}/fuzz-${name}-artifacts-$$" &&
        echo "fuzz ${name}: copied to ${TMPDIR:-/tmp}/fuzz-${name}-artifacts-$$"
    exit 1
fi
echo "fuzz ${name}: ${executed:-0} inputs ran clean"
