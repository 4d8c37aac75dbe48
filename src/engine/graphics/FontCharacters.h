// The characters the interface font's atlas holds: printable ASCII, which is every text the
// game shows, and a few signs the interface likes (dashes, quotes, arrows, a star, a tick and a
// cross, play and back triangles). Each glyph costs start-up time to bake, so the list stays
// short. The browser build ships the font cut down to exactly these characters
// (tools/web_package.py reads this file), so a sign added here reaches the phone too.
#pragma once

namespace rb {

constexpr char32_t kFontFirstAscii = 0x20;
constexpr char32_t kFontLastAscii = 0x7E;
constexpr char32_t kFontSigns[] = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x2190, 0x2191, 0x2192,
    0x2193, 0x2212, 0x25B6, 0x25C0, 0x2605, 0x2606, 0x266A, 0x2713, 0x2715, 0x2764,
};

}  // namespace rb
