// The scenario runner: plays the real game headless from JSON commands, one per line, and
// answers each with one JSON line, {"ok":true,"value":...} or {"ok":false,"error":"..."}.
// docs/scenario-runner.md lists the commands; Runner.cpp keeps them in one table.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>

namespace rb {

class Game;

class Runner {
public:
    explicit Runner(Game& game);

    // Carries out one command and returns its answer.
    nlohmann::json execute(const nlohmann::json& command);
    // Reads commands until the end of `in`, writing one answer per line to `out`. Returns 0
    // when every command succeeded, 1 otherwise.
    int run(std::istream& in, std::ostream& out);

private:
    Game& game_;
};

}  // namespace rb
