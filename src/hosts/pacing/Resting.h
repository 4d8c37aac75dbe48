// When a host rests. While game time stands still (the level paused, or its outcome shown, and
// no replay playing over it) the picture only changes when the player does something (a tap, a
// key, a focus moving) or the interface's own clock does (the notice going away): the host then
// runs a frame only every kRestWaitMs or as soon as an event comes, and draws it only if its
// picture changed (Renderer::drawFrameIfChanged). A window nobody can see (minimised, hidden)
// draws nothing and runs a frame every kHiddenWaitMs, so the game's clock-driven interface keeps
// going. Game time itself is untouched: it is the game's rules that stop it.
#pragma once

namespace rb {

class Game;

struct RestPlan {
    bool draw = true;            // draw this frame at all
    bool onlyIfChanged = false;  // ... and then only if its picture changed
    int waitMs = 0;              // how long the host may wait for an event before the next frame
};

inline constexpr int kRestWaitMs = 100;
inline constexpr int kHiddenWaitMs = 250;

// Whether the game is at rest: game time stands still and no replay plays over it.
bool gameAtRest(Game& game);

// What a host does with the frame it has just run.
RestPlan restPlan(Game& game, bool windowHidden);

}  // namespace rb
