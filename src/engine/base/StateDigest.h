// A 64-bit digest of the game's state, the same on every build: values go in by their exact
// bits (a float by its 32 bits, never by a printed, rounded form), in an order that does not
// depend on any container's layout. Two runs that reach the same state give the same digest;
// the smallest difference (one bit of one float) gives another.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/Math.h"

namespace rb {

class StateDigest {
public:
    void add(std::uint64_t word) {
        // Each word is mixed in before the next, so the order of the values counts.
        state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ull;
        state_ ^= state_ >> 29;
    }
    void add(bool value) { add(std::uint64_t{value ? 1u : 2u}); }
    void add(int value) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
    void add(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        add(std::uint64_t{bits});
    }
    void add(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    void add(const Vec2& v) {
        add(v.x);
        add(v.y);
    }
    void add(const Vec3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const Vec4& v) {
        add(v.x);
        add(v.y);
        add(v.z);
        add(v.w);
    }
    void add(const Quat& q) {
        add(q.x);
        add(q.y);
        add(q.z);
        add(q.w);
    }
    void add(std::string_view text);
    void add(const char* text) { add(std::string_view(text)); }
    void add(const std::string& text) { add(std::string_view(text)); }

    std::uint64_t value() const;

private:
    std::uint64_t state_ = 0x243F6A8885A308D3ull;
};

// A digest as sixteen hexadecimal digits, as the runner and the run files write it.
std::string digestText(std::uint64_t digest);

}  // namespace rb
