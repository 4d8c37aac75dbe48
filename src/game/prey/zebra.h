// A zebra of the level: its agent moves it about; this component only notices the crocodile's
// bite, removes it and raises `CaughtZebra`.
#pragma once

#include "ai/PreyAgent.h"
#include "physics/Collider.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class zebra : public Component {
public:
    static bool CaughtZebra;

    PreyAgent* agent = nullptr;

    void start() override;
    void onTriggerEnter(Collider& other) override;

    static void describe(Describe<zebra>& d) { d.staticField("CaughtZebra", &zebra::CaughtZebra); }
};

}  // namespace rb
