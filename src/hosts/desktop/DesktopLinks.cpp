#include "desktop/DesktopLinks.h"

#include <spawn.h>
#include <sys/wait.h>

#include "base/Log.h"
#include "services/SystemLinks.h"

extern char** environ;

namespace rb {

void DesktopLinks::reapFinishedOpeners() {
    std::vector<pid_t> running;
    for (const pid_t pid : openers_) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == 0) running.push_back(pid);
    }
    openers_ = std::move(running);
}

void DesktopLinks::open(const std::string& address) {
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
}

}  // namespace rb
