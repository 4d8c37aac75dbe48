#include "pacing/Resting.h"

#include "hub/Engine.h"

namespace rb {

bool gameAtRest(const Engine& engine) { return engine.timeScale() <= 0.0f; }

RestPlan restPlan(const Engine& engine, bool windowHidden) {
    if (windowHidden) return RestPlan{false, false, kHiddenWaitMs};
    if (gameAtRest(engine)) return RestPlan{true, true, kRestWaitMs};
    return RestPlan{};
}

}  // namespace rb
