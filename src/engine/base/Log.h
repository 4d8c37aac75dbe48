// Two streams: the game's own lines (" Enemy Caught", "enter water"), written exactly as the
// game says them to standard output, and the engine's diagnostics on standard error. Both are
// also kept in memory so that the scenario runner and tests can read what was said.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rb {

class Log {
public:
    void game(std::string_view line);
    // Engine diagnostics: warnings, and notes of what the engine did (an advert requested).
    void warn(std::string_view line);
    void note(std::string_view line);

    // Lines said since the previous call.
    std::vector<std::string> takeGameLines();
    std::vector<std::string> takeWarnings();

    // Whether lines are also written to the process's standard streams.
    void setEcho(bool gameToStdout, bool warningsToStderr);
    // While hushed the game's lines and the notes are dropped, warnings kept: a replay says
    // again what its run said once.
    void setHushed(bool hushed) { hushed_ = hushed; }

private:
    std::vector<std::string> gameLines_;
    std::vector<std::string> warnings_;
    bool echoGame_ = true;
    bool echoWarnings_ = true;
    bool hushed_ = false;
};

// The process's log. The game has one log for its whole run, like its flags.
Log& engineLog();

}  // namespace rb
