// Draws a scene: the world through the scene's main camera, then its interface on top.
//
// Two renderers share this interface. The GL renderer (OpenGL ES 3.0, and WebGL2 in the
// browser) lives in the riverbite_render library; the hosts create it once their GL context is
// current. The null renderer builds exactly the same draw lists and counts what it would
// submit, with no GPU at all; the scenario runner, the tests and the benchmarks use it.
//
// A host's frame: engine.runFrame(dt), then renderer.drawFrame(engine.scene(), w, h) with the
// drawable size in pixels, then swap. Fonts and textures are found through the scene's asset
// catalogue, so the renderer needs nothing but the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/ShadingEstimate.h"

namespace rb {

class Scene;

// What the last drawFrame submitted.
struct RenderStats {
    int drawCalls = 0;       // world and interface together
    int worldDrawCalls = 0;  // meshes, terrain, water
    int uiDrawCalls = 0;     // interface batches
    int triangles = 0;
    int objectsDrawn = 0;  // mesh parts submitted after culling
    int stateChanges = 0;  // shader, material, texture or mesh switches between draws
    int widthPx = 0;
    int heightPx = 0;
    // The pixels the frame has the GPU shade, where the renderer was asked to estimate them
    // (the null renderer's makeNullRenderer(true)); zero otherwise.
    ShadingEstimate shading;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts the slowest part of init(), compiling the shaders, without waiting for it, so a
    // host can do other work while the driver compiles; init() then finishes it. Calling init()
    // alone does both. The GL context must be current.
    virtual void prepare() {}

    // Prepares shaders, meshes and textures. The GL context must be current. Returns false,
    // after logging why, when the device cannot run the game's shaders.
    virtual bool init() = 0;

    // Draws one frame of `scene` into the current framebuffer, widthPx x heightPx pixels.
    virtual void drawFrame(const Scene& scene, int widthPx, int heightPx) = 0;

    // Draws the frame only when its picture differs from the last one drawn (pictureSignature,
    // Frame.h), or the last one was not whole yet (a texture waiting for its turn), and says
    // whether it drew. A host at rest (paused, an outcome panel up) shows the same picture
    // frame after frame: this way it neither draws nor presents it again.
    virtual bool drawFrameIfChanged(const Scene& scene, int widthPx, int heightPx) {
        drawFrame(scene, widthPx, heightPx);
        return true;
    }

    virtual RenderStats stats() const = 0;

    // The share of the screen's resolution, along each side, the 3D world is drawn at (0.1 to
    // 1); below 1 it is stretched over the screen, while the interface keeps the screen's full
    // resolution. Hosts lower it to hold their frame time on dense screens.
    virtual void setWorldScale(float scale) {}

    // How many textures one frame may paint (-1, the default: all it draws with). A host that
    // must never hold a frame up sets a small number: a texture drawn before its turn shows
    // plain white (its material's colour) for that frame, and a frame that paints fewer than
    // its allowance paints one of the textures still to come, so that all are ready soon.
    virtual void setTexturesPerFrame(int count) {}

    // A host that wants its first picture sooner can hold the world back, before prepare() and
    // init(): frames then draw the interface alone, over the sky's colour, and only the
    // interface's shaders are compiled and checked before the first; the world's are compiled
    // after it. releaseWorld() checks them (waiting for the driver if it must) and draws the
    // world from the next frame on; it returns false, after logging why, when the device cannot
    // run them.
    virtual void holdWorldBack() {}
    virtual bool releaseWorld() { return true; }

    // The last frame's pixels, RGBA, top row first; empty for a renderer without pixels.
    virtual std::vector<std::uint8_t> readPixels(int widthPx, int heightPx) { return {}; }
};

// The OpenGL ES 3.0 renderer (riverbite_render library).
std::unique_ptr<Renderer> makeGlRenderer();

// The renderer without a GPU (riverbite_engine). With `estimatePixels` it also estimates the
// pixels each frame shades (ShadingEstimate.h), which takes a few milliseconds a frame.
std::unique_ptr<Renderer> makeNullRenderer(bool estimatePixels = false);

}  // namespace rb
