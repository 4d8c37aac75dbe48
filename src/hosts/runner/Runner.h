// The scenario runner: plays the real game headless from JSON commands, one per line, and
// answers each with one JSON line, {"ok":true,"value":...} or {"ok":false,"error":"..."}.
// docs/scenario-runner.md lists the commands; Runner.cpp keeps them in one table.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

class Game;

// What an argument of a command takes. Every argument a command is given is checked against
// its command's list before the command does anything: one it does not take, one of the wrong
// kind or out of range, or a required one missing is an error answer and nothing is done.
enum class ArgumentKind {
    Integer,    // a whole number from min to max
    Number,     // a finite number from min to max
    Text,       // a JSON string
    TrueFalse,  // true or false
    Point,      // [x, y, z] of numbers within kMaxFieldMagnitude (core/Fields.h)
    Pair,       // [x, y] of numbers within kMaxFieldMagnitude
    Edges,      // {"left", "top", "right", "bottom"}, any of them, each a number from min to max
    Value,      // any JSON value, checked by the command against what it names (a field, a flag)
};

struct RunnerArgument {
    const char* name;
    ArgumentKind kind;
    bool required = false;
    double min = 0.0;
    double max = 0.0;
};

struct RunnerCommand {
    const char* name;  // its "do"
    std::vector<RunnerArgument> arguments;
};

// Every command of the runner and the arguments it takes, in the runner's order.
std::vector<RunnerCommand> runnerCommands();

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
