// The real interface laid out on real screens: every element of the menu and of the level
// interface stays on the screen of a phone held either way and of desktop windows, and every
// lock cover lies over the button that its won level opens.
#include <gtest/gtest.h>

#include <string>

#include "riverbite/Game.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/UiRect.h"

namespace rb {
namespace {

// The widest shape here is 2400 x 1080 (about 2.22 to 1) and the narrowest is the same phone
// upright (0.45 to 1), so a layout that fits one orientation only cannot pass.
const Vec2 kScreens[] = {{1280, 720}, {720, 1280},  {2400, 1080}, {1080, 2400},
                         {1024, 768}, {1920, 1080}, {800, 600}};

// Every object with a layout of its own lies within the screen and is not turned inside out.
void expectOnScreen(const Scene& scene, const std::string& sceneName) {
    for (const Vec2 screen : kScreens) {
        for (const GameObject* object : scene.objects()) {
            // Objects with no UiRect have no rectangle of their own, so they are passed over
            // before screenRect is asked about them.
            if (object->getComponent<UiRect>() == nullptr) continue;
            const ScreenRect rect = screenRect(*object, screen);
            const std::string what = sceneName + " " + object->name() + " on " +
                                     std::to_string(int(screen.x)) + "x" +
                                     std::to_string(int(screen.y));
            // The four edge checks below cannot see a flipped rectangle: with min.x at 700 and
            // max.x at 500 it would still lie within a 1280-wide screen. The size checks catch
            // that.
            EXPECT_GE(rect.width(), 0.0f) << what;
            EXPECT_GE(rect.height(), 0.0f) << what;
            // Half a pixel of slack absorbs float rounding in the layout: on a 1280-wide screen a
            // right edge at 1280.4 passes and one at 1281 fails.
            EXPECT_GE(rect.min.x, -0.5f) << what;
            EXPECT_GE(rect.min.y, -0.5f) << what;
            EXPECT_LE(rect.max.x, screen.x + 0.5f) << what;
            EXPECT_LE(rect.max.y, screen.y + 0.5f) << what;
        }
    }
}

// Edges that coincide count as inside, and there is no slack, so a cover of exactly its button's
// size and place passes.
bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// The buttons whose first handler is `method`.
std::vector<const GameObject*> buttonsFor(const Scene& scene, const std::string& method) {
    std::vector<const GameObject*> found;
    for (const GameObject* object : scene.objects()) {
        const Button* button = object->getComponent<Button>();
        // The list is tested for emptiness before its first entry is read. A button that has
        // `method` only as a second or later handler is not found.
        if (button != nullptr && !button->onClick.empty() && button->onClick[0].method == method) {
            found.push_back(object);
        }
    }
    return found;
}

class RealInterface : public ::testing::Test {
protected:
    RealInterface() : game(GameSetup{.dataDirectory = {}}) {}
    Game game;
};

TEST_F(RealInterface, EveryMenuElementStaysOnScreen) {
    // No frame is run after the load, so what is measured is the layout as the scene starts out.
    game.engine().loadSceneNow(0);
    expectOnScreen(game.engine().scene(), "menu");
}

TEST_F(RealInterface, EveryLevelElementStaysOnScreen) {
    game.engine().loadSceneNow(1);
    expectOnScreen(game.engine().scene(), "level 1");
}

TEST_F(RealInterface, EachLevelCoverLiesOverTheButtonItsWonLevelOpens) {
    game.engine().loadSceneNow(0);
    const Scene& scene = game.engine().scene();
    const Vec2 screen(1280, 720);
    const char* modes[] = {"Brown", "Blue", "Black", "Green", "Red"};
    const Component* menu = scene.resolve("MenuController")->componentNamed("MainMenu");
    ASSERT_NE(menu, nullptr);
    // The list is read from the live component through its type's field table, so the test follows
    // the scene's data and keeps no cover names of its own.
    const Json levels = menu->type().field("levels")->read(*menu);
    // Five modes of 12 levels. The assertion stops the test here, because the loops below index up
    // to 12 x 4 + 11 = 59.
    ASSERT_EQ(levels.size(), 60u);
    for (int mode = 0; mode < 5; ++mode) {
        const GameObject* panel =
            scene.resolve(std::string(modes[mode]) + "LevelSelectionPanelPanel");
        ASSERT_NE(panel, nullptr);
        for (int level = 1; level <= 12; ++level) {
            // Entry 12 x mode + level - 1 of `levels` is hidden by winning that level.
            const std::string coverName = levels[12 * mode + level - 1].get<std::string>();
            const GameObject* cover = scene.resolve(coverName);
            ASSERT_NE(cover, nullptr) << coverName;
            EXPECT_EQ(cover->parent(), panel) << coverName << " lies on its mode's panel";
            // Every mode's buttons use the same handler names, whatever the colour: winning level
            // 4 uncovers the button for BrownLevel5 on each panel, and level 12 leads to
            // Level13Button.
            const std::string opened =
                level < 12 ? "BrownLevel" + std::to_string(level + 1) : "Level13Button";
            int covered = 0;
            for (const GameObject* button : buttonsFor(scene, opened)) {
                // Since handler names are shared, buttonsFor also returns the other modes'
                // buttons; the parent test keeps those of this panel.
                if (button->parent() == panel &&
                    inside(screenRect(*button, screen), screenRect(*cover, screen))) {
                    ++covered;
                }
            }
            // Exactly one is required: 0 means the cover has slipped off its button.
            EXPECT_EQ(covered, 1) << coverName << " covers the button of " << opened;
        }
        // Level 1 of a mode is never covered.
        for (const GameObject* button : buttonsFor(scene, "BrownLevel1")) {
            if (button->parent() != panel) continue;
            for (const GameObject* other : panel->children()) {
                if (other->getComponent<Button>() == nullptr && other->getComponent<UiRect>() &&
                    other->name().find("Cover") != std::string::npos) {
                    EXPECT_FALSE(inside(screenRect(*button, screen), screenRect(*other, screen)))
                        << other->name() << " covers level 1";
                }
            }
        }
    }
}

TEST_F(RealInterface, EachModeCoverLiesOverTheNextModesButtonAndHoldsItsLockedVariant) {
    game.engine().loadSceneNow(0);
    const Scene& scene = game.engine().scene();
    const Vec2 screen(1280, 720);
    const Component* menu = scene.resolve("MenuController")->componentNamed("MainMenu");
    const Json covers = menu->type().field("levels13")->read(*menu);
    ASSERT_EQ(covers.size(), 5u);
    // Entry `mode` is the mode that follows it: cover 0 belongs to Blue, cover 3 to Red. The fifth
    // entry of `levels13` has no next mode, so the loop stops at 4.
    const char* next[] = {"Blue", "Black", "Green", "Red"};
    for (int mode = 0; mode < 4; ++mode) {
        const GameObject* cover = scene.resolve(covers[mode].get<std::string>());
        ASSERT_NE(cover, nullptr);
        const std::string modeButton = std::string(next[mode]) + "ModeButton";
        const auto real = buttonsFor(scene, modeButton);
        // Checked before real[0] is used, and it also shows that the handler belongs to a single
        // button.
        ASSERT_EQ(real.size(), 1u) << modeButton;
        EXPECT_TRUE(inside(screenRect(*real[0], screen), screenRect(*cover, screen))) << modeButton;
        const auto locked = buttonsFor(scene, modeButton + "LOCK");
        ASSERT_EQ(locked.size(), 1u);
        EXPECT_EQ(locked[0]->parent(), cover) << "the locked variant goes with its cover";
    }
    EXPECT_TRUE(buttonsFor(scene, "BrownModeButtonLOCK").empty()) << "brown is always open";
}

}  // namespace
}  // namespace rb
