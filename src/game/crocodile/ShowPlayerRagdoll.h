// On the first human catch of a level the crocodile's body is swapped for a ragdoll copy: the
// body hides, a copy of the ragdoll template drops where the crocodile is (gone after 8
// seconds), and the body shows again 5 seconds later. This sits on the crocodile's rig, which
// stays active while the body is hidden.
#pragma once

#include "scene/Assets.h"
#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class ShowPlayerRagdoll : public Component {
public:
    TemplateRef CrocodileRagdoll;
    ObjectRef CrocodilePlayer;
    int a = 1;  // 1 until the swap has happened in this level, 2 after

    void start() override;
    void update() override;

    static void describe(Describe<ShowPlayerRagdoll>& d) {
        d.field("CrocodileRagdoll", &ShowPlayerRagdoll::CrocodileRagdoll)
            .field("CrocodilePlayer", &ShowPlayerRagdoll::CrocodilePlayer)
            .field("a", &ShowPlayerRagdoll::a);
    }
};

}  // namespace rb
