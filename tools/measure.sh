#!/usr/bin/env bash
# The playable build's figures on this machine, as docs/performance.md reports them:
#   - start-up: from the start of the program to the first menu frame drawn, in the
#     screenshot mode's own timer (median of RUNS starts), and the whole process's wall time;
#   - memory: the peak resident set of a run from the menu into level 12 with the GL renderer
#     drawing offscreen, and of the same level played headless without any renderer;
#   - one frame of level 12 in play on the CPU (the engine's frame and building the draw lists)
#     and its draw calls, from the benchmarks.
#
#   tools/measure.sh [BUILD_DIR] [RUNS]     default build/native and 10
#
# Configure BUILD_DIR with -DCMAKE_BUILD_TYPE=Release and build it first. Other work on the
# machine shows in the figures; run it on a quiet machine.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-${root}/build/native}"
runs="${2:-10}"
game="${build}/riverbite"
bench="${build}/bench/riverbite_bench"
for program in "${game}" "${bench}" /usr/bin/time; do
    if [[ ! -x "${program}" ]]; then
        echo "measure: ${program} is missing (build ${build}; /usr/bin/time is Debian's time)" >&2
        exit 2
    fi
done
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "${build}/CMakeCache.txt" 2>/dev/null; then
    echo "measure: warning: ${build} is not a Release build" >&2
fi

work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT
mkdir -p "${work}/data"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export RIVERBITE_DATA_DIR="${work}/data"

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
echo "== start-up to the first menu frame (${runs} runs, 1280x720)"
: >"${work}/first" && : >"${work}/wall"
for _ in $(seq "${runs}"); do
    began="$(date +%s%N)"
    "${game}" shot --scene 0 --frames 0 --timing --out "${work}/menu.png" 2>"${work}/log" >/dev/null
    ended="$(date +%s%N)"
    echo $(((ended - began) / 1000000)) >>"${work}/wall"
    sed -n 's/^riverbite: first frame drawn \([0-9.]*\) ms.*/\1/p' "${work}/log" >>"${work}/first"
done
echo "first frame drawn, median: $(median <"${work}/first") ms (min $(sort -n "${work}/first" | head -1), max $(sort -n "${work}/first" | tail -1))"
echo "  one run's parts: $(sed -n 's/^riverbite: first frame drawn [0-9.]* ms after start (\(.*\))/\1/p' "${work}/log")"
echo "whole process (start, first frame, PNG written, exit), median: $(median <"${work}/wall") ms"

echo "== peak memory"
/usr/bin/time -v "${game}" shot --scene 0 --script "${root}/tools/shots/menu-to-level12.jsonl" \
    --frames 600 --out "${work}/level.png" >"${work}/answers" 2>"${work}/log"
if grep -q '"ok":false' "${work}/answers"; then
    echo "measure: the menu-to-level-12 script failed" >&2
    exit 1
fi
echo "menu, then level 12 with 600 frames drawn by the GL renderer: $(sed -n 's/.*Maximum resident set size (kbytes): //p' "${work}/log") kB"
printf '%s\n' '{"do":"load","scene":12}' '{"do":"key","key":"W","held":true}' '{"do":"seconds","t":60}' |
    /usr/bin/time -v "${game}" sim >/dev/null 2>"${work}/log"
echo "level 12 played for 60 s headless, no renderer: $(sed -n 's/.*Maximum resident set size (kbytes): //p' "${work}/log") kB"

echo "== one frame of a level in play, CPU (median of 5) and draw calls"
"${bench}" --benchmark_filter='BM_PlayedLevelFrame|BM_NullRendererFrame/level:12' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
    grep -E '_median|^Load' | sed 's/_median//'
