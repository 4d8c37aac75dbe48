// A human of the level. Its agent moves it about and sets "isrun" while it runs from the
// crocodile; while it runs, the crying sound is kept in step with the pause state. The bite
// removes it, silences the crying and raises `CaughtEnemy`.
#pragma once

#include "ai/PreyAgent.h"
#include "physics/Collider.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class HumanAI : public Component {
public:
    static bool CaughtEnemy;

    PreyAgent* agent = nullptr;

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    static void describe(Describe<HumanAI>& d) {
        d.staticField("CaughtEnemy", &HumanAI::CaughtEnemy);
    }
};

}  // namespace rb
