// The desktop names keys as SDL does; a misspelt name in the shared key table would leave that
// key dead in the window and nowhere else.
#include <SDL.h>
#include <gtest/gtest.h>

#include "input/HostInput.h"

namespace rb {
namespace {

TEST(DesktopKeys, EveryKeyTheGameReadsIsNamedAsSdlNamesIt) {
    const struct {
        SDL_Keycode key;
        const char* game;
    } cases[] = {
        {SDLK_UP, "Up"},         {SDLK_DOWN, "Down"},
        {SDLK_LEFT, "Left"},     {SDLK_RIGHT, "Right"},
        {SDLK_w, "W"},           {SDLK_a, "A"},
        {SDLK_s, "S"},           {SDLK_d, "D"},
        {SDLK_SPACE, "Space"},   {SDLK_LSHIFT, "LeftShift"},
        {SDLK_ESCAPE, "Escape"},
    };
    for (const auto& c : cases) {
        const char* game = gameKeyFromDesktop(SDL_GetKeyName(c.key));
        ASSERT_NE(game, nullptr) << SDL_GetKeyName(c.key);
        EXPECT_STREQ(game, c.game);
    }
    EXPECT_EQ(gameKeyFromDesktop(SDL_GetKeyName(SDLK_RSHIFT)), nullptr);
}

}  // namespace
}  // namespace rb
