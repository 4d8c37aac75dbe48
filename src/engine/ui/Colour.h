#pragma once

#include "scene/Fields.h"

namespace rb {

// A colour with opacity, each 0 to 1. Scenes write it as "#rrggbb", "#rrggbbaa" or a list of
// three or four numbers from 0 to 1.
struct Colour {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool operator==(const Colour& other) const = default;
};

template <>
struct FieldCodec<Colour> {
    static std::string kind() { return "colour"; }
    static Json encode(const Colour& v, const Scene&) {
        return Json::array({floatJson(v.r), floatJson(v.g), floatJson(v.b), floatJson(v.a)});
    }
    static Colour decode(const Json& j, const FieldContext&);
};

inline void digestValue(StateDigest& d, const Colour& v, const Scene&) {
    d.add(Vec4(v.r, v.g, v.b, v.a));
}

}  // namespace rb
