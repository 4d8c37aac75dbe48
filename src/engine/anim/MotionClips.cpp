/*
 * Estimates each object's flat speed from its positions in successive frames, and picks a clip
 * from it.
 */
#include "anim/MotionClips.h"

#include <algorithm>

#include "scene/GameObject.h"

namespace rb {

void MotionClips::clipFor(const GameObject& object, std::uint64_t frame, float dt,
                          std::string& clip, float& seconds) {
    const auto [entry, isNew] = motion_.try_emplace(&object);
    Motion& m = entry->second;
    const Vec3 now = object.position();
    // After a skipped frame the old position is stale and would read as a burst of speed, so the
    // entry starts afresh. A second call in the same frame changes neither speed nor clip time.
    if (isNew || (m.lastFrame + 1 != frame && m.lastFrame != frame)) {
        m = Motion{now, 0.0f, 0.0f, frame};
    } else if (m.lastFrame != frame && dt > 0.0f) {
        const Vec3 step = now - m.lastPosition;
        const float speed = glm::length(Vec2(step.x, step.z)) / dt;
        m.speed += (speed - m.speed) * std::min(1.0f, dt * 8.0f);  // steadied over a few frames
        m.clipSeconds += dt;
    }
    m.lastPosition = now;
    m.lastFrame = frame;
    seconds = m.clipSeconds;
    clip = m.speed > 3.0f ? "Run" : m.speed > 0.15f ? "Walk" : "StandIdle";
}

}  // namespace rb
