// The rules' own sin, cos, atan2 and exp give one answer on every build: the exact bits below
// were taken from correctly rounded long-double results, and the browser build runs this same
// test under node. A sweep then holds them to the correctly rounded answer over the angles and
// numbers a level meets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "base/SameMath.h"

namespace rb {
namespace {

// Copies the representation, so a comparison also tells -0.0 from 0.0, which == treats as equal.
std::uint32_t bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST(SameMath, GivesTheseBitsOnEveryBuild) {
    // One x serves three functions. exp gets a hundredth of it, so that large angles still give it
    // useful input: 100 becomes exp(1), while 40000 becomes exp(400), which overflows to infinity,
    // 0x7f800000.
    struct Case {
        float x;
        std::uint32_t sin, cos, expOfHundredth;
    };
    // Hexadecimal floats name each input exactly, with no decimal rounding. 0x1.921fb6p+0 is the
    // float nearest to half of pi and lies slightly above it, so its cosine is a tiny negative
    // number, not zero.
    const Case cases[] = {
        {0x0p+0f, 0x00000000, 0x3f800000, 0x3f800000},
        {0x1.ad7f2ap-24f, 0x33d6bf95, 0x3f800000, 0x3f800000},
        {0x1p-1f, 0x3ef57744, 0x3f60a940, 0x3f80a440},
        {0x1.921fb6p-1f, 0x3f3504f3, 0x3f3504f3, 0x3f81025f},
        {0x1p+0f, 0x3f576aa4, 0x3f0a5140, 0x3f814953},
        {0x1.921fb6p+0f, 0x3f800000, 0xb33bbd2e, 0x3f8206c8},
        {0x1.921fb6p+1f, 0xb3bbbd2e, 0xbf800000, 0x3f8415c7},
        {-0x1.4p+1f, 0xbf193578, 0xbf4d17bf, 0x3f79ade9},
        {0x1.921fb6p+2f, 0x343bbd2e, 0x3f800000, 0x3f884cef},
        {0x1.9p+6f, 0xbf01a12e, 0x3f5cc0ee, 0x402df854},
        {-0x1.34ap+10f, 0xbe14e299, 0xbf7d4796, 0x369202c0},
        {0x1.388p+15f, 0x3f72506c, 0x3ea52a2f, 0x7f800000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bits(same::sin(c.x)), c.sin) << "sin " << c.x;
        EXPECT_EQ(bits(same::cos(c.x)), c.cos) << "cos " << c.x;
        EXPECT_EQ(bits(same::exp(c.x * 0.01f)), c.expOfHundredth) << "exp " << c.x * 0.01f;
    }
    struct Angle {
        float y, x;
        std::uint32_t atan2;
    };
    // The signs of both arguments pick the quadrant, even for a zero: y = -0 with x = -1 gives
    // minus pi.
    const Angle angles[] = {
        {0x1p+0f, 0x1p+0f, 0x3f490fdb},
        {0x1.333334p-2f, -0x1p+1f, 0x403f8871},
        {-0x1.4p+2f, 0x1.0624dep-10f, 0xbfc9094d},
        {-0x0p+0f, -0x1p+0f, 0xc0490fdb},
        {0x1.8p+1f, 0x1p+2f, 0x3f24bc7d},
        {0x1.79ca1p-67f, 0x1p+0f, 0x1e3ce508},
        {-0x1.cp+2f, -0x1.cp+2f, 0xc016cbe4},
    };
    for (const Angle& a : angles)
        EXPECT_EQ(bits(same::atan2(a.y, a.x)), a.atan2) << "atan2 " << a.y << ", " << a.x;
}

TEST(SameMath, RoundsCorrectlyOverWhatALevelMeets) {
    // A fixed seed repeats the same draws on every run, as the standard defines this generator's
    // output exactly.
    std::mt19937 draw(7);
    const auto uniform = [&draw](float lo, float hi) {
        // Scales a 32-bit draw by hand, because the standard leaves the results of its
        // distribution classes to each library. For -400 to 400, a draw of 2147483648 lands on 0.
        // The largest draw rounds up to the divisor's value, so hi itself can come out.
        return lo + (hi - lo) * static_cast<float>(draw()) / 4294967295.0f;
    };
    int wrong = 0;
    const int samples = 20000;
    for (int i = 0; i < samples; ++i) {
        const float x = uniform(-400.0f, 400.0f);
        const float y = uniform(-400.0f, 400.0f);
        // Stays within -1 to 1, the domain of asin; tan shares it.
        const float unit = uniform(-1.0f, 1.0f);
        const float power = uniform(-20.0f, 20.0f);
        // Each mismatch adds one. The reference is computed in long double and then rounded to
        // float, and a NaN answer counts as wrong because it equals nothing.
        wrong += same::sin(x) != static_cast<float>(sinl(x));
        wrong += same::cos(x) != static_cast<float>(cosl(x));
        wrong += same::tan(unit) != static_cast<float>(tanl(unit));
        wrong += same::atan2(y, x) != static_cast<float>(atan2l(y, x));
        wrong += same::asin(unit) != static_cast<float>(asinl(unit));
        wrong += same::exp(power) != static_cast<float>(expl(power));
    }
    EXPECT_EQ(wrong, 0) << "of " << 6 * samples << " answers";
}

TEST(SameMath, KeepsTheEdgesOfItsFunctions) {
    EXPECT_EQ(same::atan2(0.0f, -1.0f), 3.14159274f);
    EXPECT_EQ(same::atan2(-0.0f, -1.0f), -3.14159274f);
    // Checks the sign bit, since an equality test would accept 0.0 for -0.0.
    EXPECT_TRUE(std::signbit(same::atan2(-0.0f, 1.0f)));
    EXPECT_EQ(same::atan2(5.0f, 0.0f), 1.57079637f);
    // The true value, about 1e-87, is far below the smallest float, so it rounds to zero.
    EXPECT_EQ(same::exp(-200.0f), 0.0f);
    EXPECT_TRUE(std::isnan(same::asin(1.5f)));
    EXPECT_TRUE(std::isnan(same::sin(INFINITY)));
    EXPECT_EQ(same::hypot(3.0f, 4.0f), 5.0f);
}

}  // namespace
}  // namespace rb
