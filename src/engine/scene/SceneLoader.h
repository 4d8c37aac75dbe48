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
// the whole file with one message naming the file, the place in it and the reason.
//
// Limits keep a damaged or hostile file from exhausting the game; each is far above any
// shipped scene (in brackets) and is reported as an error like any other:
//   objects nest at most kMaxObjectDepth deep, counting template copies (5);
//   one load builds at most kMaxObjectsPerLoad objects, template copies included (366);
//   a template may not place itself, directly or through others;
//   numbers are finite and within kMaxFieldMagnitude (Fields.h), files and JSON nesting are
//   bounded too (JsonFile.h).
#pragma once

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

class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::unique_ptr<Scene> loadSceneFile(World& world, int index, const std::filesystem::path& file);

// Builds a copy of a template's object tree into a live scene and returns its root.
GameObject& buildTemplateCopy(Scene& scene, const nlohmann::json& data, const std::string& source);

}  // namespace rb
