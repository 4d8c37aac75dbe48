// A level played through the scenario runner with the crocodile put where a test wants it:
// onto a prey to catch it, against a boat to ram it. Contacts come from the physics step of
// the next frame, as in play.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "hub/Engine.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/RunnerFixture.h"

namespace rb::test {

class HuntFixture : public RunnerFixture {
public:
    explicit HuntFixture(int scene) { load(scene); }

    void load(int scene) { (*this)(R"({"do":"load","scene":)" + std::to_string(scene) + "}"); }

    Engine& engine() { return game->engine(); }
    // Any object of the scene by name or path, active or not; null once destroyed.
    GameObject* object(const std::string& nameOrPath) {
        return engine().scene().resolve(nameOrPath);
    }
    GameObject& crocodile() { return *object("Crocodile"); }

    int countNamed(const std::string& name) {
        int count = 0;
        for (const GameObject* o : engine().scene().objects()) count += o->name() == name ? 1 : 0;
        return count;
    }

    // The runner's state; its warnings are kept in `warnings` until a test takes them.
    nlohmann::json state() {
        nlohmann::json now = (*this)(R"({"do":"state"})");
        for (const auto& line : now["warnings"]) warnings.push_back(line.get<std::string>());
        return now;
    }
    std::vector<std::string> takeWarnings() {
        state();
        return std::exchange(warnings, {});
    }

    // Puts the crocodile where the prey is (at the prey's height, so a swimmer is met at the
    // surface) and runs one frame; returns the game's log lines of that frame.
    nlohmann::json pounceOn(const std::string& prey) {
        state();  // what was said before
        const Vec3 at = object(prey)->position();
        crocodile().setPosition(at);
        frames(1);
        return state()["log"];
    }

    nlohmann::json clip() {
        return (*this)(
            R"({"do":"get","object":"Crocodile","component":"Animation","field":"clip"})");
    }
    bool active(const std::string& name) {
        return (*this)(R"({"do":"active","object":")" + name + "\"}").get<bool>();
    }
    std::vector<std::string> warnings;

    bool joystickAxesEnabled() {
        const auto vertical = (*this)(
            R"({"do":"get","object":"Joystick","component":"Joystick","field":"verticalEnabled"})");
        const auto horizontal = (*this)(
            R"({"do":"get","object":"Joystick","component":"Joystick","field":"horizontalEnabled"})");
        EXPECT_EQ(vertical, horizontal) << "the catch takes and gives back both axes together";
        return vertical.get<bool>();
    }
};

}  // namespace rb::test
