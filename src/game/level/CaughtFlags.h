// The six caught flags, one per prey kind, each owned by its prey class: a catch of that kind
// happened within the last few seconds.
#pragma once

namespace rb {

// Whether any kind of prey is being eaten right now.
bool anyCaughtFlag();

}  // namespace rb
