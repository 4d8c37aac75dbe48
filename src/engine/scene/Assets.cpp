/*
 * Loads the game's data from one root folder. The constructor reads the catalogue at once, filling
 * the texture names and materials that later lookups use. Templates are instead read on first
 * request and kept parsed along with their text size, so later requests don't touch the disk.
 * Template names are checked before they become paths, and error messages show files relative to
 * the root.
 */
#include "scene/Assets.h"

#include <cstdlib>
#include <stdexcept>

#include "base/JsonFile.h"
#include "base/StepFailure.h"

#ifndef RIVERBITE_ASSET_DIR
#define RIVERBITE_ASSET_DIR "assets"
#endif

namespace rb {
namespace {

// A missing value arrives here as null and, like an array of the wrong length, gives the fallback;
// two entries that aren't numbers throw, which the constructor reports with the file's name.
Vec2 readVec2(const nlohmann::json& j, Vec2 fallback) {
    if (!j.is_array() || j.size() != 2) return fallback;
    return {j[0].get<float>(), j[1].get<float>()};
}

}  // namespace

Material* MaterialRef::operator->() const {
    if (material == nullptr) failStep("a material reference is not set");
    return material;
}

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {
    const std::filesystem::path file = root_ / "catalogue.json";
    const nlohmann::json catalogue = readJsonFile(file);
    try {
        const nlohmann::json textures = catalogue.value("textures", nlohmann::json::array());
        for (const auto& name : textures) textures_.insert(name.get<std::string>());
        // Held in a named variable because items() only refers to the object, which must outlive
        // the loop.
        const nlohmann::json materials = catalogue.value("materials", nlohmann::json::object());
        for (const auto& [name, m] : materials.items()) {
            auto material = std::make_unique<Material>();
            material->name = name;
            material->shader = m.value("shader", std::string("lit"));
            material->mainTexture.name = m.value("texture", std::string());
            material->mainTextureOffset = readVec2(m.value("offset", nlohmann::json()), Vec2(0.0f));
            material->mainTextureScale = readVec2(m.value("tiling", nlohmann::json()), Vec2(1.0f));
            if (m.contains("color")) {
                const auto& c = m["color"];
                // Alpha is optional: [0.2, 0.4, 0.6] gives an opaque colour with alpha 1.
                material->color = Vec4(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                                       c.size() > 3 ? c[3].get<float>() : 1.0f);
            }
            materials_.emplace(name, std::move(material));
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// Null for an unknown name. The material stays owned by this object, so callers share it and see
// each other's changes.
Material* Assets::material(const std::string& name) {
    const auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second.get();
}

std::filesystem::path Assets::templateFile(const std::string& name) const {
    return root_ / "templates" / (name + ".json");
}

bool Assets::hasTemplate(const std::string& name) const {
    // Longer than any file name may be, or a path rather than a name.
    if (name.empty() || name.size() > 200 || name.find_first_of("/\\.") != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return false;
    }
    if (templates_.contains(name)) return true;  // read already: no need to look again
    // With an error code, a failed look at the disk answers false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(templateFile(name), error);
}

const nlohmann::json& Assets::templateData(const std::string& name) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        if (!hasTemplate(name)) failStep("no template named \"" + name + "\"");
        const std::filesystem::path file = templateFile(name);
        const std::string text = readDataFile(file, displayName(file));
        Template read{parseJsonText(text, displayName(file)), text.size()};
        // Stored only once parsing has succeeded, so a file that fails to parse is read again on
        // the next request.
        it = templates_.emplace(name, std::move(read)).first;
    }
    return it->second.data;
}

// Bytes of the template's JSON text, or 0 if templateData hasn't read it yet; this never loads it.
std::size_t Assets::templateSize(const std::string& name) const {
    const auto it = templates_.find(name);
    return it == templates_.end() ? 0 : it->second.size;
}

std::string Assets::displayName(const std::filesystem::path& file) const {
    std::error_code rootError;
    std::error_code fileError;
    const std::filesystem::path root =
        std::filesystem::absolute(root_, rootError).lexically_normal();
    const std::filesystem::path whole =
        std::filesystem::absolute(file, fileError).lexically_normal();
    if (!rootError && !fileError) {
        const std::filesystem::path inside = whole.lexically_relative(root);
        // A leading ".." means the file lies outside the root, so only its file name is shown
        // below.
        if (!inside.empty() && *inside.begin() != "..") return inside.generic_string();
    }
    // A name given by a script may be of any length: a message shows its first hundred bytes.
    std::string name = file.filename().string();
    if (name.empty()) return "the file";
    if (name.size() > 100) {
        // Steps back over UTF-8 continuation bytes so no character is split: if one fills bytes 99
        // to 101, the cut moves from 100 to 99.
        std::size_t cut = 100;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name = name.substr(0, cut) + "...";
    }
    return name;
}

std::filesystem::path Assets::defaultRoot() {
    if (const char* dir = std::getenv("RIVERBITE_ASSETS"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && program.has_parent_path()) {
        // A program at /usr/bin/game looks in /usr/share/riverbite/assets, and config.json must be
        // there for the folder to count.
        std::filesystem::path installed =
            program.parent_path().parent_path() / "share" / "riverbite" / "assets";
        if (std::filesystem::is_regular_file(installed / "config.json", ec)) return installed;
    }
    return RIVERBITE_ASSET_DIR;
}

}  // namespace rb
