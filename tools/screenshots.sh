#!/usr/bin/env bash
# Renders the screens a player sees, from the consent question to the end of the last level,
# into docs/screenshots/ (640 px wide at most) and puts them together in
# docs/screenshots/contact-sheet.png. docs/screenshots.md says what each one shows.
#
#   tools/screenshots.sh [BUILD_DIR]     default build/native; needs BUILD_DIR/riverbite
#
# Each shot is `riverbite shot` on one scene with a script from tools/shots/: the runner's
# commands, played through taps and a thumb on the stick as on a phone. The touch positions in
# the scripts are pixels of the shot's screen size (1280 x 720, 390 x 844 for the portrait
# ones, and the phone of the pointer shots, 390 x 844 CSS px at ratio 3 with its notch and home
# indicator, whose scripts set that screen first), so a script goes with its size. The screenshot mode keeps its settings in memory, so
# every shot starts as a first launch; the data folder is pointed at an empty one all the same.
# A script command that fails, or a shot that the game cannot write, stops the run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-${root}/build/native}"
game="${build}/riverbite"
shots="${root}/tools/shots"
out="${root}/docs/screenshots"

if [[ ! -x "${game}" ]]; then
    echo "screenshots: no game at ${game}; build it first (cmake --build ${build})" >&2
    exit 2
fi
for tool in convert montage; do
    if ! command -v "${tool}" >/dev/null 2>&1; then
        echo "screenshots: ${tool} is missing (Debian package imagemagick)" >&2
        exit 2
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT
mkdir -p "${work}/data" "${work}/full" "${out}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export RIVERBITE_DATA_DIR="${work}/data"

# name | scene | script (empty: none) | screen size | caption on the contact sheet | frames
# run after the script (empty: the shot mode's 30; 1 for a moment that passes quickly)
list=(
    "01-consent|0||1280x720|Consent, first launch"
    "02-consent-rejected|0|consent-reject|1280x720|Consent rejected"
    "03-main-menu|0|menu|1280x720|Main menu"
    "04-modes|0|modes|1280x720|Mode choice"
    "05-levels|0|levels|1280x720|Brown levels, 3 won"
    "06-level01|1|hunt|1280x720|Level 1"
    "07-level02|2|hunt|1280x720|Level 2"
    "08-level03|3|hunt|1280x720|Level 3"
    "09-level04|4|hunt|1280x720|Level 4"
    "10-level05|5|hunt|1280x720|Level 5"
    "11-level06|6|hunt|1280x720|Level 6"
    "12-level07|7|river07|1280x720|Level 7"
    "13-level08|8|river08|1280x720|Level 8"
    "14-level09|9|river09|1280x720|Level 9"
    "15-level10|10|river10|1280x720|Level 10"
    "16-level11|11|river11|1280x720|Level 11"
    "17-level12|12|river12|1280x720|Level 12"
    "18-paused|2|pause|1280x720|Paused"
    "19-failed|3|failed|1280x720|Level failed"
    "20-won|1|won|1280x720|Level won"
    "21-end-of-game|12|endofgame|1280x720|Level 12 won"
    "22-portrait-menu|0|portrait-menu|390x844|Menu, portrait"
    "23-portrait-level|4|portrait-hunt|390x844|Level 4, portrait"
    "24-focus-ring|1|focus|1280x720|Paused, focus on Main Menu"
    "25-prey-pointer|1|pointer|1280x720|Prey pointer, prey behind|1"
    "26-catch-pulse|4|catch-pulse|1280x720|A catch: pulse and +1|1"
    "27-resting-stick|4|resting-stick|1280x720|Resting stick after a catch|1"
    "28-low-health|2|low-health|1280x720|Low health|1"
    "29-won-result|1|won-result|1280x720|Won, with the result|1"
    "30-hint-boats|7|hint-boats|1280x720|Level 7 hint banner|1"
    "31-pointer-edge-upright|1|pointer-edge-upright|1170x2532|Pointer at the edge, upright|1"
    "32-pointer-view-upright|1|pointer-view-upright|1170x2532|Pointer over the prey, upright|1"
    "33-pointer-edge-turned|1|pointer-edge-turned|2532x1170|Pointer at the edge, turned|1"
    "34-pointer-view-turned|1|pointer-view-turned|2532x1170|Pointer over the prey, turned|1"
    "35-settings|0|settings|1280x720|Settings, left-handed on"
    "36-levels-stars|0|levels-stars|1280x720|Levels won, stars; a locked one tapped|1"
    "37-new-best|1|new-best|1280x720|Won: New best|1"
    "38-watch-replay|1|watch-replay|1280x720|Watch Replay of level 1's golden run|1"
    "39-ghost|1|ghost|1280x720|A won level again: the ghost of the best run|1"
)

# The Watch Replay shot plays level 1's golden run, which its script names relative to the
# folder the shots run in.
python3 -c 'import json, sys; json.dump(json.load(open(sys.argv[1]))["run"], open(sys.argv[2], "w"))' \
    "${root}/tests/golden/level01.json" "${work}/level01.run.json"

sheet=()
for entry in "${list[@]}"; do
    IFS='|' read -r name scene script size caption frames <<<"${entry}"
    args=(shot --scene "${scene}" --size "${size}" --out "${work}/full/${name}.png")
    [[ -n "${frames}" ]] && args+=(--frames "${frames}")
    [[ -n "${script}" ]] && args+=(--script "${shots}/${script}.jsonl")
    if ! (cd "${work}" && "${game}" "${args[@]}") >"${work}/${name}.answers" 2>"${work}/${name}.log"; then
        cat "${work}/${name}.log" >&2
        echo "screenshots: ${name} failed" >&2
        exit 1
    fi
    if grep -q '"ok":false' "${work}/${name}.answers"; then
        grep '"ok":false' "${work}/${name}.answers" >&2
        echo "screenshots: a command of ${script}.jsonl failed" >&2
        exit 1
    fi
    # The game's "wrote FILE (size, scene N): N draw calls ..." line, without the file.
    echo "${name}: $(sed -n 's/^riverbite: wrote .*): //p' "${work}/${name}.log")"
    convert "${work}/full/${name}.png" -alpha off -resize '640x640>' -strip "${out}/${name}.png"
    sheet+=(-label "${caption}" "${out}/${name}.png")
done

# The captions in the game's own font: the system's default one may not be installed.
montage "${sheet[@]}" -tile 4x -geometry '300x170>+6+6' -background '#202020' -fill white \
    -font "${root}/assets/fonts/DejaVuSans-Bold.ttf" -pointsize 14 -alpha off -depth 8 -strip "${out}/contact-sheet.png"
echo "contact sheet: ${out}/contact-sheet.png ($(du -k "${out}/contact-sheet.png" | cut -f1) kB)"
