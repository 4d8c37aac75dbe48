/*
 * Maps flag names to the addresses of static members and looks entries up by name. The table holds
 * pointers, not copies, so reading through an entry gives the live value and writing through it
 * changes the flag the game itself uses.
 */
#include "level/GameFlags.h"

#include "crocodile/CrocoDetect.h"
#include "frontend/MainMenu.h"
#include "level/GamePlay.h"
#include "prey/BoatWomenBlackClothes.h"
#include "prey/BoatmanAI.h"
#include "prey/BoatwomenPinkClothes.h"
#include "prey/HumanAI.h"
#include "prey/Sheep.h"
#include "prey/zebra.h"

namespace rb {

const std::vector<GameFlag>& gameFlags() {
    // Built on the first call and kept until the program ends, so pointers handed out by
    // findGameFlag stay valid.
    static const std::vector<GameFlag> flags = {
        {"palyerhealth", "GamePlay", &GamePlay::palyerhealth},
        {"IsNitrosOn", "GamePlay", &GamePlay::IsNitrosOn},
        {"CrySound", "GamePlay", &GamePlay::CrySound},
        {"selectcrocodiletexture", "MainMenu", &MainMenu::selectcrocodiletexture},
        {"CaughtEnemy", "HumanAI", &HumanAI::CaughtEnemy},
        {"CaughtSheep", "Sheep", &Sheep::CaughtSheep},
        {"CaughtZebra", "zebra", &zebra::CaughtZebra},
        {"CaughtBoatWomenRed", "BoatmanAI", &BoatmanAI::CaughtBoatWomenRed},
        {"CaughtBoatWomenBlack", "BoatWomenBlackClothes",
         &BoatWomenBlackClothes::CaughtBoatWomenBlack},
        {"CaughtBoatWomenPink", "BoatwomenPinkClothes", &BoatwomenPinkClothes::CaughtBoatWomenPink},
        {"Enterwater", "CrocoDetect", &CrocoDetect::Enterwater},
    };
    return flags;
}

const GameFlag* findGameFlag(const std::string& name) {
    // Compares the text, case included; an unknown name gives null, which the caller has to check.
    for (const GameFlag& flag : gameFlags()) {
        if (name == flag.name) return &flag;
    }
    return nullptr;
}

}  // namespace rb
