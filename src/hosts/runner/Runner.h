// The scenario runner: plays the real game headless from JSON commands, one per line, and
// answers each with one JSON line, {"ok":true,"value":...} or {"ok":false,"error":"..."}.
// docs/scenario-runner.md lists the commands.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>

namespace rb {

class Game;
class GameObject;
class Component;

class Runner {
public:
    explicit Runner(Game& game);

    // Carries out one command and returns its answer.
    nlohmann::json execute(const nlohmann::json& command);
    // Reads commands until the end of `in`, writing one answer per line to `out`. Returns 0
    // when every command succeeded, 1 otherwise.
    int run(std::istream& in, std::ostream& out);

private:
    nlohmann::json dispatch(const nlohmann::json& command);
    void runFrames(int count, float dt);
    GameObject& object(const nlohmann::json& command) const;
    Component& component(const nlohmann::json& command) const;
    nlohmann::json inspect(const GameObject& object) const;

    Game& game_;
};

}  // namespace rb
