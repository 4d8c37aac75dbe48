// The cost of physics as a level fills up: one fixed step with N colliders (half of them
// prey-sized triggers that move every step, half static solids such as rocks and trees) spread
// over a level-sized area; the same with the area growing with N, so that the colliders stay
// as crowded as in a real level (on a fixed area the touching pairs grow as N squared); and the
// queries made between steps, a character's move and a line test, among the same colliders;
// and the budgets' figures: crowds in one spot and a box as wide as the world.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "BenchGame.h"
#include "base/Log.h"
#include "physics/CharacterController.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "riverbite/Game.h"
#include "scene/Scene.h"

namespace {

constexpr float kLevelHalfSize = 60.0f;

struct Level {
    rb::Scene* scene = nullptr;
    std::vector<rb::GameObject*> movers;
    rb::CharacterController* walker = nullptr;
};

// An empty scene filled with `colliders` colliders over a square of `halfSize`, and one
// walking character.
Level buildLevel(int colliders, float halfSize = kLevelHalfSize) {
    rb::Engine& engine = rb::bench::benchGame().engine();
    // A file of this run's own: two benchmark runs on one machine would otherwise read each
    // other's half-written scene.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("riverbite-physics-bench-" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << R"({"objects": []})";
    engine.loadSceneFileNow(file.string());
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    Level level;
    level.scene = &engine.scene();
    const rb::ComponentType& colliderType = *engine.registry().find("Collider");
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-halfSize, halfSize);
    std::uniform_real_distribution<float> sizes(1.0f, 3.0f);
    for (int i = 0; i < colliders; ++i) {
        rb::GameObject& object = level.scene->createObject("C" + std::to_string(i));
        object.localPosition = rb::Vec3(across(random), 0.0f, across(random));
        auto collider = std::make_unique<rb::Collider>();
        if (i % 2 == 0) {  // a prey that wanders
            collider->radius = 0.6f;
            collider->center = rb::Vec3(0.0f, 0.9f, 0.0f);
            collider->isTrigger = true;
            level.movers.push_back(&object);
        } else {  // a rock or a tree
            collider->shape = rb::ColliderShape::Box;
            collider->size = rb::Vec3(sizes(random), sizes(random), sizes(random));
            object.setLocalEulerAngles(rb::Vec3(0.0f, across(random) * 3.0f, 0.0f));
        }
        level.scene->addComponent(object, std::move(collider), colliderType);
    }
    rb::GameObject& walker = level.scene->createObject("Walker");
    const rb::ComponentType& controllerType = *engine.registry().find("CharacterController");
    level.walker = static_cast<rb::CharacterController*>(
        &level.scene->addComponent(walker, controllerType.create(), controllerType));
    engine.runFrame(1.0f / 60.0f);  // start everything, one step
    return level;
}

void stepRepeatedly(benchmark::State& state, Level& level) {
    rb::Physics& physics = rb::bench::benchGame().engine().physics();
    int tick = 0;
    for (auto _ : state) {
        // Every prey takes a small step, to and fro, so nothing it touches is left untested.
        const float along = (tick++ % 2 == 0) ? 0.05f : -0.05f;
        for (rb::GameObject* mover : level.movers) mover->localPosition.x += along;
        physics.step(*level.scene, 1.0f / 60.0f);
    }
    state.counters["contacts"] = static_cast<double>(physics.contactCount());
    state.SetComplexityN(state.range(0));
}

void BM_PhysicsStep(benchmark::State& state) {
    Level level = buildLevel(static_cast<int>(state.range(0)));
    stepRepeatedly(state, level);
}
BENCHMARK(BM_PhysicsStep)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Complexity(benchmark::oN);

void BM_PhysicsStepSameCrowding(benchmark::State& state) {
    // One collider per 36 square units, about what a level with a hundred of them has.
    const int colliders = static_cast<int>(state.range(0));
    Level level = buildLevel(colliders, 0.5f * std::sqrt(36.0f * static_cast<float>(colliders)));
    stepRepeatedly(state, level);
}
BENCHMARK(BM_PhysicsStepSameCrowding)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Complexity(benchmark::oN);

void BM_CharacterMove(benchmark::State& state) {
    Level level = buildLevel(static_cast<int>(state.range(0)));
    int tick = 0;
    for (auto _ : state) {
        // A frame's walk at 5 units per second, round a circle of the level.
        const float angle = 0.01f * static_cast<float>(tick++);
        level.walker->move(rb::Vec3(std::cos(angle), 0.0f, std::sin(angle)) * (5.0f / 60.0f));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CharacterMove)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000);

void BM_LineTest(benchmark::State& state) {
    Level level = buildLevel(static_cast<int>(state.range(0)));
    rb::Physics& physics = rb::bench::benchGame().engine().physics();
    int tick = 0;
    rb::RaycastHit hit;
    for (auto _ : state) {
        // A camera's wall test: from above a point of the level, four units back and down.
        const float x = -50.0f + static_cast<float>(tick++ % 100);
        const rb::Vec3 from(x, 1.7f, 0.0f);
        benchmark::DoNotOptimize(
            physics.raycast(*level.scene, from, from + rb::Vec3(0.5f, 0.4f, -4.0f), hit));
    }
}
BENCHMARK(BM_LineTest)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000);

// A pile of N rigid bodies stacked in one place, thirty frames of it settling: each body
// touches only its neighbours above and below, so the cost should follow N, not N squared.
// Compare /800 with /400 in one run (the goal is within 4 times).
void BM_BodyPile(benchmark::State& state) {
    rb::Engine& engine = rb::bench::benchGame().engine();
    const int bodies = static_cast<int>(state.range(0));
    std::string objects;
    for (int i = 0; i < bodies; ++i) {
        if (i > 0) objects += ",";
        objects += R"({"name": "B)" + std::to_string(i) + R"(", "position": [0, )" +
                   std::to_string(0.5f + 1.01f * static_cast<float>(i)) +
                   R"(, 0], "components": [{"type": "Collider", "shape": "Box", "size": [1, 1, 1]},
                       {"type": "RigidBody"}]})";
    }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "riverbite-pile-bench.json";
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(file) << R"({"objects": [)" << objects << "]}";
        engine.loadSceneFileNow(file.string());
        state.ResumeTiming();
        for (int frame = 0; frame < 30; ++frame) engine.runFrame(1.0f / 60.0f);
    }
    state.SetComplexityN(bodies);
}
BENCHMARK(BM_BodyPile)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

// A scene file of `objects` (JSON object texts joined by commas), to be loaded as a level is.
std::string sceneFile(const std::string& objects) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "riverbite-crowd-bench.json";
    std::ofstream(file) << R"({"objects": [)" << objects << "]}";
    return file.string();
}

std::string repeated(int count, const std::string& object) {
    std::string objects;
    for (int i = 0; i < count; ++i) objects += (i > 0 ? "," : "") + object;
    return objects;
}

void runFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        rb::bench::benchGame().engine().runFrame(1.0f / 60.0f);
    }
}

// The process's peak resident memory so far, in MB: run a benchmark alone to read its own.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// N box colliders all in one spot, loaded and played for sixty frames: the budgets hold the
// contact work to what they allow. Goal: 20,000 in at most 2 s and 256 MB (peakMB).
void BM_CollidersInOneSpot(benchmark::State& state) {
    const std::string file = sceneFile(
        repeated(static_cast<int>(state.range(0)),
                 R"({"name": "C", "components": [{"type": "Collider", "shape": "Box"}]})"));
    for (auto _ : state) {
        rb::bench::benchGame().engine().loadSceneFileNow(file);
        runFrames(60);
    }
    state.counters["peakMB"] = peakMegabytes();
}
BENCHMARK(BM_CollidersInOneSpot)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// N of the game's ragdolls dropped in one spot, sixty frames of the pile pushing itself apart.
// Goal: /800 costs at most 2.2 times /400.
void BM_PileInOneSpot(benchmark::State& state) {
    const std::string file = sceneFile(repeated(
        static_cast<int>(state.range(0)), R"({"template": "CrocodileRagdoll", "name": "R"})"));
    for (auto _ : state) {
        state.PauseTiming();
        rb::bench::benchGame().engine().loadSceneFileNow(file);
        state.ResumeTiming();
        runFrames(60);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PileInOneSpot)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

// One box collider of extent 1 or 1e6, loaded and played for sixty frames. Goal: the same cost;
// the wide box waits in a list of its own instead of filling cells.
void BM_OneBox(benchmark::State& state) {
    const std::string extent = std::to_string(state.range(0));
    const std::string object = R"({"name": "Box", "scale": [)" + extent + "," + extent + "," +
                               extent +
                               R"(], "components": [{"type": "Collider", "shape": "Box"}]})";
    const std::string file = sceneFile(object);
    for (auto _ : state) {
        rb::bench::benchGame().engine().loadSceneFileNow(file);
        runFrames(60);
    }
}
BENCHMARK(BM_OneBox)->Arg(1)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
