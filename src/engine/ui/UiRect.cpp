#include "ui/UiRect.h"

#include "core/GameObject.h"

namespace rb {

ScreenRect placeRect(const UiRect& rect, const ScreenRect& parent, Vec2 screenPx) {
    const float scale = uiScale(screenPx);
    const Vec2 size = parent.size();
    // Authored y up from the parent's bottom edge; screen pixels run y down from the top.
    const float left = parent.min.x + rect.anchorMin.x * size.x + rect.offsetMin.x * scale;
    const float right = parent.min.x + rect.anchorMax.x * size.x + rect.offsetMax.x * scale;
    const float bottom = parent.max.y - rect.anchorMin.y * size.y - rect.offsetMin.y * scale;
    const float top = parent.max.y - rect.anchorMax.y * size.y - rect.offsetMax.y * scale;
    return ScreenRect{Vec2(left, top), Vec2(right, bottom)};
}

ScreenRect screenRect(const GameObject& object, Vec2 screenPx) {
    const ScreenRect parent = object.parent() != nullptr ? screenRect(*object.parent(), screenPx)
                                                         : ScreenRect{Vec2(0.0f), screenPx};
    const UiRect* layout = object.getComponent<UiRect>();
    return layout != nullptr ? placeRect(*layout, parent, screenPx) : parent;
}

}  // namespace rb
