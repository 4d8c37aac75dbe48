/*
 * Turns a scene's JSON value for a colour into four float channels. A string is cut into two-digit
 * hex pairs by hexChannel(), an array is read number by number, and other forms throw FieldError.
 */
#include "ui/Colour.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace rb {
namespace {

float hexChannel(const std::string& text, std::size_t at) {
    const std::string pair = text.substr(at, 2);
    char* end = nullptr;
    const long value = std::strtol(pair.c_str(), &end, 16);
    // strtol stops at the first character it cannot use, so "0g" ends one short and is refused;
    // "80" gives 128 / 255, about 0.502.
    if (end != pair.c_str() + 2) throw FieldError("\"" + text + "\" is not a colour");
    return static_cast<float>(value) / 255.0f;
}

}  // namespace

Colour FieldCodec<Colour>::decode(const Json& j, const FieldContext&) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        // These lengths guarantee two characters for every pair read below.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
            throw FieldError("expected \"#rrggbb\" or \"#rrggbbaa\"");
        }
        Colour colour{hexChannel(text, 1), hexChannel(text, 3), hexChannel(text, 5), 1.0f};
        if (text.size() == 9) colour.a = hexChannel(text, 7);
        return colour;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) throw FieldError("a colour's channels are numbers");
            // Numbers out of range are clamped, not refused: 1.5 becomes 1. With three numbers,
            // alpha stays 1.
            channels[i] = std::clamp(j[i].get<float>(), 0.0f, 1.0f);
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }
    throw FieldError("expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
}

}  // namespace rb
