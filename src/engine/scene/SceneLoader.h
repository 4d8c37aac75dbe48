// Scene and template files. A scene file lists objects; each object has a name and may have a
// tag, an active flag, a position, rotation (Euler angles in degrees) and scale, components and
// children. A component entry names its registered type and sets fields by name:
//
//   {"objects": [{"name": "Crocodile", "tag": "Player", "position": [0, 0, 5],
//                 "components": [{"type": "Crocodile", "Walk": "Walk", "JoyStick": "Joystick"}],
//                 "children": []}]}
//
// A template file holds one object the same way: {"object": {...}}. Any error (bad JSON, an
// unknown type, field or key, a value of the wrong type, a name that matches no object) rejects
// the whole file with one SceneError naming the file (by its path in the asset folder, or for a
// file elsewhere by its name alone), the place in it (the object's path, the component, the
// field) and the reason in the game's own words; nothing else ever leaves the loader.
//
// Limits keep a damaged or hostile file from exhausting the game; each is far above any
// shipped scene (in brackets) and is reported as an error like any other. What a file would
// build is counted before anything is built, template copies included:
//   objects nest at most kMaxObjectDepth deep (5);
//   one load builds at most kMaxObjectsPerLoad objects (366) and kMaxComponentsPerLoad
//   components (826), at most kMaxComponentsPerObject on one object (5), and copies at most
//   kMaxTemplateBytesPerLoad of template text (53 KB);
//   a template may not place itself, directly or through others;
//   an object's world position and scale, its parents' included, stay within
//   kMaxWorldMagnitude (a few hundred);
//   numbers are finite and within kMaxFieldMagnitude (Fields.h), files and JSON nesting are
//   bounded too (JsonFile.h).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace rb {

class GameObject;
class Scene;
class World;

constexpr int kMaxObjectDepth = 32;
constexpr int kMaxObjectsPerLoad = 20000;
constexpr int kMaxComponentsPerLoad = 100000;
constexpr std::size_t kMaxComponentsPerObject = 64;
constexpr std::size_t kMaxTemplateBytesPerLoad = 16u << 20;
constexpr float kMaxWorldMagnitude = 1e12f;

class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::unique_ptr<Scene> loadSceneFile(World& world, int index, const std::filesystem::path& file);

// Builds a copy of a template's object tree into a live scene and returns its root.
GameObject& buildTemplateCopy(Scene& scene, const nlohmann::json& data, const std::string& source);

}  // namespace rb
