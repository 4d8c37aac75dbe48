// One frame of a level while it is being played, as the phone's CPU runs it: the engine's frame
// (touches, physics, every component, the delayed sequences, the cameras) and then building the
// draw lists the GPU would get (the null renderer builds exactly those and counts them, without
// a driver). The thumb holds the stick forward all the time, so the crocodile hunts, the prey
// flee and the camera follows; with `river` the thumb first turns the crocodile round to the
// river, where the boats row and the most is in view. The level starts again every 20 s of game
// time (outside the timing), long before hunger could end it: a level that has ended stops game
// time and would make its frames look cheap.
//
// Counters: the draw calls of the last frame and the most in any frame, and the slowest frame
// seen (a catch, with its ragdoll copy and sequences, is the dearest moment).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "BenchGame.h"
#include "render/Renderer.h"
#include "riverbite/Game.h"
#include "ui/Input.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFramesPerRun = 20 * 60;

// The stick's ring on a 1280 x 720 screen: its centre and radius in pixels.
constexpr float kStickX = 0.18f * kHeight;
constexpr float kStickY = kHeight - 0.22f * kHeight;
constexpr float kStickRadius = 0.13f * kHeight;

// How long the thumb pushes sideways to face the river from where each level starts its
// crocodile (it turns 120 degrees a second at full deflection); negative is to the left.
int turnFramesToRiver(int level) {
    switch (level) {
        case 7:
            return -68;
        case 12:
            return 65;
        default:
            return 0;
    }
}

void touch(rb::Input& input, rb::TouchPhase phase, float dx, float dy) {
    input.pushTouch(rb::TouchEvent{1, phase, {kStickX + dx, kStickY + dy}});
}

// Loads the level, puts the thumb on the stick and runs a second of play.
void startLevel(rb::Engine& engine, int level, bool river) {
    engine.loadSceneNow(level);
    rb::Input& input = engine.input();
    input.setScreenSize(kWidth, kHeight);
    touch(input, rb::TouchPhase::Down, 0.0f, 0.0f);
    engine.runFrame(kFrameSeconds);
    const int turn = river ? turnFramesToRiver(level) : 0;
    if (turn != 0) {
        touch(input, rb::TouchPhase::Move, turn > 0 ? kStickRadius : -kStickRadius, 0.0f);
        for (int i = 0; i < std::abs(turn); ++i) engine.runFrame(kFrameSeconds);
    }
    touch(input, rb::TouchPhase::Move, 0.0f, -0.9f * kStickRadius);
    for (int i = 0; i < 60; ++i) engine.runFrame(kFrameSeconds);
}

void BM_PlayedLevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool river = state.range(1) != 0;
    rb::Engine& engine = rb::bench::benchGame().engine();
    const std::unique_ptr<rb::Renderer> renderer = rb::makeNullRenderer();
    startLevel(engine, level, river);
    renderer->drawFrame(engine.scene(), kWidth, kHeight);  // builds the terrain meshes once

    int framesInRun = 0;
    int mostDrawCalls = 0;
    double slowestMicroseconds = 0.0;
    for (auto _ : state) {
        if (framesInRun == kFramesPerRun) {
            state.PauseTiming();
            startLevel(engine, level, river);
            framesInRun = 0;
            state.ResumeTiming();
        }
        const auto began = std::chrono::steady_clock::now();
        engine.runFrame(kFrameSeconds);
        renderer->drawFrame(engine.scene(), kWidth, kHeight);
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - began;
        slowestMicroseconds = std::max(slowestMicroseconds, took.count());
        mostDrawCalls = std::max(mostDrawCalls, renderer->stats().drawCalls);
        ++framesInRun;
    }
    const rb::RenderStats last = renderer->stats();
    state.counters["drawCalls"] = last.drawCalls;
    state.counters["mostDrawCalls"] = mostDrawCalls;
    state.counters["triangles"] = last.triangles;
    state.counters["slowestUs"] = slowestMicroseconds;
    state.counters["timeScale"] = engine.timeScale();
}
BENCHMARK(BM_PlayedLevelFrame)
    ->ArgNames({"level", "river"})
    ->Args({1, 0})
    ->Args({7, 1})
    ->Args({12, 0})
    ->Args({12, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
