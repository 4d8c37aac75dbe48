// The desktop's way of opening an outside page: the system's opener program (xdg-open), started
// directly with the address as its one argument, never through a shell. The game hands on only
// the addresses its rule allows (services/SystemLinks.h).
#pragma once

#include <string>
#include <vector>

#include "services/Links.h"

namespace rb {

class DesktopLinks : public LinkService {
public:
    void open(const std::string& address) override;

private:
    void reapFinishedOpeners();

    std::vector<int> openers_;  // process ids of openers not yet reaped
};

}  // namespace rb
