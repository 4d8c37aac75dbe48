// Any text as scenario runner input: every line gets one answer, and only the end of the input
// ends the run. One game plays through all inputs, as one long session would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "riverbite/Game.h"
#include "runner/Runner.h"
#include "support/Doubles.h"

namespace {

struct Session {
    rb::test::RecordingAds ads;
    rb::test::RecordingLinks links;
    std::unique_ptr<rb::Game> game;
    std::unique_ptr<rb::Runner> runner;
};

Session* session = nullptr;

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
    const std::string text(reinterpret_cast<const char*>(data), size);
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
