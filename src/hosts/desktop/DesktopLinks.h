// The desktop's way of opening an outside page: the system's opener program (xdg-open), started
// directly with the address as its one argument, never through a shell. The game hands on only
// the addresses its rule allows (services/SystemLinks.h); one of the game's own pages
// ("privacy.html#consent") is opened from the pages folder installed with the game, by its file
// address, in the system's browser.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "scene/Assets.h"
#include "services/Links.h"

namespace rb {

class DesktopLinks : public LinkService {
public:
    explicit DesktopLinks(std::filesystem::path pagesFolder = Assets::defaultRoot() / "pages")
        : pagesFolder_(std::move(pagesFolder)) {}

    void open(const std::string& page) override;

private:
    std::filesystem::path pagesFolder_;
};

}  // namespace rb
