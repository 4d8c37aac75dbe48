// RB_ASSERT(condition, why): an invariant of the code itself, one that no scene, settings file
// or script can break (a field of one component type applied to another, an index the code
// has already checked). A broken one is a fault in the program: in the checking builds (the
// sanitizer, fuzz and debug presets, RIVERBITE_ASSERTIONS) it names the place and stops the
// program at once; in the builds players run it costs nothing.
//
// Bad input from outside is never asserted: it gets a clear error and nothing is lost.
#pragma once

namespace rb {

[[noreturn]] void assertionFailed(const char* condition, const char* why, const char* file,
                                  int line);

}  // namespace rb

#if defined(RIVERBITE_ASSERTIONS) && RIVERBITE_ASSERTIONS
#define RB_ASSERT(condition, why)       \
    ((condition) ? static_cast<void>(0) \
                 : ::rb::assertionFailed(#condition, why, __FILE__, __LINE__))
#else
// The condition is not evaluated, but what it names still counts as used.
#define RB_ASSERT(condition, why) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
