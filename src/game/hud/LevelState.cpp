#include "hud/LevelState.h"

#include "ui/UiRect.h"

namespace rb {

void placeAtPixel(GameObject& object, Vec2 centrePx, Vec2 sizeRef, Vec2 screenPx) {
    UiRect& rect = needComponent<UiRect>(object, "UiRect");
    const float scale = uiScale(screenPx);
    // Offsets count from the parent's lower left corner, up.
    const ScreenRect parent = object.parent() != nullptr ? screenRect(*object.parent(), screenPx)
                                                         : ScreenRect{Vec2(0.0f), screenPx};
    const Vec2 centreRef((centrePx.x - parent.min.x) / scale, (parent.max.y - centrePx.y) / scale);
    rect.anchorMin = Vec2(0.0f);
    rect.anchorMax = Vec2(0.0f);
    rect.offsetMin = centreRef - sizeRef * 0.5f;
    rect.offsetMax = centreRef + sizeRef * 0.5f;
}

}  // namespace rb
