// An interface image. Its fill amount (0 empty to 1 full) draws part of it, as the health bar
// does; the toolkit keeps it within 0 to 1 whatever the game writes.
#pragma once

#include <algorithm>

#include "platform/Component.h"
#include "platform/Fields.h"

namespace rb {

class Sprite : public Component {
public:
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

    static void describe(Describe<Sprite>& d) { d.field("fillAmount", &Sprite::fillAmount_); }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace rb
