/*
 * Keeps one table of pointers to the game's global flags, and reads and writes their values
 * through it. gameFlagValues() copies the values out in table order and setGameFlagValues() puts
 * them back by position, so a run's recorded values fit only while that order stays the same.
 */
#include "riverbite/GameFlags.h"

#include "crocodile/CrocoDetect.h"
#include "frontend/MainMenu.h"
#include "level/GamePlay.h"
#include "rules/PreyKinds.h"

namespace rb {

const std::vector<GameFlag>& gameFlags() {
    // Built once, at the first call, and never changed after, so the pointers findGameFlag()
    // returns stay valid.
    static const std::vector<GameFlag> flags = [] {
        std::vector<GameFlag> list = {
            {"palyerhealth", "GamePlay", &GamePlay::palyerhealth},
            {"IsNitrosOn", "GamePlay", &GamePlay::IsNitrosOn},
            {"CrySound", "GamePlay", &GamePlay::CrySound},
            {"selectcrocodiletexture", "MainMenu", &MainMenu::selectcrocodiletexture},
        };
        for (const PreyKind& kind : kPreyKinds) {
            list.push_back({kind.caughtFlag, kind.typeName, &caughtFlag(kind)});
        }
        list.push_back({"Enterwater", "CrocoDetect", &CrocoDetect::Enterwater});
        return list;
    }();
    return flags;
}

const GameFlag* findGameFlag(const std::string& name) {
    for (const GameFlag& flag : gameFlags()) {
        if (name == flag.name) return &flag;
    }
    return nullptr;
}

std::vector<GameFlagValue> gameFlagValues() {
    std::vector<GameFlagValue> values;
    for (const GameFlag& flag : gameFlags())
        std::visit([&values](auto* value) { values.emplace_back(*value); }, flag.value);
    return values;
}

void setGameFlagValues(const std::vector<GameFlagValue>& values) {
    const std::vector<GameFlag>& flags = gameFlags();
    // Stops at the shorter list; flags beyond the given values keep what they hold.
    for (std::size_t i = 0; i < flags.size() && i < values.size(); ++i) {
        std::visit(
            [&](auto* target) {
                using T = std::remove_pointer_t<decltype(target)>;
                // A value of another type than its flag is skipped, leaving that flag as it was.
                if (const T* value = std::get_if<T>(&values[i])) *target = *value;
            },
            flags[i].value);
    }
}

}  // namespace rb
