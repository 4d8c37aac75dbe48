/*
 * Packs text into 64-bit words for the digest and produces its final value and printed form.
 */
#include "base/StateDigest.h"

#include <cstdio>

namespace rb {

void StateDigest::add(std::string_view text) {
    // The length goes in first, so "ab" then "c" differs from "a" then "bc".
    add(std::uint64_t{text.size()});
    std::uint64_t word = 0;
    std::size_t filled = 0;
    for (const char c : text) {
        // Without the unsigned cast a negative char would sign-extend over the bytes already
        // packed.
        word = word << 8 | static_cast<unsigned char>(c);
        if (++filled == 8) {
            add(word);
            word = 0;
            filled = 0;
        }
    }
    if (filled != 0) add(word);
}

std::uint64_t StateDigest::value() const {
    // A final mix, so that states one word apart are far apart.
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string digestText(std::uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

}  // namespace rb
