// A small engine for the game's tests: every component type the game's scenes can name and the
// game's content (models, skins, sounds), plus any type a test adds, and otherwise the
// engine-only fixture's real asset folder, settings and recording doubles.
#pragma once

#include <filesystem>
#include <utility>

#include "content/Content.h"
#include "riverbite/GameComponents.h"
#include "support/EngineOnlyFixture.h"

namespace rb::test {

class EngineFixture : public EngineOnlyFixture {
public:
    explicit EngineFixture(std::filesystem::path settingsFile = {})
        : EngineOnlyFixture(std::move(settingsFile), [](ComponentRegistry& registry) {
              content::install();
              registerComponents(registry);
          }) {}
};

}  // namespace rb::test
