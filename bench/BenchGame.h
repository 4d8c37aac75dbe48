// One quiet game shared by the benchmarks: the real assets, settings in memory, no log echo.
#pragma once

#include "base/Log.h"
#include "riverbite/Game.h"

namespace rb::bench {

inline Game& benchGame() {
    static Game* game = [] {
        engineLog().setEcho(false, false);
        auto* created = new Game(GameSetup{.dataDirectory = {}});
        created->start();
        return created;
    }();
    return *game;
}

}  // namespace rb::bench
