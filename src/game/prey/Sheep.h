// A sheep of the level: its agent moves it about; this component only notices the crocodile's
// bite, removes it and raises `CaughtSheep`.
#pragma once

#include "ai/PreyAgent.h"
#include "physics/Collider.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class Sheep : public Component {
public:
    static bool CaughtSheep;

    PreyAgent* agent = nullptr;

    void start() override;
    void onTriggerEnter(Collider& other) override;

    static void describe(Describe<Sheep>& d) { d.staticField("CaughtSheep", &Sheep::CaughtSheep); }
};

}  // namespace rb
