// The scenario runner: plays the real game headless from JSON commands, one per line, and
// answers each with one JSON line, {"ok":true,"value":...} or {"ok":false,"error":"..."}.
// docs/scenario-runner.md lists the commands; Runner.cpp keeps them in one table.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rb {

class Game;

class Runner {
public:
    explicit Runner(Game& game);

    // Carries out one command and returns its answer.
    nlohmann::json execute(const nlohmann::json& command);
    // The answer to one line of a script, whatever the line holds (not JSON, not UTF-8, a NUL
    // byte, nested too deep, too long), as one line of JSON text without its newline; empty
    // for a blank line, which has none. Every host reads its commands through this or run():
    // the desktop runner, the screenshot mode's script and the browser page.
    std::string respond(std::string_view line);
    // Reads commands until the end of `in`, writing one answer per line to `out`. Returns 0
    // when every command succeeded, 1 otherwise.
    int run(std::istream& in, std::ostream& out);

private:
    std::optional<nlohmann::json> answer(std::string_view line, bool tooLong = false);

    Game& game_;
};

}  // namespace rb
