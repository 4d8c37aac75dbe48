# The installed desktop game and its Debian package, laid out as Debian keeps a game:
#
#   PREFIX/games/riverbite                         the program
#   PREFIX/share/riverbite/assets/                 scenes, templates, catalogue, configuration
#                                                  (no test scenes), found from the program's
#                                                  own path
#   PREFIX/share/riverbite/assets/fonts/DejaVuSans-Bold.ttf
#                                                  a link to the system's copy of the font
#                                                  (fonts-dejavu-core), or the game's own where
#                                                  the system has none
#   PREFIX/share/applications/riverbite.desktop    the menu entry; its Exec and Icon are absolute
#                                                  unless PREFIX is /usr or /usr/local
#   PREFIX/share/icons/hicolor/256x256/apps/riverbite.png
#   PREFIX/share/man/man6/riverbite.6.gz           the manual page
#   PREFIX/share/doc/riverbite/{copyright,changelog.gz}
#
# `cmake --install BUILD --prefix PREFIX --strip` installs a stripped program; `cpack` (prefix
# /usr) makes the package, stripped, depending on the libraries the program links and on the
# font.
include(GNUInstallDirs)

set(RIVERBITE_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
if(NOT EXISTS "${RIVERBITE_DEFAULT_FONT}")
  set(RIVERBITE_DEFAULT_FONT "")
endif()
set(RIVERBITE_SYSTEM_FONT "${RIVERBITE_DEFAULT_FONT}" CACHE FILEPATH
  "The system's DejaVu Sans Bold, which the installed game links to; empty installs the game's own copy")

# Debian's tools take the maintainer from DEBFULLNAME and DEBEMAIL; a package built without
# them names the project's placeholder, which receives no mail.
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(RIVERBITE_DEFAULT_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(RIVERBITE_DEFAULT_MAINTAINER "Riverbite developers <games@riverbite.invalid>")
endif()
set(RIVERBITE_PACKAGE_MAINTAINER "${RIVERBITE_DEFAULT_MAINTAINER}" CACHE STRING
  "Who the Debian package names as its maintainer: \"Name <address>\"")

set(RIVERBITE_PACKAGING "${PROJECT_SOURCE_DIR}/packaging")
set(RIVERBITE_PACKAGING_OUT "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${RIVERBITE_PACKAGING_OUT}")

# The manual page and the changelog, compressed as Debian wants them (gzip -9, no name or time
# inside, so a build gives the same bytes every time).
configure_file("${RIVERBITE_PACKAGING}/changelog.in" "${RIVERBITE_PACKAGING_OUT}/changelog" @ONLY)
find_program(RIVERBITE_GZIP gzip REQUIRED)
add_custom_command(OUTPUT "${RIVERBITE_PACKAGING_OUT}/riverbite.6.gz"
  COMMAND "${RIVERBITE_GZIP}" -9n -c "${RIVERBITE_PACKAGING}/riverbite.6" > riverbite.6.gz
  DEPENDS "${RIVERBITE_PACKAGING}/riverbite.6"
  WORKING_DIRECTORY "${RIVERBITE_PACKAGING_OUT}" VERBATIM)
add_custom_command(OUTPUT "${RIVERBITE_PACKAGING_OUT}/changelog.gz"
  COMMAND "${RIVERBITE_GZIP}" -9n -c changelog > changelog.gz
  DEPENDS "${RIVERBITE_PACKAGING_OUT}/changelog"
  WORKING_DIRECTORY "${RIVERBITE_PACKAGING_OUT}" VERBATIM)
add_custom_target(riverbite_package_docs ALL
  DEPENDS "${RIVERBITE_PACKAGING_OUT}/riverbite.6.gz" "${RIVERBITE_PACKAGING_OUT}/changelog.gz")

install(TARGETS riverbite RUNTIME DESTINATION games)
set(RIVERBITE_FONT_EXCLUDES)
if(RIVERBITE_SYSTEM_FONT)
  set(RIVERBITE_FONT_EXCLUDES PATTERN "DejaVuSans-Bold.ttf" EXCLUDE
    PATTERN "DejaVuSans-LICENSE.txt" EXCLUDE)
endif()
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/riverbite/assets
  REGEX "/scenes/test$" EXCLUDE ${RIVERBITE_FONT_EXCLUDES})
# The textures and the font atlas the build prepared for the first frame (tools/prepare).
install(DIRECTORY ${CMAKE_BINARY_DIR}/prepared/ DESTINATION ${CMAKE_INSTALL_DATADIR}/riverbite/prepared)
install(FILES packaging/riverbite.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES "${RIVERBITE_PACKAGING_OUT}/riverbite.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright "${RIVERBITE_PACKAGING_OUT}/changelog.gz"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/riverbite)

# What depends on the prefix is decided when installing, where the prefix is known (it may be
# given to `cmake --install --prefix`).
install(CODE "
  set(riverbite_share \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
  set(riverbite_system_prefix OFF)
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\" OR CMAKE_INSTALL_PREFIX STREQUAL \"/usr/local\")
    set(riverbite_system_prefix ON)
  endif()

  # The menu entry: the program and icon by name where the desktop finds them by name.
  if(riverbite_system_prefix)
    set(RIVERBITE_DESKTOP_EXEC riverbite)
    set(RIVERBITE_DESKTOP_ICON riverbite)
  else()
    set(RIVERBITE_DESKTOP_EXEC \"\${CMAKE_INSTALL_PREFIX}/games/riverbite\")
    set(RIVERBITE_DESKTOP_ICON \"\${riverbite_share}/icons/hicolor/256x256/apps/riverbite.png\")
  endif()
  configure_file(\"${RIVERBITE_PACKAGING}/riverbite.desktop.in\"
    \"${RIVERBITE_PACKAGING_OUT}/riverbite.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${riverbite_share}/applications\" TYPE FILE
    FILES \"${RIVERBITE_PACKAGING_OUT}/riverbite.desktop\")

  # The font: a link to the system's, relative where both lie under the prefix (/usr).
  set(riverbite_font \"${RIVERBITE_SYSTEM_FONT}\")
  if(riverbite_font)
    set(riverbite_fonts \"\${riverbite_share}/riverbite/assets/fonts\")
    set(riverbite_target \"\${riverbite_font}\")
    string(FIND \"\${riverbite_font}\" \"\${CMAKE_INSTALL_PREFIX}/\" riverbite_at)
    if(riverbite_at EQUAL 0)
      file(RELATIVE_PATH riverbite_target \"\${riverbite_fonts}\" \"\${riverbite_font}\")
    endif()
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${riverbite_fonts}\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${riverbite_fonts}/DejaVuSans-Bold.ttf -> \${riverbite_target}\")
    file(CREATE_LINK \"\${riverbite_target}\" \"\$ENV{DESTDIR}\${riverbite_fonts}/DejaVuSans-Bold.ttf\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${riverbite_fonts}/DejaVuSans-Bold.ttf\")
  endif()
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME riverbite)
set(CPACK_PACKAGE_VENDOR "Riverbite")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hunt along the river as a crocodile")
set(CPACK_PACKAGE_DESCRIPTION
  "Riverbite is a 3D action game: steer a crocodile with an on-screen\n"
  "stick, the keys or a gamepad and hunt humans, sheep, zebras and boat\n"
  "passengers over land and water. Each of its twelve levels is won by\n"
  "catching its number of prey before the crocodile starves, and every\n"
  "level can be played again in five skins. Progress is kept between runs.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RIVERBITE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links (SDL2, OpenGL ES, OpenAL) as Debian 12 names them, and the
# font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(RIVERBITE_SYSTEM_FONT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()
include(CPack)
