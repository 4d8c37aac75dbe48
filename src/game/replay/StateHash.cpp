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
    const std::map<std::string, int>& stored = engine.settings().values();
    digest.add(std::uint64_t{stored.size()});
    for (const auto& [key, value] : stored) {
        digest.add(key);
        digest.add(value);
    }
    return digest.value();
}

}  // namespace rb
