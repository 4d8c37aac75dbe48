/*
 * Cuts a sprite's rectangle and its texture coordinates by the same share, so a partial fill crops
 * the image instead of squeezing it.
 */
#include "ui/Sprite.h"

namespace rb {

FilledPart filledPart(FillDirection direction, float fillAmount, const ScreenRect& full) {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    FilledPart part{full, Vec2(0.0f), Vec2(1.0f)};
    switch (direction) {
        case FillDirection::LeftToRight:
            part.rect.max.x = full.min.x + full.width() * amount;
            part.uvMax.x = amount;
            break;
        case FillDirection::RightToLeft:
            // A quarter fill of x from 100 to 300 starts at 250, with the texture from 0.75.
            part.rect.min.x = full.max.x - full.width() * amount;
            part.uvMin.x = 1.0f - amount;
            break;
        case FillDirection::BottomToTop:
            // Screen y grows downwards, so the bottom edge stays put.
            part.rect.min.y = full.max.y - full.height() * amount;
            part.uvMin.y = 1.0f - amount;
            break;
        case FillDirection::TopToBottom:
            part.rect.max.y = full.min.y + full.height() * amount;
            part.uvMax.y = amount;
            break;
    }
    return part;
}

}  // namespace rb
