// The game's components check nothing: a missing object, component or reference makes the
// step that needs it fail, and the rest of that handler is skipped for that call. A failing
// lookup throws StepFailed; the engine catches it where it called the component, logs it once
// for that place and carries on with the frame.
#pragma once

#include <stdexcept>
#include <string>

namespace rb {

class StepFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void failStep(const std::string& reason) { throw StepFailed(reason); }

}  // namespace rb
