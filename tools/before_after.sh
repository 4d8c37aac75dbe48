#!/usr/bin/env bash
# Every level as two builds draw it, side by side, into docs/screenshots/levels-before-after.png
# (and the ground up close, grass, sand and the muddy riverbed, in ground-before-after.png):
# what a change to the renderer does to the look.
#
#   tools/before_after.sh BEFORE_GAME [AFTER_GAME]     AFTER_GAME defaults to build/native/riverbite
#
# Each game reads the assets its build was configured with; the shots are the level shots of
# tools/screenshots.sh.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
before="$(realpath "${1:?usage: tools/before_after.sh BEFORE_GAME [AFTER_GAME]}")"
after="$(realpath "${2:-${root}/build/native/riverbite}")"
out="${root}/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export RIVERBITE_DATA_DIR="${work}/data"
mkdir -p "${work}/data"

shoot() {  # game, name, scene, script
    "$1" shot --scene "$3" --script "${root}/tools/shots/$4.jsonl" --out "${work}/$2.png" \
        >/dev/null 2>&1
}

tiles=()
for scene in $(seq 1 12); do
    script=hunt
    ((scene >= 7)) && script="$(printf 'river%02d' "${scene}")"
    shoot "${before}" "before-${scene}" "${scene}" "${script}"
    shoot "${after}" "after-${scene}" "${scene}" "${script}"
    tiles+=(-label "level ${scene}, before" "${work}/before-${scene}.png"
            -label "level ${scene}, after" "${work}/after-${scene}.png")
done
montage "${tiles[@]}" -tile 4x -geometry '320x180+4+4' -background '#202020' -fill white \
    -font "${root}/assets/fonts/DejaVuSans-Bold.ttf" -pointsize 12 -alpha off -depth 8 -strip \
    "${out}/levels-before-after.png"

# Up close, at full size: level 12's bank (grass, sand and the river) and level 1's riverbank,
# where the bed shows dark and muddy under the water.
crops=()
for who in before after; do
    convert "${work}/${who}-12.png" -crop 640x260+0+380 +repage "${work}/${who}-bank.png"
    convert "${work}/${who}-1.png" -crop 640x260+0+150 +repage "${work}/${who}-bed.png"
done
for part in bank bed; do
    for who in before after; do crops+=(-label "${who}" "${work}/${who}-${part}.png"); done
done
montage "${crops[@]}" -tile 2x -geometry '+4+4' -background '#202020' -fill white \
    -font "${root}/assets/fonts/DejaVuSans-Bold.ttf" -pointsize 14 -alpha off -depth 8 -strip \
    "${out}/ground-before-after.png"
echo "before and after: ${out}/levels-before-after.png, ${out}/ground-before-after.png"
