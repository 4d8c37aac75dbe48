// An asset folder for loading hostile scenes: the shipped catalogue, scenes and templates,
// plus the templates beside this file, which place themselves directly or through another.
// The scene loader's tests and its fuzz target both load scenes against it.
#pragma once

#include <filesystem>

#include "scene/Assets.h"

namespace rb::test {

inline std::filesystem::path fuzzFolder() { return std::filesystem::path(__FILE__).parent_path(); }

// Fills `folder` (made if missing) and returns it.
inline std::filesystem::path makeHostileAssetRoot(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::path shipped = Assets::defaultRoot();
    fs::create_directories(folder / "scenes");
    fs::create_directories(folder / "templates");
    const auto copy = [](const fs::path& from, const fs::path& to) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    };
    copy(shipped / "catalogue.json", folder / "catalogue.json");
    const auto copyFiles = [&](const fs::path& from, const fs::path& to) {
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            if (entry.is_regular_file()) copy(entry.path(), to / entry.path().filename());
        }
    };
    copyFiles(shipped / "scenes", folder / "scenes");
    copyFiles(shipped / "templates", folder / "templates");
    copyFiles(fuzzFolder() / "templates", folder / "templates");
    return folder;
}

}  // namespace rb::test
