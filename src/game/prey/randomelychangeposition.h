// Moves its object, when asked, to a random point of the level's rectangle at height 2, and
// ignores further requests for 4 seconds of game time after each move.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class randomelychangeposition : public Component {
public:
    bool IsRandomelyDrawPoints = true;

    void start() override { IsRandomelyDrawPoints = true; }
    void reset();

    static void describe(Describe<randomelychangeposition>& d) {
        d.field("IsRandomelyDrawPoints", &randomelychangeposition::IsRandomelyDrawPoints)
            .handler("reset", &randomelychangeposition::reset);
    }
};

}  // namespace rb
