#include "base/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace rb {

void assertionFailed(const char* condition, const char* why, const char* file, int line) {
    // Straight to standard error, not through the log: the program is about to stop, and the
    // log itself may be what broke.
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, why, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace rb
