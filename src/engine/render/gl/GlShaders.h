// The GL renderer's shaders, GLSL ES 3.00 (WebGL2), each a file of its own in
// render/gl/shaders that the build embeds as text. The world's fragment shaders, and the land's
// vertex shader, are bodies: the renderer puts the version line and the shared lighting
// (kLighting) before them; the interface's fragment shaders are bodies too, after the shared
// shapes (kShapes).
#pragma once

namespace rb::glsl {

extern const char* const kWorldVertex;      // every mesh: instanced, its parts posed
extern const char* const kLighting;         // sun, sky and ground light, and fog
extern const char* const kLitFragment;      // meshes
extern const char* const kTerrainVertex;    // the land, lit at its vertices (a body)
extern const char* const kTerrainFragment;  // the land
extern const char* const kWaterFragment;    // the water
extern const char* const kSkyVertex;        // one triangle over the whole screen
extern const char* const kSkyFragment;
extern const char* const kInterfaceVertex;    // the interface, in pixels
extern const char* const kShapes;             // the interface's rounded rectangles and rings
extern const char* const kInterfaceFragment;  // textures and letters (a body, after kShapes)
extern const char* const kPanelFragment;      // the shapes alone (a body, after kShapes)
extern const char* const kStretchVertex;      // the world's smaller picture over the whole screen
extern const char* const kStretchFragment;

}  // namespace rb::glsl
