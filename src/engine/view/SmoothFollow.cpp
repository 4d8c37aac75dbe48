#include "view/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"

namespace rb {
namespace {

// Eases an angle in degrees towards another the short way round.
float easeAngle(float current, float wanted, float t) {
    float delta = std::fmod(wanted - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return current + delta * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void SmoothFollow::lateUpdate() {
    const GameObject* followed = target.get();
    if (followed == nullptr) return;
    GameObject& self = gameObject();
    const float dt = engine().deltaTime();
    const Vec3 targetPosition = followed->position();

    const float wantedYaw = followed->eulerAngles().y;
    const float wantedHeight = targetPosition.y + height;
    const float yaw = easeAngle(self.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float currentHeight = self.position().y + (wantedHeight - self.position().y) *
                                                        std::clamp(heightDamping * dt, 0.0f, 1.0f);

    Vec3 position = targetPosition - (quatFromEuler(Vec3(0.0f, yaw, 0.0f)) * kForward) * distance;
    position.y = currentHeight;
    self.setPosition(position);
    self.lookAt(targetPosition + Vec3(0.0f, lookHeight, 0.0f));
}

}  // namespace rb
