#include "hud/HintBanner.h"

#include "hub/Engine.h"
#include "rules/LevelCatalogue.h"
#include "ui/UiRect.h"

namespace rb {

void HintBanner::start() {
    const int scene = engine().sceneIndex();
    const bool boats = scene >= boatsFromLevel && scene <= kLastLevel;
    BoatLine->setActive(boats);
    // The banner hangs from its top edge; the second line makes it reach further down.
    if (boats) {
        UiRect& rect = needComponent<UiRect>(gameObject(), "UiRect");
        rect.offsetMin.y -= lineHeight;
        if (rect.portrait) rect.portrait->offsetMin.y -= lineHeight;
    }
}

}  // namespace rb
