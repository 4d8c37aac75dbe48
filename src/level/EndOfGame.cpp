/*
 * Shows the panel only while the level is complete, time stands still and the controller's
 * `waitForLevelSuccessfull12` sequence has finished waiting.
 */
#include "level/EndOfGame.h"

#include "platform/Engine.h"

namespace rb {

void EndOfGame::start() { panel->alpha = 0.0f; }

void EndOfGame::update() {
    const GamePlay& controller = *gamePlay;
    const Engine& e = engine();
    const bool over = controller.LevelComplete && e.timeScale() == 0.0f &&
                      !e.isSequenceWaiting(&controller, "waitForLevelSuccessfull12");
    panel->alpha = over ? 1.0f : 0.0f;
}

}  // namespace rb
