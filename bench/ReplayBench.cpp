// What runs cost. Recording: a played frame of level 12 (the engine's frame and the draw lists
// the GPU would get, the boats rowing, the thumb on the stick moving a little on every frame and
// the frames' steps varying as a phone's do) with the game's recorder watching it and without;
// recording should add at most 2 %. The state hash the recorder takes every 300 frames is timed
// on its own. Playing
// back: level 12's golden run (tests/golden) replayed headless in a world of its own, and how
// many times faster than it was played ("realTime" counter, at least 50 asked).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "BenchGame.h"
#include "render/Renderer.h"
#include "replay/GameRuns.h"
#include "replay/ReplayStage.h"
#include "replay/RunFile.h"
#include "replay/RunFrames.h"
#include "replay/StateHash.h"
#include "riverbite/Game.h"
#include "ui/Input.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFramesPerRun = 20 * 60;

void startLevel12(rb::Engine& engine) {
    engine.loadSceneNow(12);
    rb::Input& input = engine.input();
    input.setScreenSize(kWidth, kHeight);
    const rb::Vec2 stick(0.18f * kHeight, kHeight - 0.22f * kHeight);
    input.pushTouch(rb::TouchEvent{1, rb::TouchPhase::Down, stick});
    engine.runFrame(kFrameSeconds);
    // Round to the river, where the boats are, then forward.
    input.pushTouch(rb::TouchEvent{1, rb::TouchPhase::Move, stick + rb::Vec2(0.13f * kHeight, 0)});
    for (int i = 0; i < 65; ++i) engine.runFrame(kFrameSeconds);
    input.pushTouch(rb::TouchEvent{1, rb::TouchPhase::Move, stick + rb::Vec2(0, -0.12f * kHeight)});
    for (int i = 0; i < 60; ++i) engine.runFrame(kFrameSeconds);
}

// Arg 1: the recorder watching, as in the game; 0: nothing watching the frames.
void BM_PlayedLevel12Frame(benchmark::State& state) {
    rb::Game& game = rb::bench::benchGame();
    rb::Engine& engine = game.engine();
    const bool recording = state.range(0) != 0;
    engine.setFrameWatcher(recording ? &game.runs().recorder() : nullptr);
    const std::unique_ptr<rb::Renderer> renderer = rb::makeNullRenderer();
    startLevel12(engine);
    renderer->drawFrame(engine.scene(), kWidth, kHeight);
    int framesInRun = 0;
    const rb::Vec2 push(130.0f, 475.0f);  // in quarter pixels, as the hosts hand them over
    for (auto _ : state) {
        if (framesInRun == kFramesPerRun) {
            state.PauseTiming();
            startLevel12(engine);
            framesInRun = 0;
            state.ResumeTiming();
        }
        const float wobble = static_cast<float>(framesInRun % 5) * 0.75f;
        engine.input().pushTouch(
            rb::TouchEvent{1, rb::TouchPhase::Move, push + rb::Vec2(wobble, 0)});
        engine.runFrame(rb::secondsFromTicks(166 + framesInRun % 3));
        renderer->drawFrame(engine.scene(), kWidth, kHeight);
        ++framesInRun;
    }
    state.counters["runBytes"] =
        recording ? static_cast<double>(game.runs().recorder().run().frames.size()) : 0.0;
    engine.setFrameWatcher(&game.runs().recorder());
}
BENCHMARK(BM_PlayedLevel12Frame)
    ->ArgName("recording")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_StateHashLevel12(benchmark::State& state) {
    rb::Engine& engine = rb::bench::benchGame().engine();
    startLevel12(engine);
    for (auto _ : state) benchmark::DoNotOptimize(rb::stateHash(engine));
}
BENCHMARK(BM_StateHashLevel12)->Unit(benchmark::kMicrosecond);

rb::Run goldenRun(int level) {
    const std::filesystem::path file =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "golden" /
        ("level" + std::string(level < 10 ? "0" : "") + std::to_string(level) + ".json");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return rb::runFromJson(nlohmann::json::parse(text.str()).at("run"));
}

void BM_ReplayLevel12Headless(benchmark::State& state) {
    rb::Game& game = rb::bench::benchGame();
    const rb::Run run = goldenRun(12);
    const double playedSeconds = run.realSeconds();
    double wallSeconds = 0.0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        rb::ReplayStage stage(game.registry(), game.assetRoot(), game.config(), run);
        while (stage.step()) {
        }
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (!stage.player().divergence().empty()) state.SkipWithError("the golden run went astray");
    }
    state.counters["frames"] = run.frameCount;
    state.counters["realTime"] =
        playedSeconds * static_cast<double>(state.iterations()) / wallSeconds;
}
BENCHMARK(BM_ReplayLevel12Headless)->Unit(benchmark::kMillisecond);

}  // namespace
