/*
 * Draws a new place for the object, then shuts its own gate until a timed sequence opens it again.
 */
#include "prey/randomelychangeposition.h"

#include "hub/Engine.h"

namespace rb {
namespace {

constexpr float kMinX = 14.8f;
constexpr float kMaxX = 90.9f;
constexpr float kMinZ = 50.0f;
constexpr float kMaxZ = 190.9f;
constexpr float kHeight = 2.0f;
constexpr double kRestSeconds = 4.0;

}  // namespace

void randomelychangeposition::reset() {
    if (!IsRandomelyDrawPoints) return;
    Random& random = engine().random();
    // The order of the draws counts: z before x would give other points from the same seed.
    const float x = random.range(kMinX, kMaxX);
    const float z = random.range(kMinZ, kMaxZ);
    gameObject().setPosition(Vec3(x, kHeight, z));
    IsRandomelyDrawPoints = false;
    startSequence("waitforrendompointgenerate", kRestSeconds,
                  [this] { IsRandomelyDrawPoints = true; });
}

}  // namespace rb
