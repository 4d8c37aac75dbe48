// Collision for the scene's colliders: solid and trigger contacts found in each fixed physics
// step and delivered to the components of both objects.
#pragma once

namespace rb {

class Scene;

class Physics {
public:
    // One fixed step of `seconds`: moves bodies, finds contacts, delivers their events.
    void step(Scene& scene, float seconds);
};

}  // namespace rb
