// Opening an outside page (a store page, a web page). The addresses come from the game's
// configuration, never from player input; the platform decides how to open them.
#pragma once

#include <string>

namespace rb {

class LinkService {
public:
    virtual ~LinkService() = default;
    // Opens the address outside the game; reports nothing back.
    virtual void open(const std::string& address) = 0;
};

}  // namespace rb
