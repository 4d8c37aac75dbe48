// Any text as scenario runner input: every line gets one answer, and only the end of the input
// ends the run. One game plays through all inputs, as one long session would. Commands asking
// for many frames are cut down to a few, so that one input stays quick.
#include "runner/Runner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "base/JsonFile.h"
#include "base/Log.h"
#include "riverbite/Game.h"
#include "support/Doubles.h"

namespace {

struct Session {
    rb::test::RecordingAds ads;
    rb::test::RecordingLinks links;
    std::unique_ptr<rb::Game> game;
    std::unique_ptr<rb::Runner> runner;
};

Session* session = nullptr;

// The line with "n" (frames) and "t" (seconds) held to a few frames' worth.
std::string quick(const std::string& line) {
    if (rb::nestingTooDeepAt(line)) return line;
    nlohmann::json command = nlohmann::json::parse(line, nullptr, false);
    if (!command.is_object()) return line;
    bool cut = false;
    for (const auto& [key, most] : {std::pair{"n", 30.0}, std::pair{"t", 0.5}}) {
        if (command.contains(key) && command[key].is_number() &&
            command[key].get<double>() > most) {
            command[key] = most;
            cut = true;
        }
    }
    if (command.contains("dt") && command["dt"].is_number() && command["dt"].get<double>() < 0.01) {
        command["dt"] = 0.01;
        cut = true;
    }
    return cut ? command.dump() : line;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rb::engineLog().setEcho(false, false);
    session = new Session;
    session->game = std::make_unique<rb::Game>(
        rb::GameSetup{.dataDirectory = {}, .ads = &session->ads, .links = &session->links});
    session->game->start();
    session->runner = std::make_unique<rb::Runner>(*session->game);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    {
        std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
        for (std::string line; std::getline(lines, line);) text += quick(line) + "\n";
    }
    // Blank lines are skipped without an answer; every other line is a command.
    std::size_t lines = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.find_first_not_of(" \t\r") != std::string::npos) ++lines;
        at = end + 1;
    }
    std::istringstream in(text);
    std::ostringstream out;
    session->runner->run(in, out);
    std::size_t answers = 0;
    for (const char c : out.str()) answers += c == '\n';
    if (answers != lines) std::abort();  // a line went unanswered, or the run stopped early
    rb::engineLog().takeGameLines();
    rb::engineLog().takeWarnings();
    return 0;
}
