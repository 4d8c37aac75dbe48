// The clip a posed model plays when nothing animates it: a walk, a run or a stand, by how fast
// its object has moved over the last few frames.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "base/Math.h"

namespace rb {

class GameObject;

class MotionClips {
public:
    // The clip for `object` in frame `frame`, `dt` seconds after the one before, and how long
    // it has played. An object not seen in the frame before starts standing.
    void clipFor(const GameObject& object, std::uint64_t frame, float dt, std::string& clip,
                 float& seconds);

    // Forgets every object (a new scene).
    void clear() { motion_.clear(); }

private:
    struct Motion {
        Vec3 lastPosition{0.0f};
        float speed = 0.0f;
        float clipSeconds = 0.0f;
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<const GameObject*, Motion> motion_;
};

}  // namespace rb
