/*
 * Converts optional placements to and from JSON, and turns an object's layout into a rectangle in
 * screen pixels. Placing starts from the safe area and works down the parent chain, each rectangle
 * being the frame for the anchors and offsets of the next. Nothing is cached here, so every call
 * walks the whole chain again.
 */
#include "ui/UiRect.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/JsonFile.h"
#include "scene/GameObject.h"

namespace rb {

Json FieldCodec<std::optional<UiPlacement>>::encode(const std::optional<UiPlacement>& v,
                                                    const Scene& scene) {
    // An absent placement is written as null, which decode() reads back as an empty optional.
    if (!v) return nullptr;
    return Json{{"anchorMin", FieldCodec<Vec2>::encode(v->anchorMin, scene)},
                {"anchorMax", FieldCodec<Vec2>::encode(v->anchorMax, scene)},
                {"offsetMin", FieldCodec<Vec2>::encode(v->offsetMin, scene)},
                {"offsetMax", FieldCodec<Vec2>::encode(v->offsetMax, scene)}};
}

std::optional<UiPlacement> FieldCodec<std::optional<UiPlacement>>::decode(const Json& j,
                                                                          const FieldContext& ctx) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_object())
        throw FieldError("expected a placement {\"anchorMin\": [x, y], ...} or null");
    UiPlacement placement;
    const std::pair<const char*, Vec2 UiPlacement::*> fields[] = {
        {"anchorMin", &UiPlacement::anchorMin},
        {"anchorMax", &UiPlacement::anchorMax},
        {"offsetMin", &UiPlacement::offsetMin},
        {"offsetMax", &UiPlacement::offsetMax}};
    for (const auto& [name, member] : fields) {
        // A field left out keeps the default that UiPlacement gives it.
        if (!j.contains(name)) continue;
        try {
            placement.*member = FieldCodec<Vec2>::decode(j[name], ctx);
        } catch (const FieldError& e) {
            throw FieldError(std::string(name) + ": " + e.what());
        }
    }
    // An unknown key is an error, so a misspelt field cannot silently leave its default in place.
    for (const auto& item : j.items()) {
        const bool known = std::any_of(std::begin(fields), std::end(fields),
                                       [&](const auto& f) { return item.key() == f.first; });
        if (!known) throw FieldError("a placement has no field " + quotedText(item.key()));
    }
    return placement;
}

ScreenRect safeArea(const UiScreen& screen) {
    const Vec2 min(std::clamp(screen.insets.left, 0.0f, screen.px.x),
                   std::clamp(screen.insets.top, 0.0f, screen.px.y));
    return ScreenRect{min, min + screen.safeSize()};
}

ScreenRect placeRect(const UiRect& rect, const ScreenRect& parent, const UiScreen& screen) {
    const float scale = uiScale(screen);
    const UiPlacement at = rect.placementFor(screen);
    const Vec2 size = parent.size();
    // Authored y up from the parent's bottom edge; screen pixels run y down from the top.
    const float left = parent.min.x + at.anchorMin.x * size.x + at.offsetMin.x * scale;
    const float right = parent.min.x + at.anchorMax.x * size.x + at.offsetMax.x * scale;
    // With the parent's bottom at 500, anchorMin.y 0, offsetMin.y 20 and scale 2, this gives 500 -
    // 0 - 40 = 460.
    const float bottom = parent.max.y - at.anchorMin.y * size.y - at.offsetMin.y * scale;
    const float top = parent.max.y - at.anchorMax.y * size.y - at.offsetMax.y * scale;
    if (rect.mirrored) {
        // Reflects about the parent's middle; the edges swap roles so that min stays on the left.
        // In a parent from 100 to 1100, 120..320 becomes 880..1080.
        const float across = parent.min.x + parent.max.x;
        return ScreenRect{Vec2(across - right, top), Vec2(across - left, bottom)};
    }
    return ScreenRect{Vec2(left, top), Vec2(right, bottom)};
}

ScreenRect screenRect(const GameObject& object, const UiScreen& screen) {
    const ScreenRect parent =
        object.parent() != nullptr ? screenRect(*object.parent(), screen) : safeArea(screen);
    const UiRect* layout = object.getComponent<UiRect>();
    // An object without a UiRect passes its parent's rectangle on unchanged to its own children.
    return layout != nullptr ? placeRect(*layout, parent, screen) : parent;
}

}  // namespace rb
