// The engine's shared uniform random source. Seedable so that tests replay the same draws.
#pragma once

#include <cstdint>
#include <random>

namespace rb {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : generator_(seed) {}
    void seed(std::uint32_t seed) { generator_.seed(seed); }

    // A float from min to max, both ends included.
    float range(float min, float max) {
        const double unit = static_cast<double>(generator_()) / 4294967295.0;  // [0, 1]
        return static_cast<float>(min + (max - min) * unit);
    }
    // A float from 0 to 1, both ends included.
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 generator_;
};

}  // namespace rb
