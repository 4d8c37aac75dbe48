#include "hud/LevelState.h"

#include "ui/UiRect.h"

namespace rb {

void placeAtPixel(GameObject& object, Vec2 centrePx, Vec2 sizeRef, const UiScreen& screen) {
    UiRect& rect = needComponent<UiRect>(object, "UiRect");
    // Anchored at its centre's place as a fraction of the parent (y up), so that a phone turned
    // before the next frame places it keeps it at the same place on the new screen.
    const ScreenRect parent =
        object.parent() != nullptr ? screenRect(*object.parent(), screen) : safeArea(screen);
    const Vec2 size = glm::max(parent.max - parent.min, Vec2(1.0f));
    const Vec2 anchor((centrePx.x - parent.min.x) / size.x, (parent.max.y - centrePx.y) / size.y);
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.offsetMin = -sizeRef * 0.5f;
    rect.offsetMax = sizeRef * 0.5f;
    // Placed for the screen as it is now, whichever way it is held.
    rect.portrait.reset();
}

}  // namespace rb
