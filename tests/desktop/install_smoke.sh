#!/usr/bin/env bash
# The installed game, as a player gets it: `cmake --install` into a fresh prefix and the Debian
# package unpacked into a fresh root each hold the program, its assets (the privacy policy's page
# among them), a menu entry and an icon, and the program run from there (from another working
# folder, with no asset override) answers --version and --help and renders the menu offscreen.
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

# Checks one installed tree rooted at $1 (the prefix holding bin/ and share/).
check_tree() {
    local prefix="$1" what="$2"
    local game="${prefix}/bin/riverbite"
    [[ -x "${game}" ]] || { fail "${what}: no program at ${game}"; return; }
    [[ -f "${prefix}/share/riverbite/assets/config.json" ]] || fail "${what}: no assets"
    # The privacy policy the game's Privacy buttons open, read without a network.
    grep -q "Privacy Policy" "${prefix}/share/riverbite/assets/pages/privacy.html" 2>/dev/null ||
        fail "${what}: no privacy policy page"
    [[ -f "${prefix}/share/applications/riverbite.desktop" ]] || fail "${what}: no menu entry"
    grep -q "^Exec=riverbite" "${prefix}/share/applications/riverbite.desktop" 2>/dev/null ||
        fail "${what}: the menu entry does not start the game"
    local icon="${prefix}/share/icons/hicolor/256x256/apps/riverbite.png"
    [[ "$(head -c 8 "${icon}" 2>/dev/null | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] ||
        fail "${what}: no PNG icon"

    (cd "${work}" && "${game}" --version) >"${work}/out" 2>&1 || fail "${what}: --version failed"
    grep -Eq "^riverbite [0-9]+\.[0-9]+\.[0-9]+$" "${work}/out" ||
        fail "${what}: --version said: $(cat "${work}/out")"
    (cd "${work}" && "${game}" --help) >"${work}/out" 2>&1 || fail "${what}: --help failed"
    grep -q "usage: riverbite" "${work}/out" || fail "${what}: --help said: $(cat "${work}/out")"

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

cmake --install "${build}" --prefix "${work}/usr" >"${work}/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -5 "${work}/install.log")"
check_tree "${work}/usr" "cmake --install"

(cd "${work}" && cpack --config "${build}/CPackConfig.cmake" -B "${work}/package") \
    >"${work}/cpack.log" 2>&1 || fail "cpack failed: $(tail -5 "${work}/cpack.log")"
deb="$(ls "${work}"/package/*.deb 2>/dev/null | head -1)"
if [[ -z "${deb}" ]]; then
    fail "cpack made no .deb"
else
    dpkg-deb --info "${deb}" >"${work}/info" || fail "the package cannot be read"
    grep -q "Depends:.*libsdl2" "${work}/info" || fail "the package does not depend on SDL2"
    dpkg-deb -x "${deb}" "${work}/root" || fail "the package cannot be unpacked"
    check_tree "${work}/root/usr" "the .deb"
fi

if [[ ${failures} -ne 0 ]]; then
    echo "${failures} failure(s)"
    exit 1
fi
echo "install: ok"
