/*
 * Keeps game lines and diagnostics in two bounded lists and echoes them to stdout and stderr when
 * asked. Warnings and notes share one list, and the take functions hand a list over and leave it
 * empty.
 */
#include "base/Log.h"

#include <cstdio>
#include <utility>

namespace rb {
namespace {

// Lines nobody reads (a long desktop session) must not pile up for ever.
constexpr std::size_t kKeptLines = 4096;

void keep(std::vector<std::string>& lines, std::string_view line) {
    // At 4096 lines the oldest 2048 go at once, so the costly erase at the front comes once in
    // 2048 lines, not with each one.
    if (lines.size() >= kKeptLines) lines.erase(lines.begin(), lines.begin() + kKeptLines / 2);
    lines.emplace_back(line);
}

}  // namespace

void Log::game(std::string_view line) {
    if (hushed_) return;
    keep(gameLines_, line);
    if (echoGame_) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

void Log::warn(std::string_view line) {
    keep(warnings_, line);
    if (echoWarnings_) {
        // The explicit length is needed because a string_view need not end in a null.
        std::fprintf(stderr, "riverbite: %.*s\n", static_cast<int>(line.size()), line.data());
    }
}

void Log::note(std::string_view line) {
    if (hushed_) return;
    keep(warnings_, line);
    if (echoWarnings_) {
        std::fprintf(stderr, "riverbite: %.*s\n", static_cast<int>(line.size()), line.data());
    }
}

std::vector<std::string> Log::takeGameLines() { return std::exchange(gameLines_, {}); }

std::vector<std::string> Log::takeWarnings() { return std::exchange(warnings_, {}); }

void Log::setEcho(bool gameToStdout, bool warningsToStderr) {
    echoGame_ = gameToStdout;
    echoWarnings_ = warningsToStderr;
}

Log& engineLog() {
    static Log log;
    return log;
}

}  // namespace rb
