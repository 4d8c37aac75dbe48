/*
 * Chooses how the host treats a frame, testing the hidden window first so that it wins even over a
 * game at rest.
 */
#include "pacing/Resting.h"

#include "hub/Engine.h"
#include "replay/GameRuns.h"
#include "riverbite/Game.h"

namespace rb {

bool gameAtRest(Game& game) {
    return game.engine().timeScale() <= 0.0f && game.runs().watched() == nullptr;
}

RestPlan restPlan(Game& game, bool windowHidden) {
    if (windowHidden) return RestPlan{false, false, kHiddenWaitMs};
    if (gameAtRest(game)) return RestPlan{true, true, kRestWaitMs};
    return RestPlan{};
}

}  // namespace rb
