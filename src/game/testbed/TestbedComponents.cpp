/*
 * Hands the registry each test-scene component as a pair, the class as template argument and a
 * text name, in one call that keeps no state of its own.
 */
#include "testbed/TestbedComponents.h"

#include "scene/ComponentRegistry.h"
#include "testbed/CharacterMovement.h"
#include "testbed/FixedTiling.h"
#include "testbed/MouseLook.h"
#include "testbed/RootMotionScript.h"
#include "testbed/RotateCamera.h"
#include "testbed/RotateCube.h"
#include "testbed/camera.h"
#include "testbed/charactercontroller.h"
#include "testbed/charactercontroller_sidescroller.h"

namespace rb {

// Each string repeats its class's spelling, lower case included. The compiler does not tie the two
// together, so renaming a class leaves its text unchanged.
void registerTestbedComponents(ComponentRegistry& registry) {
    registry.add<camera>("camera");
    registry.add<RootMotionScript>("RootMotionScript");
    registry.add<FixedTiling>("FixedTiling");
    registry.add<RotateCube>("RotateCube");
    registry.add<RotateCamera>("RotateCamera");
    registry.add<MouseLook>("MouseLook");
    registry.add<CharacterMovement>("CharacterMovement");
    registry.add<charactercontroller>("charactercontroller");
    registry.add<charactercontroller_sidescroller>("charactercontroller_sidescroller");
}

}  // namespace rb
