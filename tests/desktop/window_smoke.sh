#!/usr/bin/env bash
# The desktop game as a player starts it: on a display (a virtual X server here) it opens its
# window, plays a level and closes when asked; from its main menu, Escape asks whether to quit and
# the keyboard's answer Quit closes it; without a sound device it says so once and plays on
# silently; on a machine with no display at all it says so in one line and fails.
#
#   tests/desktop/window_smoke.sh build/native/riverbite
set -uo pipefail

game="$1"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

command -v xvfb-run >/dev/null || { echo "FAIL: xvfb-run is missing: run scripts/setup"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT
export RIVERBITE_DATA_DIR="${work}/data"

# No display: one line pointing at the screenshot mode, and a non-zero exit.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${game}" >"${work}/out" 2>"${work}/err"
status=$?
[[ ${status} -ne 0 ]] || fail "with no display the game should fail, it exited 0"
[[ $(wc -l <"${work}/err") -eq 1 ]] || fail "with no display expected one line, got: $(cat "${work}/err")"
grep -q "riverbite shot" "${work}/err" || fail "the no-display line should point to 'riverbite shot'"
[[ ! -s "${work}/out" ]] || fail "nothing should be written to standard output"

# A window on a display, with OpenAL's silent output standing in for a sound card.
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" \
    "${game}" --scene 1 --seconds 2 >"${work}/out" 2>"${work}/err"
status=$?
[[ ${status} -eq 0 ]] || fail "the window run exited ${status}: $(cat "${work}/err")"
! grep -q "no sound device" "${work}/err" || fail "a null sound output still counts as a device"

# Quit by the keyboard alone: past the consent question (Down shows the focus, Enter accepts),
# Escape on the main menu asks whether to quit, and Enter on the question's first button, Stay,
# keeps the game; Escape, Down and Enter, on Quit, close it well before its 30 s are up.
cat >"${work}/quit.sh" <<EOF
"${game}" --seconds 30 &
game=\$!
sleep 4
python3 "$(cd "$(dirname "$0")" && pwd)/press_keys.py" Down Return sleep=1 Escape Return sleep=1 \
    Escape Down Return || exit 2
wait \${game}
EOF
started=$(date +%s)
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" bash "${work}/quit.sh" >"${work}/out" 2>"${work}/err"
status=$?
took=$(($(date +%s) - started))
[[ ${status} -eq 0 ]] || fail "quitting from the menu exited ${status}: $(cat "${work}/err")"
[[ ${took} -lt 25 ]] || fail "Escape and Quit on the main menu did not close the game (${took} s)"

# No sound device at all: exactly one warning, and the game still runs to the end.
ALSOFT_DRIVERS=no-such-output xvfb-run -a -s "-screen 0 1280x720x24" \
    "${game}" --scene 1 --seconds 2 >"${work}/out" 2>"${work}/err"
status=$?
[[ ${status} -eq 0 ]] || fail "with no sound device the run exited ${status}: $(cat "${work}/err")"
warnings=$(grep -c "no sound device" "${work}/err")
[[ ${warnings} -eq 1 ]] || fail "expected one 'no sound device' warning, got ${warnings}: $(cat "${work}/err")"

if ((failures)); then
    echo "desktop window: ${failures} check(s) failed"
    exit 1
fi
echo "desktop window: all checks passed"
