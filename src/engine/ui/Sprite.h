// An interface image: its object's rectangle (UiRect.h) filled with a colour, or with a texture
// tinted by that colour. Its fill amount (0 empty to 1 full) draws only part of it, cut along
// the fill direction, as the health bar does; the toolkit keeps the amount within 0 to 1
// whatever the game writes. A sprite stops the touches that land on it unless told otherwise,
// so a lock cover laid over a button keeps the button from being tapped.
#pragma once

#include <algorithm>

#include "scene/Assets.h"
#include "scene/Component.h"
#include "scene/Fields.h"
#include "ui/UiRect.h"

namespace rb {

// A fill amount, kept within 0 to 1 also when a scene or the runner writes it.
struct FillAmount {
    float value = 1.0f;
};

template <>
struct FieldCodec<FillAmount> {
    static std::string kind() { return "float"; }
    static Json encode(const FillAmount& v, const Scene&) { return floatJson(v.value); }
    static FillAmount decode(const Json& j, const FieldContext&) {
        if (!j.is_number()) throw FieldError("expected a number");
        return {std::clamp(j.get<float>(), 0.0f, 1.0f)};
    }
};

inline void digestValue(StateDigest& d, const FillAmount& v, const Scene&) { d.add(v.value); }

enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Sprite : public Component {
public:
    Colour colour;
    TextureRef texture;  // none: a plain colour
    FillDirection fillDirection = FillDirection::LeftToRight;
    bool blocksTouches = true;

    float fillAmount() const { return fillAmount_.value; }
    void setFillAmount(float amount) { fillAmount_.value = std::clamp(amount, 0.0f, 1.0f); }

    static void describe(Describe<Sprite>& d) {
        d.field("fillAmount", &Sprite::fillAmount_)
            .field("colour", &Sprite::colour)
            .field("texture", &Sprite::texture)
            .enumField("fillDirection", &Sprite::fillDirection,
                       {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"})
            .field("blocksTouches", &Sprite::blocksTouches);
    }

private:
    FillAmount fillAmount_;
};

// The part of `full` that a sprite with this fill draws, and the matching part of its texture
// (texture coordinates 0 to 1, v down from the top of the image).
struct FilledPart {
    ScreenRect rect;
    Vec2 uvMin{0.0f};
    Vec2 uvMax{1.0f};
};
FilledPart filledPart(FillDirection direction, float fillAmount, const ScreenRect& full);

}  // namespace rb
