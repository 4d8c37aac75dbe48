/*
 * One frame after starting with an empty data directory, scene 0 is current.
 */
#include <gtest/gtest.h>

#include "riverbite/Game.h"

TEST(Smoke, MenuLoads) {
    rb::Game game(rb::GameSetup{.dataDirectory = {}});
    game.start();
    game.engine().runFrame(1.0f / 60.0f);
    EXPECT_EQ(game.engine().sceneIndex(), 0);
}
