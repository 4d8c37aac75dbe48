#include "platform/Physics.h"

#include "platform/Scene.h"

namespace rb {

void Physics::step(Scene& /*scene*/, float /*seconds*/) {}

}  // namespace rb
