/*
 * Hides the end panel at start, then works out its alpha afresh on each update, so the panel also
 * goes away once a condition stops holding.
 */
#include "level/EndOfGame.h"

#include "hub/Engine.h"

namespace rb {
namespace {

// The level's panels that offer the player a way on.
constexpr const char* kLevelPanels[] = {"GamePlayPanel", "PausedPanel", "LaveledFailed",
                                        "LaveledSuccess"};

bool anyLevelPanelShown(const Engine& engine) {
    for (const char* name : kLevelPanels) {
        if (needComponent<Panel>(engine.needObject(name), "Panel").alpha > 0.0f) return true;
    }
    return false;
}

}  // namespace

void EndOfGame::start() { panel->alpha = 0.0f; }

void EndOfGame::update() {
    const Engine& e = engine();
    // LevelComplete turns true before the outcome sequence stops time, so the time test holds the
    // panel back until then.
    const bool over = gamePlay->LevelComplete && e.timeScale() == 0.0f && !anyLevelPanelShown(e);
    panel->alpha = over ? 1.0f : 0.0f;
}

}  // namespace rb
