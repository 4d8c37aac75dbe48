#include "ui/UiRect.h"

#include <cstdlib>
#include <iterator>
#include <utility>

#include "core/GameObject.h"

namespace rb {
namespace {

float hexChannel(const std::string& text, std::size_t at) {
    const std::string pair = text.substr(at, 2);
    char* end = nullptr;
    const long value = std::strtol(pair.c_str(), &end, 16);
    if (end != pair.c_str() + 2) throw FieldError("\"" + text + "\" is not a colour");
    return static_cast<float>(value) / 255.0f;
}

}  // namespace

Colour FieldCodec<Colour>::decode(const Json& j, const FieldContext&) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
            throw FieldError("expected \"#rrggbb\" or \"#rrggbbaa\"");
        }
        Colour colour{hexChannel(text, 1), hexChannel(text, 3), hexChannel(text, 5), 1.0f};
        if (text.size() == 9) colour.a = hexChannel(text, 7);
        return colour;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) throw FieldError("a colour's channels are numbers");
            channels[i] = std::clamp(j[i].get<float>(), 0.0f, 1.0f);
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }
    throw FieldError("expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
}

Json FieldCodec<std::optional<UiPlacement>>::encode(const std::optional<UiPlacement>& v,
                                                    const Scene& scene) {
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
        if (!j.contains(name)) continue;
        try {
            placement.*member = FieldCodec<Vec2>::decode(j[name], ctx);
        } catch (const FieldError& e) {
            throw FieldError(std::string(name) + ": " + e.what());
        }
    }
    for (const auto& item : j.items()) {
        const bool known = std::any_of(std::begin(fields), std::end(fields),
                                       [&](const auto& f) { return item.key() == f.first; });
        if (!known) throw FieldError("a placement has no field \"" + item.key() + "\"");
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
    const float bottom = parent.max.y - at.anchorMin.y * size.y - at.offsetMin.y * scale;
    const float top = parent.max.y - at.anchorMax.y * size.y - at.offsetMax.y * scale;
    return ScreenRect{Vec2(left, top), Vec2(right, bottom)};
}

ScreenRect screenRect(const GameObject& object, const UiScreen& screen) {
    const ScreenRect parent =
        object.parent() != nullptr ? screenRect(*object.parent(), screen) : safeArea(screen);
    const UiRect* layout = object.getComponent<UiRect>();
    return layout != nullptr ? placeRect(*layout, parent, screen) : parent;
}

}  // namespace rb
