/*
 * Converts component field values between JSON and their C++ types, checking them on the way in.
 * Decoders throw FieldError for a value of the wrong shape or range and, for objects, materials,
 * textures and templates, for an unknown name. Reference and asset encoders write null for an
 * unset value, which their decoders read back as unset.
 */
#include "scene/Fields.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/JsonFile.h"
#include "scene/Scene.h"
#include "scene/World.h"

namespace rb {
namespace {}  // namespace

float boundedFloat(const Json& j) {
    if (!j.is_number()) throw FieldError("expected a number");
    const double value = j.get<double>();
    // NaN fails both comparisons.
    if (!(value >= -kMaxFieldMagnitude && value <= kMaxFieldMagnitude)) {
        throw FieldError("expected a number from -1e6 to 1e6");
    }
    // The range check was made on the double, so this narrowing cannot overflow.
    return static_cast<float>(value);
}

// Searches the scope object and its descendants by plain name, then leaves the rest, paths
// included, to the scene.
GameObject* FieldContext::resolve(std::string_view nameOrPath) const {
    if (scope != nullptr) {
        // Inside a template copy, names refer to the copy's own objects first.
        std::vector<GameObject*> stack{scope};
        // The stack takes the last child first, so among equal names a later sibling's subtree
        // wins: with children A and B each holding a "Head", B's is returned.
        while (!stack.empty()) {
            GameObject* next = stack.back();
            stack.pop_back();
            if (next->name() == nameOrPath) return next;
            for (GameObject* child : next->children()) stack.push_back(child);
        }
    }
    return scene.resolve(nameOrPath);
}

std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

Json floatJson(float value) {
    // JSON has no NaN or infinity, so these are written as null.
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    // Widening 0.1f gives 0.10000000149; seven digits print it as "0.1", which parses back to the
    // double 0.1.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    const double rounded = std::strtod(text, nullptr);
    return rounded == 0.0 ? 0.0 : rounded;  // no "-0.0"
}

const Scene& sceneOf(const Component& component) { return component.scene(); }

int FieldCodec<int>::decode(const Json& j, const FieldContext&) {
    // Unsigned values come first because is_number_integer also accepts them, and a huge one read
    // as long long would wrap: 18446744073709551615 would become -1 and pass the range check.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > INT32_MAX) throw FieldError("integer out of range");
        return static_cast<int>(j.get<std::uint64_t>());
    }
    if (j.is_number_integer()) {
        const auto value = j.get<long long>();
        if (value < INT32_MIN || value > INT32_MAX) throw FieldError("integer out of range");
        return static_cast<int>(value);
    }
    if (j.is_number_float()) {
        const double value = j.get<double>();
        // Whole floats count as integers, so 3.0 gives 3 while 3.5 falls through to the error. The
        // bound also turns away infinity, which equals its own floor, before the cast.
        if (std::floor(value) == value && std::abs(value) <= INT32_MAX) {
            return static_cast<int>(value);
        }
    }
    throw FieldError("expected an integer");
}

Vec2 FieldCodec<Vec2>::decode(const Json& j, const FieldContext&) {
    if (!j.is_array() || j.size() != 2) throw FieldError("expected [x, y]");
    return {boundedFloat(j[0]), boundedFloat(j[1])};
}

Vec3 FieldCodec<Vec3>::decode(const Json& j, const FieldContext&) {
    if (!j.is_array() || j.size() != 3) throw FieldError("expected [x, y, z]");
    return {boundedFloat(j[0]), boundedFloat(j[1]), boundedFloat(j[2])};
}

Json FieldCodec<ObjectRef>::encode(const ObjectRef& v, const Scene& scene) {
    const GameObject* object = v.get();
    // A reference that no longer yields an object is written like an unset one.
    if (object == nullptr) return nullptr;
    return scene.referenceName(*object);
}

ObjectRef FieldCodec<ObjectRef>::decode(const Json& j, const FieldContext& ctx) {
    if (j.is_null()) return {};
    if (!j.is_string()) throw FieldError("expected an object name");
    // The name is resolved at once, so the object must already exist when this field is written.
    GameObject* object = ctx.resolve(j.get<std::string>());
    if (object == nullptr) throw FieldError("no object named " + quotedText(j.get<std::string>()));
    return ObjectRef(object);
}

Json FieldCodec<MaterialRef>::encode(const MaterialRef& v, const Scene&) {
    if (!v) return nullptr;
    return v.material->name;
}

MaterialRef FieldCodec<MaterialRef>::decode(const Json& j, const FieldContext& ctx) {
    if (j.is_null()) return {};
    if (!j.is_string()) throw FieldError("expected a material name");
    Material* material = ctx.scene.world().assets().material(j.get<std::string>());
    if (material == nullptr)
        throw FieldError("no material named " + quotedText(j.get<std::string>()));
    // The reference points at the material owned by Assets, so it must not outlive the catalogue,
    // and a change made through it shows wherever that material is used.
    return MaterialRef{material};
}

Json FieldCodec<TextureRef>::encode(const TextureRef& v, const Scene&) {
    if (v.name.empty()) return nullptr;
    return v.name;
}

TextureRef FieldCodec<TextureRef>::decode(const Json& j, const FieldContext& ctx) {
    if (j.is_null()) return {};
    if (!j.is_string()) throw FieldError("expected a texture name");
    const std::string name = j.get<std::string>();
    // Only the name is kept, so the check against the catalogue happens here, while the scene can
    // still report it.
    if (!ctx.scene.world().assets().hasTexture(name)) {
        throw FieldError("no texture named " + quotedText(name));
    }
    return TextureRef{name};
}

Json FieldCodec<ClipRef>::encode(const ClipRef& v, const Scene&) {
    if (v.name.empty()) return nullptr;
    return v.name;
}

ClipRef FieldCodec<ClipRef>::decode(const Json& j, const FieldContext&) {
    if (j.is_null()) return {};
    if (!j.is_string()) throw FieldError("expected a clip name");
    // Unlike texture and template names, a clip name is not looked up here, so any text is
    // accepted.
    return ClipRef{j.get<std::string>()};
}

Json FieldCodec<TemplateRef>::encode(const TemplateRef& v, const Scene&) {
    if (v.name.empty()) return nullptr;
    return v.name;
}

TemplateRef FieldCodec<TemplateRef>::decode(const Json& j, const FieldContext& ctx) {
    if (j.is_null()) return {};
    if (!j.is_string()) throw FieldError("expected a template name");
    const std::string name = j.get<std::string>();
    // This asks only whether the template exists; its data is not parsed here.
    if (!ctx.scene.world().assets().hasTemplate(name)) {
        throw FieldError("no template named " + quotedText(name));
    }
    return TemplateRef{name};
}

}  // namespace rb
