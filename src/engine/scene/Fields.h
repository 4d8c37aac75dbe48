// Named fields and handlers of component types. A scene file sets a component's fields by name,
// tools and the scenario runner read and write them back by the same names, and buttons invoke
// handlers by name. Each field knows how to turn its value into JSON and back; a reference
// field reads and writes the name of the object it refers to.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Assert.h"
#include "base/JsonFile.h"
#include "base/Math.h"
#include "base/StateDigest.h"
#include "scene/Assets.h"
#include "scene/Component.h"
#include "scene/ComponentType.h"
#include "scene/GameObject.h"
#include "scene/References.h"

namespace rb {

using Json = nlohmann::json;

class Scene;

// A value that does not fit its field: the scene loader and the runner report the reason.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field needs to turn names into objects and assets, and objects back into names.
struct FieldContext {
    Scene& scene;
    // Names are looked up under this object first (a template being copied), then the scene.
    GameObject* scope = nullptr;
    GameObject* resolve(std::string_view nameOrPath) const;
};

// Numbers in scene data and runner commands are finite and no larger than this (a level is a
// few hundred metres across), so nothing downstream meets NaN, infinity or a float that
// overflows when it is scaled or turned into a grid cell.
constexpr double kMaxFieldMagnitude = 1e6;
// Entries in one list field.
constexpr std::size_t kMaxListEntries = 4096;

// A JSON number as a float within kMaxFieldMagnitude; throws FieldError otherwise.
float boundedFloat(const Json& j);

// A number as short text for messages ("0.5", "500", "1e+06").
std::string numberText(double value);

// A float as JSON with the digits a float really has (0.18, not 0.18000000715255737).
Json floatJson(float value);

// How each kind of field value travels as JSON.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static std::string kind() { return "bool"; }
    static Json encode(bool v, const Scene&) { return v; }
    static bool decode(const Json& j, const FieldContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false");
        return j.get<bool>();
    }
};

template <>
struct FieldCodec<int> {
    static std::string kind() { return "int"; }
    static Json encode(int v, const Scene&) { return v; }
    static int decode(const Json& j, const FieldContext&);
};

template <>
struct FieldCodec<float> {
    static std::string kind() { return "float"; }
    static Json encode(float v, const Scene&) { return floatJson(v); }
    static float decode(const Json& j, const FieldContext&) { return boundedFloat(j); }
};

template <>
struct FieldCodec<std::string> {
    static std::string kind() { return "string"; }
    static Json encode(const std::string& v, const Scene&) { return v; }
    static std::string decode(const Json& j, const FieldContext&) {
        if (!j.is_string()) throw FieldError("expected a text");
        return j.get<std::string>();
    }
};

template <>
struct FieldCodec<Vec2> {
    static std::string kind() { return "vec2"; }
    static Json encode(const Vec2& v, const Scene&) {
        return Json::array({floatJson(v.x), floatJson(v.y)});
    }
    static Vec2 decode(const Json& j, const FieldContext&);
};

template <>
struct FieldCodec<Vec3> {
    static std::string kind() { return "vec3"; }
    static Json encode(const Vec3& v, const Scene&) {
        return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)});
    }
    static Vec3 decode(const Json& j, const FieldContext&);
};

template <>
struct FieldCodec<Vec4> {
    static std::string kind() { return "vec4"; }
    static Json encode(const Vec4& v, const Scene&) {
        return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z), floatJson(v.w)});
    }
    static Vec4 decode(const Json& j, const FieldContext&) {
        if (!j.is_array() || j.size() != 4) throw FieldError("expected [a, b, c, d]");
        for (const auto& n : j) {
            if (!n.is_number()) throw FieldError("expected [a, b, c, d]");
        }
        return {boundedFloat(j[0]), boundedFloat(j[1]), boundedFloat(j[2]), boundedFloat(j[3])};
    }
};

// Named numbers, such as an animator's parameters.
template <>
struct FieldCodec<std::map<std::string, float>> {
    static std::string kind() { return "floats"; }
    static Json encode(const std::map<std::string, float>& v, const Scene&) { return Json(v); }
    static std::map<std::string, float> decode(const Json& j, const FieldContext&) {
        if (!j.is_object()) throw FieldError("expected {\"name\": number}");
        std::map<std::string, float> out;
        for (const auto& [name, value] : j.items()) {
            try {
                out[name] = boundedFloat(value);
            } catch (const FieldError& e) {
                throw FieldError("parameter " + quotedText(name) + ": " + e.what());
            }
        }
        return out;
    }
};

template <>
struct FieldCodec<ObjectRef> {
    static std::string kind() { return "object"; }
    static Json encode(const ObjectRef& v, const Scene& scene);
    static ObjectRef decode(const Json& j, const FieldContext& ctx);
};

template <class T>
struct FieldCodec<ComponentRef<T>> {
    static std::string kind() { return "component"; }
    static Json encode(const ComponentRef<T>& v, const Scene& scene) {
        return FieldCodec<ObjectRef>::encode(v.objectRef(), scene);
    }
    static ComponentRef<T> decode(const Json& j, const FieldContext& ctx) {
        return ComponentRef<T>(FieldCodec<ObjectRef>::decode(j, ctx));
    }
};

template <>
struct FieldCodec<MaterialRef> {
    static std::string kind() { return "material"; }
    static Json encode(const MaterialRef& v, const Scene&);
    static MaterialRef decode(const Json& j, const FieldContext& ctx);
};

template <>
struct FieldCodec<TextureRef> {
    static std::string kind() { return "texture"; }
    static Json encode(const TextureRef& v, const Scene&);
    static TextureRef decode(const Json& j, const FieldContext& ctx);
};

template <>
struct FieldCodec<ClipRef> {
    static std::string kind() { return "clip"; }
    static Json encode(const ClipRef& v, const Scene&);
    static ClipRef decode(const Json& j, const FieldContext& ctx);
};

template <>
struct FieldCodec<TemplateRef> {
    static std::string kind() { return "template"; }
    static Json encode(const TemplateRef& v, const Scene&);
    static TemplateRef decode(const Json& j, const FieldContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string kind() { return "list of " + FieldCodec<T>::kind(); }
    static Json encode(const std::vector<T>& v, const Scene& scene) {
        Json out = Json::array();
        for (const T& item : v) out.push_back(FieldCodec<T>::encode(item, scene));
        return out;
    }
    static std::vector<T> decode(const Json& j, const FieldContext& ctx) {
        if (!j.is_array()) throw FieldError("expected a list");
        if (j.size() > kMaxListEntries) {
            throw FieldError("more than " + std::to_string(kMaxListEntries) + " entries");
        }
        std::vector<T> out;
        out.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                out.push_back(FieldCodec<T>::decode(j[i], ctx));
            } catch (const FieldError& e) {
                throw FieldError("entry " + std::to_string(i) + ": " + e.what());
            }
        }
        return out;
    }
};

// Scene access for the codecs without including Scene.h here.
const Scene& sceneOf(const Component& component);

// How each kind of field value goes into the state digest: numbers and texts by their exact
// bits, references and assets by the names of what they refer to.
inline void digestValue(StateDigest& d, bool v, const Scene&) { d.add(v); }
inline void digestValue(StateDigest& d, int v, const Scene&) { d.add(v); }
inline void digestValue(StateDigest& d, float v, const Scene&) { d.add(v); }
inline void digestValue(StateDigest& d, const std::string& v, const Scene&) { d.add(v); }
inline void digestValue(StateDigest& d, const Vec2& v, const Scene&) { d.add(v); }
inline void digestValue(StateDigest& d, const Vec3& v, const Scene&) { d.add(v); }
inline void digestValue(StateDigest& d, const Vec4& v, const Scene&) { d.add(v); }
inline void digestValue(StateDigest& d, const std::map<std::string, float>& v, const Scene&) {
    d.add(std::uint64_t{v.size()});
    for (const auto& [name, value] : v) {
        d.add(name);
        d.add(value);
    }
}
// A reference by the name of what it refers to ("" when unset or gone), as it reads.
inline void digestValue(StateDigest& d, const ObjectRef& v, const Scene&) {
    const GameObject* object = v.get();
    d.add(object != nullptr ? std::string_view(object->name()) : std::string_view());
}
template <class T>
void digestValue(StateDigest& d, const ComponentRef<T>& v, const Scene& scene) {
    digestValue(d, v.objectRef(), scene);
}
inline void digestValue(StateDigest& d, const MaterialRef& v, const Scene&) {
    d.add(v ? std::string_view(v.material->name) : std::string_view());
}
inline void digestValue(StateDigest& d, const TextureRef& v, const Scene&) { d.add(v.name); }
inline void digestValue(StateDigest& d, const ClipRef& v, const Scene&) { d.add(v.name); }
inline void digestValue(StateDigest& d, const TemplateRef& v, const Scene&) { d.add(v.name); }
template <class T>
void digestValue(StateDigest& d, const std::vector<T>& v, const Scene& scene) {
    d.add(std::uint64_t{v.size()});
    for (const T& item : v) digestValue(d, item, scene);
}
template <class T>
void digestValue(StateDigest& d, const T& v, const Scene& scene) {
    d.add(FieldCodec<T>::encode(v, scene).dump());
}

// A field or handler of type T applied to a component: the registry hands each type's table
// only its own components, so anything else is a fault in the engine.
template <class T, class C>
T& componentAs(C& component) {
    RB_ASSERT(dynamic_cast<T*>(&component) != nullptr,
              "a field or handler of one component type applied to another");
    return static_cast<T&>(component);
}

// Builds the field and handler tables of component type T:
//     static void describe(Describe<GamePlay>& d) { d.field("TotalEnmyes", &GamePlay::TotalEnmyes);
//     }
template <class T>
class Describe {
public:
    explicit Describe(ComponentType& type) : type_(type) {}

    template <class M>
    Describe& field(const char* name, M T::*member) {
        type_.fields.push_back(
            Field{name, FieldCodec<M>::kind(),
                  [member](const Component& c) {
                      return FieldCodec<M>::encode(componentAs<const T>(c).*member, sceneOf(c));
                  },
                  [member](Component& c, const Json& j, const FieldContext& ctx) {
                      componentAs<T>(c).*member = FieldCodec<M>::decode(j, ctx);
                  },
                  [member](const Component& c, StateDigest& d) {
                      digestValue(d, componentAs<const T>(c).*member, sceneOf(c));
                  }});
        return *this;
    }

    // A number that must lie in [min, max]: a size that sets how much is built from it.
    Describe& field(const char* name, float T::*member, float min, float max) {
        type_.fields.push_back(Field{
            name, FieldCodec<float>::kind(),
            [member](const Component& c) { return floatJson(componentAs<const T>(c).*member); },
            [member, min, max](Component& c, const Json& j, const FieldContext& ctx) {
                const float value = FieldCodec<float>::decode(j, ctx);
                if (value < min || value > max) {
                    throw FieldError("expected a number from " + numberText(min) + " to " +
                                     numberText(max));
                }
                componentAs<T>(c).*member = value;
            },
            [member](const Component& c, StateDigest& d) {
                d.add(componentAs<const T>(c).*member);
            }});
        return *this;
    }

    // A member of a member, shown flat ("verticalSpeed" for vertical.speed).
    template <class S, class M>
    Describe& nestedField(const char* name, S T::*outer, M S::*inner) {
        type_.fields.push_back(Field{
            name, FieldCodec<M>::kind(),
            [outer, inner](const Component& c) {
                return FieldCodec<M>::encode(componentAs<const T>(c).*outer.*inner, sceneOf(c));
            },
            [outer, inner](Component& c, const Json& j, const FieldContext& ctx) {
                componentAs<T>(c).*outer.*inner = FieldCodec<M>::decode(j, ctx);
            },
            [outer, inner](const Component& c, StateDigest& d) {
                digestValue(d, componentAs<const T>(c).*outer.*inner, sceneOf(c));
            }});
        return *this;
    }

    // One entry of a fixed-size array member, shown as a field of its own: a table of kinds
    // names each entry ("HumanRagdoll" for ragdolls[0]).
    template <class M, std::size_t N>
    Describe& element(const char* name, std::array<M, N> T::*member, std::size_t index) {
        if (index >= N) throw std::out_of_range(std::string("no entry for field ") + name);
        type_.fields.push_back(Field{
            name, FieldCodec<M>::kind(),
            [member, index](const Component& c) {
                return FieldCodec<M>::encode((componentAs<const T>(c).*member)[index], sceneOf(c));
            },
            [member, index](Component& c, const Json& j, const FieldContext& ctx) {
                (componentAs<T>(c).*member)[index] = FieldCodec<M>::decode(j, ctx);
            },
            [member, index](const Component& c, StateDigest& d) {
                digestValue(d, (componentAs<const T>(c).*member)[index], sceneOf(c));
            }});
        return *this;
    }

    // A static member (a game flag) shown as a field of every component of the type.
    template <class M>
    Describe& staticField(const char* name, M* member) {
        type_.fields.push_back(Field{
            name, FieldCodec<M>::kind(),
            [member](const Component& c) { return FieldCodec<M>::encode(*member, sceneOf(c)); },
            [member](Component&, const Json& j, const FieldContext& ctx) {
                *member = FieldCodec<M>::decode(j, ctx);
            },
            [member](const Component& c, StateDigest& d) { digestValue(d, *member, sceneOf(c)); }});
        return *this;
    }

    // An enumeration stored as int, written in scenes by its value names or numbers.
    template <class E>
    Describe& enumField(const char* name, E T::*member,
                        const std::vector<std::string>& valueNames) {
        type_.fields.push_back(Field{
            name, "enum",
            [member, valueNames](const Component& c) -> Json {
                const int v = static_cast<int>(componentAs<const T>(c).*member);
                if (v >= 0 && v < static_cast<int>(valueNames.size())) return valueNames[v];
                return v;
            },
            [member, valueNames](Component& c, const Json& j, const FieldContext& ctx) {
                int v = 0;
                if (j.is_string()) {
                    auto it = std::find(valueNames.begin(), valueNames.end(), j.get<std::string>());
                    if (it == valueNames.end()) {
                        throw FieldError("unknown value " + quotedText(j.get<std::string>()));
                    }
                    v = static_cast<int>(it - valueNames.begin());
                } else {
                    v = FieldCodec<int>::decode(j, ctx);
                    if (v < 0 || v >= static_cast<int>(valueNames.size())) {
                        throw FieldError("unknown value " + j.dump());
                    }
                }
                componentAs<T>(c).*member = static_cast<E>(v);
            },
            [member](const Component& c, StateDigest& d) {
                d.add(static_cast<int>(componentAs<const T>(c).*member));
            }});
        return *this;
    }

    Describe& handler(const char* name, void (T::*method)()) {
        type_.handlers.push_back(
            Handler{name, [method](Component& c) { (componentAs<T>(c).*method)(); }});
        return *this;
    }

    // A handler that is no method of the type's own: one button shared by several types.
    Describe& handler(const char* name, std::function<void(T&)> run) {
        type_.handlers.push_back(
            Handler{name, [run = std::move(run)](Component& c) { run(componentAs<T>(c)); }});
        return *this;
    }

private:
    ComponentType& type_;
};

}  // namespace rb
