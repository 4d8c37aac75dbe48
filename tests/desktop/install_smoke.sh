#!/usr/bin/env bash
# The installed game, as a player gets it: `cmake --install --strip` into a fresh prefix and the
# Debian package unpacked into a fresh root each hold the stripped program in games/, its assets
# without the test scenes (the privacy policy's page among them), a link to the system's font, a
# menu entry that starts the program from wherever it was installed, an icon, a manual page, the copyright and the changelog; the
# program run from there (from another working folder, with no asset override) answers
# --version and --help, names a wrong option, and renders the menu offscreen. lintian finds
# nothing wrong with the package.
#
#   tests/desktop/install_smoke.sh BUILD_DIR
set -uo pipefail

build="$(cd "$1" && pwd)"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT
export RIVERBITE_DATA_DIR="${work}/data"
unset RIVERBITE_ASSETS

# Checks one installed tree rooted at $1 (the prefix holding games/ and share/), whose menu
# entry starts the program as $3 says and whose font link points at $4.
check_tree() {
    local prefix="$1" what="$2" exec="$3" font_target="$4"
    local game="${prefix}/games/riverbite"
    [[ -x "${game}" ]] || { fail "${what}: no program at ${game}"; return; }
    readelf -S "${game}" | grep -q '\.symtab' && fail "${what}: the program is not stripped"
    [[ -f "${prefix}/share/riverbite/assets/config.json" ]] || fail "${what}: no assets"
    [[ -e "${prefix}/share/riverbite/assets/scenes/test" ]] && fail "${what}: ships the test scenes"
    local font="${prefix}/share/riverbite/assets/fonts/DejaVuSans-Bold.ttf"
    [[ -L "${font}" && "$(readlink "${font}")" == "${font_target}" ]] ||
        fail "${what}: the font is not a link to the system's: $(ls -l "${font}" 2>&1)"
    local entry="${prefix}/share/applications/riverbite.desktop"
    [[ -f "${entry}" ]] || fail "${what}: no menu entry"
    grep -qx "Exec=${exec}" "${entry}" 2>/dev/null ||
        fail "${what}: the menu entry does not start ${exec}: $(grep Exec "${entry}")"
    # The privacy policy the game's Privacy buttons open, read without a network.
    grep -q "Privacy Policy" "${prefix}/share/riverbite/assets/pages/privacy.html" 2>/dev/null ||
        fail "${what}: no privacy policy page"
    local icon="${prefix}/share/icons/hicolor/256x256/apps/riverbite.png"
    [[ "$(head -c 8 "${icon}" 2>/dev/null | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] ||
        fail "${what}: no PNG icon"
    local page="${prefix}/share/man/man6/riverbite.6.gz"
    [[ -f "${page}" ]] || fail "${what}: no manual page"
    man --warnings -E UTF-8 -l -Tutf8 -Z "${page}" 2>&1 >/dev/null | grep . &&
        fail "${what}: the manual page has faults"
    for doc in copyright changelog.gz; do
        [[ -s "${prefix}/share/doc/riverbite/${doc}" ]] || fail "${what}: no ${doc}"
    done

    (cd "${work}" && "${game}" --version) >"${work}/out" 2>&1 || fail "${what}: --version failed"
    grep -Eq "^riverbite [0-9]+\.[0-9]+\.[0-9]+$" "${work}/out" ||
        fail "${what}: --version said: $(cat "${work}/out")"
    (cd "${work}" && "${game}" --help) >"${work}/out" 2>&1 || fail "${what}: --help failed"
    grep -q "usage: riverbite" "${work}/out" || fail "${what}: --help said: $(cat "${work}/out")"
    (cd "${work}" && "${game}" --bogus) >"${work}/out" 2>&1 && fail "${what}: --bogus was taken"
    grep -q 'unknown option "--bogus"' "${work}/out" ||
        fail "${what}: --bogus is not named: $(head -1 "${work}/out")"

    # Run from elsewhere, with the build tree's assets out of reach by name: the installed
    # program must find its own.
    rm -f "${work}/menu.png"
    (cd / && SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
        "${game}" shot --scene 0 --frames 2 --size 320x180 --out "${work}/menu.png") \
        >"${work}/out" 2>&1 || fail "${what}: the screenshot run failed: $(cat "${work}/out")"
    [[ -s "${work}/menu.png" ]] || fail "${what}: no screenshot written"

    # And it was the installed assets it read, not the build tree's: with the installed scene
    # list spoiled, the same run must fail.
    local scenes="${prefix}/share/riverbite/assets/scenes/scenes.json"
    mv "${scenes}" "${scenes}.kept" && echo "spoiled" >"${scenes}"
    if (cd / && SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
        "${game}" shot --scene 0 --frames 2 --size 320x180 --out "${work}/spoiled.png") \
        >"${work}/out" 2>&1; then
        fail "${what}: the program did not read its installed assets"
    fi
    mv "${scenes}.kept" "${scenes}"
}

system_font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
cmake --install "${build}" --prefix "${work}/usr" --strip >"${work}/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -5 "${work}/install.log")"
check_tree "${work}/usr" "cmake --install" "${work}/usr/games/riverbite" "${system_font}"

(cd "${work}" && cpack --config "${build}/CPackConfig.cmake" -B "${work}/package") \
    >"${work}/cpack.log" 2>&1 || fail "cpack failed: $(tail -5 "${work}/cpack.log")"
deb="$(ls "${work}"/package/*.deb 2>/dev/null | head -1)"
if [[ -z "${deb}" ]]; then
    fail "cpack made no .deb"
else
    dpkg-deb --info "${deb}" >"${work}/info" || fail "the package cannot be read"
    grep -q "Depends:.*libsdl2" "${work}/info" || fail "the package does not depend on SDL2"
    grep -q "Depends:.*fonts-dejavu-core" "${work}/info" || fail "the package does not depend on the font"
    lintian --fail-on error,warning "${deb}" >"${work}/lintian" 2>&1 ||
        fail "lintian: $(grep -E '^[EW]:' "${work}/lintian" || cat "${work}/lintian")"
    dpkg-deb -x "${deb}" "${work}/root" || fail "the package cannot be unpacked"
    # The font as the package's dependency puts it, where the package's link finds it.
    mkdir -p "${work}/root/usr/share/fonts/truetype/dejavu"
    cp "${system_font}" "${work}/root/usr/share/fonts/truetype/dejavu/"
    check_tree "${work}/root/usr" "the .deb" riverbite ../../../fonts/truetype/dejavu/DejaVuSans-Bold.ttf
fi

if [[ ${failures} -ne 0 ]]; then
    echo "${failures} failure(s)"
    exit 1
fi
echo "install: ok"
