#include "desktop/DesktopLinks.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "base/Log.h"
#include "services/SystemLinks.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX leaves it to the program

namespace rb {

void DesktopLinks::open(const std::string& page) {
    std::string address = page;
    if (isShippedPage(page)) {
        address = shippedPageFileAddress(pagesFolder_, page);
        if (address.empty()) {
            engineLog().warn("cannot open " + quotedAddress(page) +
                             ": the game's pages are not in " +
                             quotedAddress(pagesFolder_.string()));
            return;
        }
    }
    const std::string program = "xdg-open";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(address.c_str()),
                    nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        engineLog().warn("cannot start " + program + " to open " + quotedAddress(address));
        return;
    }
    // The opener hands the address on and exits. A thread of its own waits for that, so the
    // frame never does and no finished opener is left behind as a zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace rb
