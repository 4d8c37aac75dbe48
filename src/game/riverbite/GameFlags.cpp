#include "riverbite/GameFlags.h"

#include "crocodile/CrocoDetect.h"
#include "frontend/MainMenu.h"
#include "level/GamePlay.h"
#include "rules/PreyKinds.h"

namespace rb {

const std::vector<GameFlag>& gameFlags() {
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

}  // namespace rb
