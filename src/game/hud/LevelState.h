// What the in-play interface needs to know about the level: its controller, and whether the
// level is still being played (not paused, not ended).
#pragma once

#include "hub/Engine.h"
#include "level/GamePlay.h"
#include "ui/UiRect.h"

namespace rb {

// The level controller on the interface camera object; fails the step when there is none.
inline GamePlay& levelController(Engine& engine) {
    GameObject& interfaceCamera = engine.needObject(engine.scene().setting("interfaceCamera"));
    return needComponent<GamePlay>(interfaceCamera, "GamePlay");
}

// The level is being played: game time runs and no outcome has been decided.
inline bool levelInPlay(Engine& engine, const GamePlay& level) {
    return engine.timeScale() > 0.0f && !level.LevelFailed && !level.LevelComplete;
}

// Places an object's UiRect so that its centre sits at `centrePx` (screen pixels, y down) and it
// keeps `sizeRef` (reference pixels), anchored at that place in its parent.
void placeAtPixel(GameObject& object, Vec2 centrePx, Vec2 sizeRef, const UiScreen& screen);

}  // namespace rb
