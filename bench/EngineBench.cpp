// The engine's own cost: one frame of a level scene as its objects grow, a real level's frame,
// and the delayed-sequence queue.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "base/Log.h"
#include "riverbite/Game.h"
#include "scene/Scene.h"

namespace {

// A level scene with `extra` more objects, each carrying the kind of engine components the
// level's scenery and prey carry (an animation, a renderer, a collider).
void levelWithObjects(rb::Game& game, int extra) {
    rb::Engine& engine = game.engine();
    engine.loadSceneNow(7);
    rb::Scene& scene = engine.scene();
    const rb::ComponentRegistry& registry = engine.registry();
    const char* types[] = {"Animation", "MeshRenderer", "Collider"};
    for (int i = 0; i < extra; ++i) {
        rb::GameObject& object = scene.createObject("Prop" + std::to_string(i));
        object.localPosition =
            rb::Vec3(static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100));
        const rb::ComponentType* type = registry.find(types[i % 3]);
        scene.addComponent(object, type->create(), *type);
    }
    engine.runFrame(1.0f / 60.0f);
}

void BM_LevelFrameByObjectCount(benchmark::State& state) {
    rb::Game& game = rb::bench::benchGame();
    levelWithObjects(game, static_cast<int>(state.range(0)));
    for (auto _ : state) game.engine().runFrame(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(game.engine().scene().objectCount());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LevelFrameByObjectCount)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

void BM_RealLevelFrame(benchmark::State& state) {
    rb::Game& game = rb::bench::benchGame();
    game.engine().loadSceneNow(static_cast<int>(state.range(0)));
    for (auto _ : state) game.engine().runFrame(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(game.engine().scene().objectCount());
}
BENCHMARK(BM_RealLevelFrame)->Arg(1)->Arg(7)->Arg(12);

// Starting and running sequences: `n` waiting at once, one started and one due every frame.
void BM_SequenceQueue(benchmark::State& state) {
    rb::Sequences queue;
    const int waiting = static_cast<int>(state.range(0));
    int owner = 0;
    double now = 0.0;
    int ran = 0;
    for (int i = 0; i < waiting; ++i)
        queue.start(&owner, "wait", now + i * 0.001, [&ran] { ++ran; });
    const rb::Sequences::Runner run = [](const void*, const std::string&,
                                         rb::Sequences::Steps& steps) { steps(); };
    for (auto _ : state) {
        now += 0.001;
        queue.start(&owner, "wait", now + waiting * 0.001, [&ran] { ++ran; });
        queue.runDue(now, run);
    }
    benchmark::DoNotOptimize(ran);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SequenceQueue)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
