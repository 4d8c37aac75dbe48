// The renderer's cost on the CPU: building and submitting one frame of a busy level (level 12:
// the most prey, boats and scenery) as the player sees it behind the crocodile, and from high
// above where every object is in view. The null renderer builds exactly the draw lists the GPU
// gets and counts them; the GL renderer also submits them to an offscreen OpenGL ES context
// (llvmpipe when there is no GPU, so its times are the CPU's drawing too). Counters: draw calls
// (world and interface), triangles, objects drawn; and, per level, the pixels a frame shades.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "BenchGame.h"
#include "base/Log.h"
#include "render/Renderer.h"
#include "riverbite/Game.h"
#include "scene/Scene.h"
#include "shot/OffscreenGl.h"
#include "view/Camera.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Level `scene` a second into play; `overview` lifts the camera to see the whole level.
rb::Scene& level(int scene, bool overview) {
    rb::Engine& engine = rb::bench::benchGame().engine();
    engine.loadSceneNow(scene);
    for (int i = 0; i < 60; ++i) engine.runFrame(1.0f / 60.0f);
    if (overview) {
        rb::GameObject& eye = rb::mainCamera(engine.scene())->gameObject();
        eye.setPosition({0.0f, 70.0f, -75.0f});
        eye.setEulerAngles({42.0f, 0.0f, 0.0f});
    }
    return engine.scene();
}

void report(benchmark::State& state, const rb::RenderStats& s) {
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["worldCalls"] = s.worldDrawCalls;
    state.counters["uiCalls"] = s.uiDrawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["objects"] = s.objectsDrawn;
}

void BM_NullRendererFrame(benchmark::State& state) {
    const rb::Scene& scene = level(static_cast<int>(state.range(0)), state.range(1) != 0);
    const std::unique_ptr<rb::Renderer> renderer = rb::makeNullRenderer();
    renderer->drawFrame(scene, kWidth, kHeight);  // the first frame builds the terrain meshes
    for (auto _ : state) renderer->drawFrame(scene, kWidth, kHeight);
    report(state, renderer->stats());
}
BENCHMARK(BM_NullRendererFrame)
    ->ArgNames({"level", "overview"})
    ->Args({1, 0})
    ->Args({12, 0})
    ->Args({12, 1})
    ->Unit(benchmark::kMicrosecond);

// The pixels a frame of each level shades (render/ShadingEstimate.h), landscape at 1280 x 720
// and on an upright phone (390 x 844 at three device pixels a point, the world at the browser's
// budget of 0.6 megapixels), as counters: the frame's shading is what a phone's GPU spends its
// time on. The time is the estimate's own.
void BM_PixelsShaded(benchmark::State& state) {
    const bool phone = state.range(1) != 0;
    const int width = phone ? 1170 : kWidth;
    const int height = phone ? 2532 : kHeight;
    const float scale = phone ? std::sqrt(6.0e5f / (width * height)) : 1.0f;
    const rb::Scene& scene = level(static_cast<int>(state.range(0)), false);
    const std::unique_ptr<rb::Renderer> renderer = rb::makeNullRenderer(true);
    renderer->setWorldScale(scale);
    for (auto _ : state) renderer->drawFrame(scene, width, height);
    const rb::ShadingEstimate& shaded = renderer->stats().shading;
    state.counters["pixelsShaded"] = static_cast<double>(shaded.pixelsShaded);
    state.counters["overdraw"] = shaded.overdraw;
    state.counters["land"] = static_cast<double>(shaded.land);
    state.counters["sky"] = static_cast<double>(shaded.sky);
    state.counters["models"] = static_cast<double>(shaded.models);
    state.counters["seeThrough"] = static_cast<double>(shaded.seeThrough);
    state.counters["stretch"] = static_cast<double>(shaded.stretch);
    state.counters["interface"] = static_cast<double>(shaded.interface);
}
BENCHMARK(BM_PixelsShaded)
    ->ArgNames({"level", "phone"})
    ->ArgsProduct({benchmark::CreateDenseRange(1, 12, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_GlRendererFrame(benchmark::State& state) {
    rb::OffscreenGl gl;
    if (!gl.open(kWidth, kHeight)) {
        state.SkipWithError(gl.error().c_str());
        return;
    }
    const std::unique_ptr<rb::Renderer> renderer = rb::makeGlRenderer();
    if (!renderer->init()) {
        state.SkipWithError("the GL renderer did not start");
        return;
    }
    const rb::Scene& scene = level(static_cast<int>(state.range(0)), state.range(1) != 0);
    renderer->drawFrame(scene, kWidth, kHeight);  // uploads meshes and paints textures once
    glFinish();
    for (auto _ : state) {
        renderer->drawFrame(scene, kWidth, kHeight);
        glFinish();  // count the GPU's work too, not only the queueing of it
    }
    report(state, renderer->stats());
}
BENCHMARK(BM_GlRendererFrame)
    ->ArgNames({"level", "overview"})
    ->Args({12, 0})
    ->Args({12, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
