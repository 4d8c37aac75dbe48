// An opened link leaves nothing behind: the system's opener is waited for once it ends, so no
// finished opener stays a zombie child of the game for the rest of the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "desktop/DesktopLinks.h"
#include "support/EngineOnlyFixture.h"

namespace rb {
namespace {

// Children of this process that have ended and not been waited for.
int zombieChildren() {
    int zombies = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat)) continue;
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const std::size_t end = stat.rfind(')');
        if (end == std::string::npos) continue;
        std::istringstream rest(stat.substr(end + 1));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        if (state == 'Z' && parent == ::getpid()) ++zombies;
    }
    return zombies;
}

template <class Done>
bool within(double seconds, Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(DesktopLinks, AnOpenerThatHasEndedLeavesNoChildBehind) {
    // A stand-in for the system's opener, found first on the path: it notes the address and ends.
    const std::filesystem::path dir = test::makeTempDirectory("opener");
    const std::filesystem::path opened = dir / "opened";
    test::EngineOnlyFixture::writeFile(dir / "xdg-open",
                                       "#!/bin/sh\necho \"$1\" > '" + opened.string() + "'\n");
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    const std::optional<std::string> savedPath =
        path != nullptr ? std::optional<std::string>(path) : std::nullopt;
    setenv("PATH", (dir.string() + ":" + savedPath.value_or("/usr/bin:/bin")).c_str(), 1);

    DesktopLinks links;
    links.open("https://example.invalid/rate");
    const bool ran = within(10.0, [&] {
        std::ifstream in(opened);
        std::string line;
        return std::getline(in, line) && line == "https://example.invalid/rate";
    });
    if (savedPath) {
        setenv("PATH", savedPath->c_str(), 1);
    } else {
        unsetenv("PATH");
    }
    ASSERT_TRUE(ran) << "the opener was started with the address";
    EXPECT_TRUE(within(10.0, [] { return zombieChildren() == 0; }))
        << "the finished opener was waited for";
}

}  // namespace
}  // namespace rb
