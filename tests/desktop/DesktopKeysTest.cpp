// The desktop names keys as SDL does; a misspelt name in the shared key table would leave that
// key dead in the window and nowhere else.
#include <SDL.h>
#include <gtest/gtest.h>

#include "input/HostInput.h"

namespace rb {
namespace {

// Each row passes through SDL's own naming, so the lookup gets the string SDL really produces:
// SDLK_RETURN gives "Return" and SDLK_KP_ENTER gives "Keypad Enter", and both must come back as
// "Enter".
TEST(DesktopKeys, EveryKeyTheGameReadsIsNamedAsSdlNamesIt) {
    const struct {
        SDL_Keycode key;
        const char* game;
    } cases[] = {
        {SDLK_UP, "Up"},
        {SDLK_DOWN, "Down"},
        {SDLK_LEFT, "Left"},
        {SDLK_RIGHT, "Right"},
        {SDLK_w, "W"},
        {SDLK_a, "A"},
        {SDLK_s, "S"},
        {SDLK_d, "D"},
        {SDLK_SPACE, "Space"},
        {SDLK_LSHIFT, "LeftShift"},
        {SDLK_RSHIFT, "RightShift"},
        {SDLK_ESCAPE, "Escape"},
        {SDLK_RETURN, "Enter"},
        {SDLK_KP_ENTER, "Enter"},
        {SDLK_p, "P"},
    };
    for (const auto& c : cases) {
        const char* game = gameKeyFromDesktop(SDL_GetKeyName(c.key));
        // A null ends the whole test, leaving later rows unchecked; a wrong name fails only its
        // own row.
        ASSERT_NE(game, nullptr) << SDL_GetKeyName(c.key);
        EXPECT_STREQ(game, c.game);
    }
    // A key with a valid SDL name but no use in the game must give null, not a default.
    EXPECT_EQ(gameKeyFromDesktop(SDL_GetKeyName(SDLK_q)), nullptr);
}

// SDL's button strings are short and lower case: SDL_CONTROLLER_BUTTON_DPAD_UP gives "dpup", which
// must come back as "Up".
TEST(DesktopKeys, EveryGamepadButtonTheGameReadsIsNamedAsSdlNamesIt) {
    const struct {
        SDL_GameControllerButton button;
        const char* game;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "South"},        {SDL_CONTROLLER_BUTTON_B, "East"},
        {SDL_CONTROLLER_BUTTON_X, "West"},         {SDL_CONTROLLER_BUTTON_Y, "North"},
        {SDL_CONTROLLER_BUTTON_BACK, "Back"},      {SDL_CONTROLLER_BUTTON_START, "Start"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
    };
    for (const auto& c : cases) {
        const char* game = gamePadButtonFromDesktop(SDL_GameControllerGetStringForButton(c.button));
        ASSERT_NE(game, nullptr) << SDL_GameControllerGetStringForButton(c.button);
        EXPECT_STREQ(game, c.game);
    }
    // SDL does name this button, as "guide", so the null has to come from the lookup itself.
    EXPECT_EQ(
        gamePadButtonFromDesktop(SDL_GameControllerGetStringForButton(SDL_CONTROLLER_BUTTON_GUIDE)),
        nullptr);
}

}  // namespace
}  // namespace rb
