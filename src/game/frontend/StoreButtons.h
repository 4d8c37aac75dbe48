// The store-page buttons that the menu and a level's panels both carry: the game's own page,
// under the handler name each gives it ("Rate" in the menu, "RateButton" in a level), and the
// five promoted games, "Icon1" to "Icon4" and "promoicon". Each opens the store's details page
// of the application id in its link setting.
#pragma once

#include <array>

#include "frontend/OutboundLinks.h"
#include "scene/Fields.h"

namespace rb {

struct StoreButton {
    const char* handler;
    const char* appIdSetting;
};

inline constexpr const char* kOwnAppIdSetting = "ownAppId";

inline constexpr std::array<StoreButton, 5> kPromotedGameButtons = {{
    {"Icon1", "promotedAppId1"},
    {"Icon2", "promotedAppId2"},
    {"Icon3", "promotedAppId3"},
    {"Icon4", "promotedAppId4"},
    {"promoicon", "promotedAppId5"},
}};

// Gives component type T the store buttons, its own page's under `ownPageHandler`.
template <class T>
void describeStoreButtons(Describe<T>& d, const char* ownPageHandler) {
    d.handler(ownPageHandler, [](T& c) { openStoreDetails(c.engine(), kOwnAppIdSetting); });
    for (const StoreButton& button : kPromotedGameButtons) {
        d.handler(button.handler,
                  [setting = button.appIdSetting](T& c) { openStoreDetails(c.engine(), setting); });
    }
}

}  // namespace rb
