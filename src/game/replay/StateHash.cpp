/*
 * Reduces game state to digests at two levels of detail. stateHash() folds the scene, clock, flags
 * and settings into one number, which the recorder stores and the player compares. stateParts()
 * gives one object a list of separately digested parts, so a mismatch can be narrowed down to a
 * name.
 */
#include "replay/StateHash.h"

#include <variant>

#include "base/StateDigest.h"
#include "hub/Engine.h"
#include "riverbite/GameFlags.h"

namespace rb {

std::uint64_t stateHash(const Engine& engine) {
    StateDigest digest;
    digest.add(engine.sceneIndex());
    digest.add(engine.timeScale());
    digest.add(engine.time());
    if (engine.hasLoadedScene()) digestScene(engine.scene(), digest);
    for (const GameFlag& flag : gameFlags()) {
        std::visit([&digest](auto* value) { digest.add(*value); }, flag.value);
    }
    // The map is walked in key order, so the order in which settings were written does not matter.
    const std::map<std::string, int>& stored = engine.settings().values();
    digest.add(std::uint64_t{stored.size()});
    for (const auto& [key, value] : stored) {
        digest.add(key);
        digest.add(value);
    }
    return digest.value();
}

std::vector<StatePart> stateParts(const GameObject& object) {
    std::vector<StatePart> parts;
    // Each part starts a fresh digest, so a difference in one leaves the others equal.
    const auto part = [&parts](std::string name, auto&& add) {
        StateDigest digest;
        add(digest);
        parts.push_back(StatePart{std::move(name), digest.value()});
    };
    part("active", [&](StateDigest& d) { d.add(object.activeSelf()); });
    part("tag", [&](StateDigest& d) { d.add(object.tag()); });
    // The parent counts by name only, and an object without one counts as having an empty name.
    part("parent", [&](StateDigest& d) {
        d.add(object.parent() != nullptr ? object.parent()->name() : std::string());
    });
    part("position", [&](StateDigest& d) { d.add(object.localPosition); });
    part("rotation", [&](StateDigest& d) { d.add(object.localRotation); });
    part("scale", [&](StateDigest& d) { d.add(object.localScale); });
    for (const auto& component : object.components()) {
        // Two components of one type give parts with the same names, told apart only by their
        // place in the list.
        part(component->typeName(), [&](StateDigest& d) { d.add(component->enabled()); });
        for (const Field& field : component->type().fields) {
            part(component->typeName() + "." + field.name,
                 [&](StateDigest& d) { field.digest(*component, d); });
        }
    }
    return parts;
}

}  // namespace rb
