// The game's asset catalogue: materials (shared, named, changed in place by the game, as the
// crocodile's skin is), texture and clip names, and object templates that scenes copy. The
// catalogue file assets/catalogue.json lists them; templates live in assets/templates/.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "base/Math.h"

namespace rb {

struct TextureRef {
    std::string name;
    bool operator==(const TextureRef& other) const { return name == other.name; }
};

struct ClipRef {
    std::string name;
};

struct TemplateRef {
    std::string name;
};

struct Material {
    std::string name;
    std::string shader = "lit";
    TextureRef mainTexture;
    Vec2 mainTextureOffset{0.0f};
    Vec2 mainTextureScale{1.0f};
    Vec4 color{1.0f};
};

// A material as a scene refers to it: the shared asset.
struct MaterialRef {
    Material* material = nullptr;
    Material* operator->() const;
    Material& operator*() const { return *operator->(); }
    explicit operator bool() const { return material != nullptr; }
};

class Assets {
public:
    // Reads the catalogue under `root`; throws std::runtime_error naming the file and reason.
    explicit Assets(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    Material* material(const std::string& name);
    bool hasTexture(const std::string& name) const { return textures_.contains(name); }
    // Whether templates/NAME.json is there; a name that could not be a file's is not.
    bool hasTemplate(const std::string& name) const;
    std::filesystem::path templateFile(const std::string& name) const;
    // Parsed template data, read once and kept; throws std::runtime_error naming the file.
    const nlohmann::json& templateData(const std::string& name);
    // The length of the template's text, once templateData has read it.
    std::size_t templateSize(const std::string& name) const;

    // How messages name a file: its path inside the asset folder ("templates/HumanPrey.json"),
    // or for a file elsewhere its name alone, so that no message tells where the machine keeps
    // things.
    std::string displayName(const std::filesystem::path& file) const;

    // The asset folder: RIVERBITE_ASSETS; else, for an installed game, share/riverbite/assets
    // beside the program's bin folder (found from the program's own path, whatever the working
    // folder); else the folder the build was configured with.
    static std::filesystem::path defaultRoot();

private:
    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<Material>> materials_;
    std::set<std::string> textures_;
    struct Template {
        nlohmann::json data;
        std::size_t size = 0;
    };
    std::map<std::string, Template> templates_;
};

}  // namespace rb
