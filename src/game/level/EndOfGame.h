// The end of the game. Winning the last level stops game time and shows none of the level's
// panels, and the level controller offers no way on from there; this shows the scene's own
// end-of-game panel at that moment, with its way back to the menu. It goes by what the player
// sees: the level is complete, game time stands still and none of the level's panels is up
// (so not during a pause of the ending, whose panel is up, nor after a failure ending).
#pragma once

#include "level/GamePlay.h"
#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"
#include "ui/Panel.h"

namespace rb {

class EndOfGame : public Component {
public:
    ComponentRef<GamePlay> gamePlay;
    ComponentRef<Panel> panel;

    void start() override;
    void update() override;

    static void describe(Describe<EndOfGame>& d) {
        d.field("gamePlay", &EndOfGame::gamePlay).field("panel", &EndOfGame::panel);
    }
};

}  // namespace rb
