// A boat on the water with its people. When the crocodile rams it, the boat breaks: it is
// replaced by a short-lived wreck, its animator gets the controller of the broken boat and the
// passengers it held hidden come out into the water, where the crocodile can catch them.
#pragma once

#include <string>

#include "anim/Animator.h"
#include "physics/Collider.h"
#include "scene/Assets.h"
#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class BoatControl : public Component {
public:
    TemplateRef BoatRagdoll;
    ObjectRef EnemyAIAgent;
    ComponentRef<Animator> animator;
    std::string animatorcontroller;

    void start() override;
    void onCollisionEnter(Collider& other) override;

    static void describe(Describe<BoatControl>& d) {
        d.field("BoatRagdoll", &BoatControl::BoatRagdoll)
            .field("EnemyAIAgent", &BoatControl::EnemyAIAgent)
            .field("animator", &BoatControl::animator)
            .field("animatorcontroller", &BoatControl::animatorcontroller);
    }
};

}  // namespace rb
