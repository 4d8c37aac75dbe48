#include "scene/SceneLoader.h"

#include <algorithm>
#include <set>
#include <vector>

#include "base/JsonFile.h"
#include "scene/Fields.h"
#include "scene/Scene.h"
#include "scene/World.h"

namespace rb {
namespace {

struct PendingFields {
    Component* component;
    const Json* data;
    std::string place;
    GameObject* scope;  // the template copy the component belongs to, if any
};

// Builds objects in a first pass and sets fields in a second, so references can name objects
// that come later in the file.
class Builder {
public:
    Builder(Scene& scene, std::string source) : scene_(scene), source_(std::move(source)) {}

    // Recursion here is bounded by kMaxObjectDepth, whatever the file holds. `children`, when
    // given, are built in place of data's own: a template copy's come straight from the template.
    GameObject& object(const Json& data, GameObject* parent, const std::string& place,
                       int depth = 1, const Json* children = nullptr) {
        if (!data.is_object()) fail(place, "expected an object");
        if (depth > kMaxObjectDepth) {
            fail(place, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        }
        if (data.contains("template")) return templateInstance(data, parent, place, depth);
        static const std::set<std::string> keys = {"name",     "tag",   "active",     "position",
                                                   "rotation", "scale", "components", "children"};
        for (const auto& [key, value] : data.items()) {
            if (keys.count(key) == 0) fail(place, "unknown key \"" + key + "\"");
        }
        if (!data.contains("name") || !data["name"].is_string()) {
            fail(place, "an object needs a \"name\" text");
        }
        const std::string name = data["name"].get<std::string>();
        const std::string here = place + " \"" + name + "\"";
        if (++built_ > kMaxObjectsPerLoad) {
            fail(place, "more than " + std::to_string(kMaxObjectsPerLoad) + " objects");
        }
        GameObject& object = scene_.createObject(name, parent);
        if (firstCreated_ == nullptr) firstCreated_ = &object;
        if (scopeNext_) {
            scope_ = &object;
            scopeNext_ = false;
        }
        if (data.contains("tag")) object.setTag(text(data["tag"], here + ".tag"));
        object.localPosition = vec3(data, "position", Vec3(0.0f), here);
        object.setLocalEulerAngles(vec3(data, "rotation", Vec3(0.0f), here));
        object.localScale = vec3(data, "scale", Vec3(1.0f), here);
        if (data.contains("components")) {
            const Json& components = data["components"];
            if (!components.is_array()) fail(here + ".components", "expected a list");
            for (std::size_t i = 0; i < components.size(); ++i) {
                component(object, components[i], here + ".components[" + std::to_string(i) + "]");
            }
        }
        if (children == nullptr && data.contains("children")) children = &data["children"];
        if (children != nullptr) {
            if (!children->is_array()) fail(here + ".children", "expected a list");
            for (std::size_t i = 0; i < children->size(); ++i) {
                this->object((*children)[i], &object, here + ".children[" + std::to_string(i) + "]",
                             depth + 1);
            }
        }
        // Switched off last, so that children are built under an inactive parent correctly.
        if (data.contains("active")) {
            if (!data["active"].is_boolean()) fail(here + ".active", "expected true or false");
            object.setActive(data["active"].get<bool>());
        }
        return object;
    }

    void setFields() {
        for (const PendingFields& pending : pending_) {
            const FieldContext context{scene_, pending.scope};
            const ComponentType& type = pending.component->type();
            for (const auto& [key, value] : pending.data->items()) {
                if (key == "type" || key == "enabled") continue;
                const Field* field = type.field(key);
                if (field == nullptr) {
                    fail(pending.place, type.name + " has no field \"" + key + "\"");
                }
                try {
                    field->write(*pending.component, value, context);
                } catch (const FieldError& e) {
                    fail(pending.place + "." + key, e.what());
                }
            }
        }
    }

    // The first object built, so that a copy that fails half way can be taken down again.
    GameObject* firstCreated() const { return firstCreated_; }

    [[noreturn]] void fail(const std::string& place, const std::string& reason) const {
        throw SceneError(source_ + ": " + place + ": " + reason);
    }

private:
    void component(GameObject& object, const Json& data, const std::string& place) {
        if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
            fail(place, "a component needs a \"type\" text");
        }
        const std::string typeName = data["type"].get<std::string>();
        const ComponentType* type = scene_.world().registry().find(typeName);
        if (type == nullptr) fail(place, "unknown component type \"" + typeName + "\"");
        Component& added = scene_.addComponent(object, type->create(), *type);
        if (data.contains("enabled")) {
            if (!data["enabled"].is_boolean()) fail(place + ".enabled", "expected true or false");
            added.setEnabled(data["enabled"].get<bool>());
        }
        pending_.push_back(PendingFields{&added, &data, place + " " + typeName, scope_});
    }

    // {"template": "LevelHud", "name": ..., "position": ..., "rotation": ..., "active": ...,
    //  "fields": {"ComponentType": {"field": value}}}: a copy of a template placed in the scene,
    // with its root renamed or moved and fields of the root's components set anew.
    GameObject& templateInstance(const Json& data, GameObject* parent, const std::string& place,
                                 int depth) {
        static const std::set<std::string> keys = {"template", "name",     "tag",   "active",
                                                   "position", "rotation", "scale", "fields"};
        for (const auto& [key, value] : data.items()) {
            if (keys.count(key) == 0) fail(place, "unknown key \"" + key + "\"");
        }
        const std::string name = text(data["template"], place + ".template");
        Assets& assets = scene_.world().assets();
        if (!assets.hasTemplate(name)) fail(place, "no template named \"" + name + "\"");
        if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
            std::string cycle;
            for (auto it = std::find(chain_.begin(), chain_.end(), name); it != chain_.end();
                 ++it) {
                cycle += *it + " -> ";
            }
            fail(place, "template cycle: " + cycle + name);
        }
        const Json* templ = nullptr;
        try {
            templ = &assets.templateData(name);
        } catch (const std::exception& e) {
            fail(place, e.what());
        }
        if (!templ->is_object() || !templ->contains("object")) {
            fail(place, "template \"" + name + "\" has no \"object\"");
        }
        // The copy's root is the template's with the instance's settings over it. Its children
        // are read from the template itself, which the assets keep for the whole run, rather
        // than from a copy of them: a level's interface is most of what its scene builds.
        const Json& original = (*templ)["object"];
        const bool childrenApart =
            original.is_object() && !original.contains("template") && original.contains("children");
        Json root = childrenApart ? Json::object() : original;
        if (childrenApart) {
            for (const auto& [key, value] : original.items()) {
                if (key != "children") root[key] = value;
            }
        }
        for (const char* key : {"name", "tag", "active", "position", "rotation", "scale"}) {
            if (data.contains(key)) root[key] = data[key];
        }
        if (data.contains("fields")) {
            const Json& fields = data["fields"];
            if (!fields.is_object()) fail(place + ".fields", "expected {\"Type\": {...}}");
            for (const auto& [typeName, values] : fields.items()) {
                bool found = false;
                for (Json& component : root["components"]) {
                    if (component.value("type", std::string()) != typeName) continue;
                    for (const auto& [field, value] : values.items()) component[field] = value;
                    found = true;
                }
                if (!found) fail(place + ".fields", "the template's root has no " + typeName);
            }
        }
        instances_.push_back(std::make_unique<Json>(std::move(root)));
        GameObject* const outerScope = scope_;
        chain_.push_back(name);
        GameObject& object = buildScoped(*instances_.back(), parent, place + " (" + name + ")",
                                         depth, childrenApart ? &original["children"] : nullptr);
        chain_.pop_back();
        scope_ = outerScope;
        return object;
    }

public:
    GameObject& buildScoped(const Json& data, GameObject* parent, const std::string& place,
                            int depth = 1, const Json* children = nullptr) {
        // Create the root alone, then make it the scope before building its components.
        scopeNext_ = true;
        return object(data, parent, place, depth, children);
    }

private:
    std::string text(const Json& value, const std::string& place) const {
        if (!value.is_string()) fail(place, "expected a text");
        return value.get<std::string>();
    }

    Vec3 vec3(const Json& data, const char* key, Vec3 fallback, const std::string& place) const {
        if (!data.contains(key)) return fallback;
        const Json& value = data[key];
        if (!value.is_array() || value.size() != 3 || !value[0].is_number() ||
            !value[1].is_number() || !value[2].is_number()) {
            fail(place + "." + key, "expected [x, y, z]");
        }
        try {
            return {boundedFloat(value[0]), boundedFloat(value[1]), boundedFloat(value[2])};
        } catch (const FieldError& e) {
            fail(place + "." + key, e.what());
        }
    }

    Scene& scene_;
    std::string source_;
    std::vector<PendingFields> pending_;
    GameObject* firstCreated_ = nullptr;
    GameObject* scope_ = nullptr;
    bool scopeNext_ = false;
    int built_ = 0;                   // objects built so far, template copies included
    std::vector<std::string> chain_;  // the templates being copied, outermost first
    std::vector<std::unique_ptr<Json>> instances_;  // expanded template data, alive until setFields
};

}  // namespace

std::unique_ptr<Scene> loadSceneFile(World& world, int index, const std::filesystem::path& file) {
    const std::string source = file.string();
    Json data;
    try {
        data = readJsonFile(file);
    } catch (const std::runtime_error& e) {
        throw SceneError(e.what());
    }
    auto scene = std::make_unique<Scene>(world, index, source);
    Builder builder(*scene, source);
    if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) {
        builder.fail("top level", "expected {\"objects\": [...]}");
    }
    for (const auto& [key, value] : data.items()) {
        if (key != "objects" && key != "about" && key != "settings") {
            builder.fail("top level", "unknown key \"" + key + "\"");
        }
    }
    if (data.contains("settings")) {
        const Json& settings = data["settings"];
        if (!settings.is_object()) builder.fail("settings", "expected {\"name\": \"value\"}");
        for (const auto& [name, value] : settings.items()) {
            if (!value.is_string()) builder.fail("settings." + name, "expected a text");
            scene->setSetting(name, value.get<std::string>());
        }
    }
    const Json& objects = data["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        builder.object(objects[i], nullptr, "objects[" + std::to_string(i) + "]");
    }
    builder.setFields();
    return scene;
}

GameObject& buildTemplateCopy(Scene& scene, const Json& data, const std::string& source) {
    Builder builder(scene, source);
    if (!data.is_object() || !data.contains("object")) {
        builder.fail("top level", "expected {\"object\": {...}}");
    }
    try {
        GameObject& root = builder.buildScoped(data["object"], nullptr, "object");
        builder.setFields();
        return root;
    } catch (const SceneError&) {
        if (builder.firstCreated() != nullptr) scene.destroy(*builder.firstCreated());
        throw;
    }
}

}  // namespace rb
