# Writes the GL renderer's shaders into a C++ file as text, so the renderer carries them in
# both the desktop and the browser build:
#   cmake -DSHADER_DIR=render/gl/shaders -DOUT=GlShaderText.cpp -P EmbedShaders.cmake
# sky.vert becomes glsl::kSkyVertex, sky.frag glsl::kSkyFragment, lighting.glsl glsl::kLighting.
file(GLOB shaders "${SHADER_DIR}/*.vert" "${SHADER_DIR}/*.frag" "${SHADER_DIR}/*.glsl")
list(SORT shaders)
set(text "// Written by the build from render/gl/shaders; edit those files, not this one.\n")
string(APPEND text "#include \"render/gl/GlShaders.h\"\n\nnamespace rb::glsl {\n")
foreach(shader IN LISTS shaders)
  get_filename_component(stem "${shader}" NAME_WE)
  get_filename_component(kind "${shader}" LAST_EXT)
  string(SUBSTRING "${stem}" 0 1 first)
  string(SUBSTRING "${stem}" 1 -1 rest)
  string(TOUPPER "${first}" first)
  if(kind STREQUAL ".vert")
    set(suffix "Vertex")
  elseif(kind STREQUAL ".frag")
    set(suffix "Fragment")
  else()
    set(suffix "")
  endif()
  file(READ "${shader}" body)
  string(APPEND text "\nconst char* const k${first}${rest}${suffix} = R\"glsl(${body})glsl\";\n")
endforeach()
string(APPEND text "\n}  // namespace rb::glsl\n")
# Only a changed text touches the file, so an unchanged shader rebuilds nothing.
file(WRITE "${OUT}.new" "${text}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
