#include "scene/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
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

// What a part of a file would build, template copies included.
struct Cost {
    std::int64_t objects = 0;
    std::int64_t components = 0;
    std::int64_t templateBytes = 0;  // template text copied
};

// Where an object stands in the world, composed down the tree as the build goes: the same
// composition the colliders use, and cheaper than asking each object for its matrices.
struct WorldFrame {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    WorldFrame inner(const GameObject& object) const {
        return {position + rotation * (scale * object.localPosition),
                rotation * object.localRotation, scale * object.localScale};
    }
};

bool finiteWithin(const Vec3& v, float limit) {
    // NaN fails every comparison.
    return std::abs(v.x) <= limit && std::abs(v.y) <= limit && std::abs(v.z) <= limit;
}

// Builds objects in a first pass and sets fields in a second, so references can name objects
// that come later in the file. Before either, a plan walks what the file would build and refuses
// it at the first limit it passes, so that nothing is built of a file that asks for too much.
class Builder {
public:
    Builder(Scene& scene, std::string source) : scene_(scene), source_(std::move(source)) {}

    // A scene's top-level objects.
    void buildScene(const Json& objects) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            plan(objects[i], PlanPlace{PlanPlace::Kind::Top, nullptr, i}, 1);
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            object(objects[i], nullptr, "objects[" + std::to_string(i) + "]", WorldFrame{});
        }
        setFields();
    }

    // A template's object, as a copy in a live scene.
    GameObject& buildCopy(const Json& root) {
        plan(root, PlanPlace{PlanPlace::Kind::Root}, 1);
        GameObject& built = buildScoped(root, nullptr, "object", WorldFrame{});
        setFields();
        return built;
    }

    // The first object built, so that a copy that fails half way can be taken down again.
    GameObject* firstCreated() const { return firstCreated_; }

    // Runs a step of the load; whatever else it throws leaves as a SceneError at the place
    // placeOf() spells out, never in a library's own words. Steps nest, so the innermost place
    // is the one named; the place is spelt out only for the message.
    template <class PlaceOf, class Step>
    decltype(auto) atPlace(PlaceOf&& placeOf, Step&& step) const {
        try {
            return step();
        } catch (const SceneError&) {
            throw;
        } catch (const FieldError& e) {
            fail(placeOf(), e.what());
        } catch (const std::bad_alloc&) {
            fail(placeOf(), "needs more memory than the game can have");
        } catch (const std::exception&) {
            fail(placeOf(), "a value the game cannot use");
        }
    }

    [[noreturn]] void fail(const std::string& place, const std::string& reason) const {
        throw SceneError(source_ + ": " + place + ": " + reason);
    }

private:
    // ---- The plan: limits on what a file builds, checked before anything is built.

    // Where the plan is: a chain of steps on the stack, spelt out only for a message, so that
    // walking a file that passes costs no text.
    struct PlanPlace {
        enum class Kind { Top, Root, Child, Copy, Named };
        Kind kind = Kind::Top;
        const PlanPlace* outer = nullptr;
        std::size_t index = 0;                // Top, Child: the index in the list
        const std::string* copied = nullptr;  // Copy: the template's name
        const Json* object = nullptr;         // Named: the object, whose name it adds
        std::string text() const {
            switch (kind) {
                case Kind::Top:
                    return "objects[" + std::to_string(index) + "]";
                case Kind::Root:
                    return "object";
                case Kind::Child:
                    return outer->text() + ".children[" + std::to_string(index) + "]";
                case Kind::Copy:
                    return outer->text() + " (" + *copied + ")";
                case Kind::Named:
                    break;
            }
            return objectPlace(*object, outer->text());
        }
    };

    // Walks one object and what it holds; returns how many levels of objects it makes.
    int plan(const Json& data, const PlanPlace& place, int depth) {
        if (!data.is_object()) return 0;  // the build says why
        if (depth > kMaxObjectDepth) {
            fail(place.text(),
                 "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        }
        if (data.contains("template")) return planTemplate(data, place, depth);
        const PlanPlace here{PlanPlace::Kind::Named, &place, 0, nullptr, &data};
        add(place, Cost{1, 0, 0});
        const auto components = data.find("components");
        if (components != data.end() && components->is_array()) {
            if (components->size() > kMaxComponentsPerObject) {
                fail(here.text() + ".components",
                     "more than " + std::to_string(kMaxComponentsPerObject) + " components");
            }
            add(here, Cost{0, static_cast<std::int64_t>(components->size()), 0});
        }
        int below = 0;
        const auto children = data.find("children");
        if (children != data.end() && children->is_array()) {
            for (std::size_t i = 0; i < children->size(); ++i) {
                const PlanPlace child{PlanPlace::Kind::Child, &here, i};
                below = std::max(below, plan((*children)[i], child, depth + 1));
            }
        }
        return below + 1;
    }

    // A template's cost is walked once, at its first copy; every later copy adds it at once,
    // so a file of a hundred thousand copies costs no more to refuse than its own text.
    int planTemplate(const Json& data, const PlanPlace& place, int depth) {
        if (!data["template"].is_string()) return 0;
        const std::string& name = data["template"].get_ref<const std::string&>();
        Assets& assets = scene_.world().assets();
        if (!assets.hasTemplate(name)) return 0;
        const PlanPlace inside{PlanPlace::Kind::Copy, &place, 0, &name};
        if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
            std::string cycle;
            for (auto it = std::find(chain_.begin(), chain_.end(), name); it != chain_.end();
                 ++it) {
                cycle += *it + " -> ";
            }
            fail(place.text(), "template cycle: " + cycle + name);
        }
        if (const auto known = planned_.find(name); known != planned_.end()) {
            const Planned& walked = known->second;
            if (depth + walked.height - 1 > kMaxObjectDepth) {
                fail(inside.text(),
                     "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            }
            add(inside, walked.cost);
            return walked.height;
        }
        const Json& templ = templateData(name, place.text());
        if (!templ.is_object() || !templ.contains("object")) return 0;
        const Cost before = total_;
        add(inside, Cost{0, 0, static_cast<std::int64_t>(assets.templateSize(name))});
        chain_.push_back(name);
        const int height = plan(templ["object"], inside, depth);
        chain_.pop_back();
        planned_[name] =
            Planned{Cost{total_.objects - before.objects, total_.components - before.components,
                         total_.templateBytes - before.templateBytes},
                    height};
        return height;
    }

    // Adds a part's cost to the file's and refuses the file once it passes a limit. The totals
    // stop growing at the first limit passed, so they never overflow.
    void add(const PlanPlace& place, const Cost& cost) {
        total_.objects += cost.objects;
        total_.components += cost.components;
        total_.templateBytes += cost.templateBytes;
        if (total_.objects > kMaxObjectsPerLoad) {
            fail(place.text(), "more than " + std::to_string(kMaxObjectsPerLoad) + " objects");
        }
        if (total_.components > kMaxComponentsPerLoad) {
            fail(place.text(),
                 "more than " + std::to_string(kMaxComponentsPerLoad) + " components");
        }
        if (total_.templateBytes > static_cast<std::int64_t>(kMaxTemplateBytesPerLoad)) {
            fail(place.text(), "copies more than " +
                                   std::to_string(kMaxTemplateBytesPerLoad >> 20) +
                                   " MB of templates");
        }
    }

    // ---- The build.

    GameObject& object(const Json& data, GameObject* parent, const std::string& place,
                       const WorldFrame& outer) {
        return atPlace([&] { return place; },
                       [&]() -> GameObject& { return buildObject(data, parent, place, outer); });
    }

    GameObject& buildObject(const Json& data, GameObject* parent, const std::string& place,
                            const WorldFrame& outer) {
        if (!data.is_object()) fail(place, "expected an object");
        if (data.contains("template")) return templateInstance(data, parent, place, outer);
        static const std::set<std::string> keys = {"name",     "tag",   "active",     "position",
                                                   "rotation", "scale", "components", "children"};
        for (const auto& [key, value] : data.items()) {
            if (!keys.contains(key)) fail(place, "unknown key " + quotedText(key));
        }
        if (!data.contains("name") || !data["name"].is_string()) {
            fail(place, "an object needs a \"name\" text");
        }
        const std::string name = data["name"].get<std::string>();
        const std::string here = objectPlace(data, place);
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
        const WorldFrame frame = outer.inner(object);
        checkWorldPlace(frame, here);
        if (data.contains("components")) {
            const Json& components = data["components"];
            if (!components.is_array()) fail(here + ".components", "expected a list");
            for (std::size_t i = 0; i < components.size(); ++i) {
                component(object, components[i], here + ".components[" + std::to_string(i) + "]");
            }
        }
        if (data.contains("children")) {
            const Json& children = data["children"];
            if (!children.is_array()) fail(here + ".children", "expected a list");
            for (std::size_t i = 0; i < children.size(); ++i) {
                this->object(children[i], &object, here + ".children[" + std::to_string(i) + "]",
                             frame);
            }
        }
        // Switched off last, so that children are built under an inactive parent correctly.
        if (data.contains("active")) {
            if (!data["active"].is_boolean()) fail(here + ".active", "expected true or false");
            object.setActive(data["active"].get<bool>());
        }
        return object;
    }

    // Each value is bounded, but they compound down the tree: eight scales of 1e6 overflow a
    // float. Whatever stands on an object (a collider's size, a distance squared) stays finite
    // while its world position and scale keep within kMaxWorldMagnitude.
    void checkWorldPlace(const WorldFrame& frame, const std::string& here) const {
        if (!finiteWithin(frame.scale, kMaxWorldMagnitude)) {
            fail(here + ".scale", "its scale in the world, its parents' included, is beyond 1e12");
        }
        if (!finiteWithin(frame.position, kMaxWorldMagnitude)) {
            fail(here + ".position",
                 "its position in the world, its parents' included, is beyond 1e12");
        }
    }

    void setFields() {
        for (const PendingFields& pending : pending_) {
            const FieldContext context{scene_, pending.scope};
            const ComponentType& type = pending.component->type();
            for (auto entry = pending.data->begin(); entry != pending.data->end(); ++entry) {
                const std::string& key = entry.key();
                if (key == "type" || key == "enabled") continue;
                const Field* field = type.field(key);
                if (field == nullptr) {
                    fail(pending.place, type.name + " has no field " + quotedText(key));
                }
                const Json& value = entry.value();
                atPlace([&] { return pending.place + "." + key; },
                        [&] { field->write(*pending.component, value, context); });
            }
        }
    }

    void component(GameObject& object, const Json& data, const std::string& place) {
        if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
            fail(place, "a component needs a \"type\" text");
        }
        const std::string typeName = data["type"].get<std::string>();
        const ComponentType* type = scene_.world().registry().find(typeName);
        if (type == nullptr) fail(place, "unknown component type " + quotedText(typeName));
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
                                 const WorldFrame& outer) {
        static const std::set<std::string> keys = {"template", "name",     "tag",   "active",
                                                   "position", "rotation", "scale", "fields"};
        for (const auto& [key, value] : data.items()) {
            if (!keys.contains(key)) fail(place, "unknown key " + quotedText(key));
        }
        const std::string name = text(data["template"], place + ".template");
        if (!scene_.world().assets().hasTemplate(name)) {
            fail(place, "no template named " + quotedText(name));
        }
        const Json& templ = templateData(name, place);
        if (!templ.is_object() || !templ.contains("object") || !templ["object"].is_object()) {
            fail(place, "template " + quotedText(name) + " has no \"object\" {...}");
        }
        Json root = templ["object"];
        for (const char* key : {"name", "tag", "active", "position", "rotation", "scale"}) {
            if (data.contains(key)) root[key] = data[key];
        }
        if (data.contains("fields")) overrideFields(root, data["fields"], name, place);
        instances_.push_back(std::make_unique<Json>(std::move(root)));
        GameObject* const outerScope = scope_;
        GameObject& object =
            buildScoped(*instances_.back(), parent, place + " (" + name + ")", outer);
        scope_ = outerScope;
        return object;
    }

    // "fields": {"Type": {"field": value}} sets fields of the template root's components anew.
    void overrideFields(Json& root, const Json& fields, const std::string& name,
                        const std::string& place) const {
        const std::string here = place + ".fields";
        if (!fields.is_object()) fail(here, "expected {\"Type\": {\"field\": value}}");
        for (const auto& [typeName, values] : fields.items()) {
            if (!values.is_object()) {
                fail(here + "." + quotedText(typeName), "expected {\"field\": value}");
            }
            bool found = false;
            if (root.contains("components") && root["components"].is_array()) {
                for (Json& component : root["components"]) {
                    if (!component.is_object() || !component.contains("type") ||
                        component["type"] != typeName) {
                        continue;
                    }
                    for (const auto& [field, value] : values.items()) component[field] = value;
                    found = true;
                }
            }
            if (!found) {
                fail(here, "the root of template " + quotedText(name) + " has no " +
                               quotedText(typeName));
            }
        }
    }

    // Nesting and cycles were checked by the plan, so this recursion is bounded.
    GameObject& buildScoped(const Json& data, GameObject* parent, const std::string& place,
                            const WorldFrame& outer) {
        // Create the root alone, then make it the scope before building its components.
        scopeNext_ = true;
        return object(data, parent, place, outer);
    }

    // ---- Helpers.

    // `place "name"`, the place of an object once its name is known.
    static std::string objectPlace(const Json& data, const std::string& place) {
        if (!data.contains("name") || !data["name"].is_string()) return place;
        return place + " " + quotedText(data["name"].get<std::string>());
    }

    const Json& templateData(const std::string& name, const std::string& place) const {
        try {
            return scene_.world().assets().templateData(name);
        } catch (const std::runtime_error& e) {
            fail(place, e.what());
        }
    }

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
    // The plan: what the file builds so far, each template's own cost and levels once walked,
    // and the templates being walked, outermost first.
    struct Planned {
        Cost cost;
        int height = 0;
    };
    Cost total_;
    std::map<std::string, Planned> planned_;
    std::vector<std::string> chain_;
    std::vector<std::unique_ptr<Json>> instances_;  // expanded template data, alive until setFields
};

}  // namespace

std::unique_ptr<Scene> loadSceneFile(World& world, int index, const std::filesystem::path& file) {
    const std::string source = world.assets().displayName(file);
    Json data;
    try {
        data = readJsonFile(file, source);
    } catch (const std::bad_alloc&) {
        throw SceneError(source + ": needs more memory than the game can have");
    } catch (const std::runtime_error& e) {
        throw SceneError(e.what());
    }
    auto scene = std::make_unique<Scene>(world, index, file.string());
    Builder builder(*scene, source);
    builder.atPlace(
        [] { return std::string("top level"); },
        [&] {
            if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) {
                builder.fail("top level", "expected {\"objects\": [...]}");
            }
            for (const auto& [key, value] : data.items()) {
                if (key != "objects" && key != "about" && key != "settings") {
                    builder.fail("top level", "unknown key " + quotedText(key));
                }
            }
            if (data.contains("settings")) {
                const Json& settings = data["settings"];
                if (!settings.is_object())
                    builder.fail("settings", "expected {\"name\": \"value\"}");
                for (const auto& [name, value] : settings.items()) {
                    if (!value.is_string()) {
                        builder.fail("settings." + quotedText(name), "expected a text");
                    }
                    scene->setSetting(name, value.get<std::string>());
                }
            }
            builder.buildScene(data["objects"]);
        });
    return scene;
}

GameObject& buildTemplateCopy(Scene& scene, const Json& data, const std::string& source) {
    Builder builder(scene, source);
    try {
        return builder.atPlace([] { return std::string("top level"); },
                               [&]() -> GameObject& {
                                   if (!data.is_object() || !data.contains("object")) {
                                       builder.fail("top level", "expected {\"object\": {...}}");
                                   }
                                   return builder.buildCopy(data["object"]);
                               });
    } catch (const SceneError&) {
        if (builder.firstCreated() != nullptr) scene.destroy(*builder.firstCreated());
        throw;
    }
}

}  // namespace rb
