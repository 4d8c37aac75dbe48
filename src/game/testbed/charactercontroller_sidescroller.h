// A side-scrolling body on the keys: Left/A and Right/D push it along X, Up jumps at any time
// (in the air too), Space jumps only once a collision has grounded it. Its speed along X is
// capped at 5, it is pulled down harder than the engine's gravity alone, and a body that falls
// below Y = -10 is put back at (X, 20, 0). It works in the physics steps.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class RigidBody;

class charactercontroller_sidescroller : public Component {
public:
    float itsVelocity = 200.0f;         // the sideways push force
    RigidBody* itsRigidBody = nullptr;  // the one on this object, fetched when loaded
    bool itsGrounded = true;            // set by any collision, cleared by a jump

    void loaded() override;
    void fixedUpdate() override;
    void onCollisionEnter(Collider& other) override;

    static void describe(Describe<charactercontroller_sidescroller>& d) {
        d.field("itsVelocity", &charactercontroller_sidescroller::itsVelocity)
            .field("itsGrounded", &charactercontroller_sidescroller::itsGrounded);
    }
};

}  // namespace rb
