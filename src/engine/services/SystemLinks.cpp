#include "services/SystemLinks.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "base/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace rb {

std::string addressScheme(const std::string& address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return std::isalpha(static_cast<unsigned char>(scheme[0])) ? scheme : std::string();
}

std::string quotedAddress(const std::string& address) {
    return nlohmann::json(address).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

bool SystemLinks::allowed(const std::string& address) const {
    for (const char c : address) {
        // Printable ASCII only: no spaces or controls, nothing an opener might read otherwise.
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e)
            return false;
    }
    const std::string scheme = addressScheme(address);
    return scheme == "http" || scheme == "https" || scheme == kStoreScheme;
}

void SystemLinks::reapFinishedOpeners() {
#ifndef __EMSCRIPTEN__
    std::vector<pid_t> running;
    for (const pid_t pid : openers_) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == 0) running.push_back(pid);
    }
    openers_ = std::move(running);
#endif
}

void SystemLinks::open(const std::string& address) {
    if (!allowed(address)) {
        engineLog().warn("not opening " + quotedAddress(address) +
                         ": only http, https and store links are opened");
        return;
    }
    engineLog().note("opening " + quotedAddress(address));
#ifdef __EMSCRIPTEN__
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
#else
    const std::string program = "xdg-open";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(address.c_str()),
                    nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        engineLog().warn("cannot start " + program + " to open " + quotedAddress(address));
        return;
    }
    // The opener hands the address on and exits; it is reaped on a later open rather than
    // waited for in the middle of a frame (any left when the game ends go to the system).
    openers_.push_back(pid);
    reapFinishedOpeners();
#endif
}

}  // namespace rb
