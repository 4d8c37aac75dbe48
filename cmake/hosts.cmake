# The hosts: the desktop window (riverbite), the browser page (riverbite_web) and the sound
# device layer they share (riverbite_audio). Included at the end of the top-level list, once
# the core, the renderer and the tests are defined.

# Sound logic and the hosts' shared rules are plain C++ and live in the core, so the logic
# tests reach them in both builds; only the device layer needs OpenAL.
target_sources(riverbite_core PRIVATE
  src/platform/audio/Synth.cpp
  src/platform/audio/SoundSystem.cpp
  src/app/HostRules.cpp)

add_library(riverbite_audio STATIC src/platform/audio/OpenAlDevice.cpp)
target_link_libraries(riverbite_audio PUBLIC riverbite_core)
if(EMSCRIPTEN)
  target_link_options(riverbite_audio PUBLIC -lopenal)
else()
  find_package(OpenAL REQUIRED)
  target_link_libraries(riverbite_audio PUBLIC ${OPENAL_LIBRARY})
endif()

# The GL renderer, once it is part of the build; until then the hosts clear to the sky colour.
set(RIVERBITE_HOST_RENDERER)
if(TARGET riverbite_render)
  set(RIVERBITE_HOST_RENDERER riverbite_render)
endif()

if(NOT EMSCRIPTEN)
  find_package(SDL2 REQUIRED)
  find_library(RIVERBITE_GLES_LIBRARY GLESv2 REQUIRED)
  target_sources(riverbite PRIVATE src/app/DesktopHost.cpp)
  target_link_libraries(riverbite PRIVATE riverbite_audio SDL2::SDL2 ${RIVERBITE_GLES_LIBRARY}
    ${RIVERBITE_HOST_RENDERER})
  target_compile_definitions(riverbite PRIVATE RIVERBITE_GL_RENDERER=$<BOOL:${RIVERBITE_HOST_RENDERER}>)
endif()

if(EMSCRIPTEN)
  # The browser game: build/web/web/ holds index.html, riverbite.js, riverbite.wasm and
  # riverbite.data (the asset folder, preloaded into the page's file system at /assets).
  set(RIVERBITE_WEB_OUT "${CMAKE_BINARY_DIR}/web")
  add_executable(riverbite_web src/app/WebHost.cpp)
  target_link_libraries(riverbite_web PRIVATE riverbite_audio ${RIVERBITE_HOST_RENDERER})
  target_compile_definitions(riverbite_web PRIVATE RIVERBITE_GL_RENDERER=$<BOOL:${RIVERBITE_HOST_RENDERER}>)
  set_target_properties(riverbite_web PROPERTIES
    OUTPUT_NAME riverbite
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${RIVERBITE_WEB_OUT}")
  target_link_options(riverbite_web PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -lidbfs.js
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
    "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString")
  # Any change to an asset must repack the preloaded data.
  file(GLOB_RECURSE RIVERBITE_WEB_ASSETS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET riverbite_web APPEND PROPERTY LINK_DEPENDS ${RIVERBITE_WEB_ASSETS})
  # Copied when CMake runs, and CMake runs again whenever the page changes.
  configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${RIVERBITE_WEB_OUT}/index.html" COPYONLY)
endif()

# The logic tests include one that records the desktop's real sound output.
if(RIVERBITE_TESTS AND NOT EMSCRIPTEN)
  target_link_libraries(riverbite_tests PRIVATE riverbite_audio)
endif()

# The hosts' own tests: the desktop window under a virtual X server, and the browser game in
# the system's Chromium (tests/browser, through playwright-core from node_modules).
if(RIVERBITE_TESTS AND NOT EMSCRIPTEN)
  add_test(NAME desktop.window
    COMMAND bash "${CMAKE_SOURCE_DIR}/tests/desktop/window_smoke.sh" $<TARGET_FILE:riverbite>)
  set_tests_properties(desktop.window PROPERTIES TIMEOUT 120)
endif()
if(RIVERBITE_TESTS AND EMSCRIPTEN)
  find_program(RIVERBITE_NODE node REQUIRED)
  add_test(NAME browser.menu
    COMMAND "${RIVERBITE_NODE}" --test "${CMAKE_SOURCE_DIR}/tests/browser/menu.test.mjs")
  set_tests_properties(browser.menu PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "RIVERBITE_WEB_DIR=${RIVERBITE_WEB_OUT};RIVERBITE_SHOT_DIR=${CMAKE_BINARY_DIR}/browser-shots")
endif()
