// The browser's way of opening an outside page: a new tab, with no way back to the game's page.
// The game hands on only the addresses its rule allows (services/SystemLinks.h).
#pragma once

#include <string>

#include "services/Links.h"

namespace rb {

class WebLinks : public LinkService {
public:
    void open(const std::string& address) override;
};

}  // namespace rb
