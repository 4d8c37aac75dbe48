#include "base/SameMath.h"

#include <cmath>
#include <limits>

namespace rb::same {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
// pi/2 as a head of 33 bits, whose products with a whole number of quarter turns up to 2^20
// are exact, and the rest: x - k pi/2 then loses nothing for the angles a game meets.
constexpr double kHalfPiHead = 1.57079632673412561417e+00;
constexpr double kHalfPiTail = 6.07710050650619224932e-11;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kLn2 = 0.69314718055994530942;

// sin and cos of r in [-pi/4, pi/4]: their Taylor series to the 17th and 18th power, which
// leaves less than 1e-16 of error there.
double sinSeries(double r) {
    const double r2 = r * r;
    double sum = 1.0 / 355687428096000.0;  // 1/17!
    sum = sum * r2 - 1.0 / 1307674368000.0;
    sum = sum * r2 + 1.0 / 6227020800.0;
    sum = sum * r2 - 1.0 / 39916800.0;
    sum = sum * r2 + 1.0 / 362880.0;
    sum = sum * r2 - 1.0 / 5040.0;
    sum = sum * r2 + 1.0 / 120.0;
    sum = sum * r2 - 1.0 / 6.0;
    return r + r * r2 * sum;
}

double cosSeries(double r) {
    const double r2 = r * r;
    double sum = 1.0 / 6402373705728000.0;  // 1/18!
    sum = sum * r2 - 1.0 / 20922789888000.0;
    sum = sum * r2 + 1.0 / 87178291200.0;
    sum = sum * r2 - 1.0 / 479001600.0;
    sum = sum * r2 + 1.0 / 3628800.0;
    sum = sum * r2 - 1.0 / 40320.0;
    sum = sum * r2 + 1.0 / 720.0;
    sum = sum * r2 - 1.0 / 24.0;
    sum = sum * r2 + 0.5;
    return 1.0 - r2 * sum;
}

// x = k * pi/2 + r with |r| <= pi/4; answers k modulo 4.
int reduce(double x, double& r) {
    const double k = std::floor(x / kHalfPi + 0.5);
    r = (x - k * kHalfPiHead) - k * kHalfPiTail;
    const double quarter = k - 4.0 * std::floor(k / 4.0);
    return static_cast<int>(quarter);
}

// atan of t in [0, 1].
double atanUnit(double t) {
    // Above tan(pi/12) the argument moves down by pi/6: atan t = pi/6 + atan((t*sqrt3 - 1)/(t +
    // sqrt3)), which lands within [-0.268, 0.268], where the series below is good to 1e-16.
    constexpr double kTanPi12 = 0.26794919243112270;
    constexpr double kSqrt3 = 1.73205080756887729;
    double offset = 0.0;
    if (t > kTanPi12) {
        t = (t * kSqrt3 - 1.0) / (t + kSqrt3);
        offset = kPi / 6.0;
    }
    // The series t - t^3/3 + t^5/5 - ... to t^27.
    constexpr double kTerms[] = {-1.0 / 3,  1.0 / 5,   -1.0 / 7, 1.0 / 9,   -1.0 / 11,
                                 1.0 / 13,  -1.0 / 15, 1.0 / 17, -1.0 / 19, 1.0 / 21,
                                 -1.0 / 23, 1.0 / 25,  -1.0 / 27};
    const double t2 = t * t;
    double sum = 0.0;
    for (int i = 12; i >= 0; --i) sum = kTerms[i] + t2 * sum;
    return offset + t + t * t2 * sum;
}

}  // namespace

void sinCos(double x, double& s, double& c) {
    if (!std::isfinite(x)) {
        s = c = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // A turn of zero, as the series below give it, without them: most joints turn about one
    // axis at a time, so two of an orientation's three angles are usually zero.
    if (x == 0.0) {
        s = 0.0;
        c = 1.0;
        return;
    }
    double r = 0.0;
    const int quarter = reduce(x, r);
    const double sr = sinSeries(r);
    const double cr = cosSeries(r);
    switch (quarter) {
        case 0:
            s = sr, c = cr;
            break;
        case 1:
            s = cr, c = -sr;
            break;
        case 2:
            s = -sr, c = -cr;
            break;
        default:
            s = -cr, c = sr;
            break;
    }
}

double sin(double x) {
    double s = 0.0;
    double c = 0.0;
    sinCos(x, s, c);
    return s;
}

double cos(double x) {
    double s = 0.0;
    double c = 0.0;
    sinCos(x, s, c);
    return c;
}

double tan(double x) {
    double s = 0.0;
    double c = 0.0;
    sinCos(x, s, c);
    return s / c;
}

double sqrtOf(double x) { return std::sqrt(x); }

double atan(double x) {
    if (std::isnan(x)) return x;
    const double a = std::fabs(x);
    const double angle = a <= 1.0 ? atanUnit(a) : kHalfPi - atanUnit(1.0 / a);
    return x < 0.0 ? -angle : angle;
}

double atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    if (y == 0.0) {
        if (std::signbit(x)) return std::signbit(y) ? -kPi : kPi;
        return y;  // keeps the sign of a zero
    }
    if (x == 0.0) return y > 0.0 ? kHalfPi : -kHalfPi;
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    double angle = ay <= ax ? atanUnit(ay / ax) : kHalfPi - atanUnit(ax / ay);
    if (x < 0.0) angle = kPi - angle;
    return y < 0.0 ? -angle : angle;
}

double asin(double x) {
    if (!(x >= -1.0 && x <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    return atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double acos(double x) {
    if (!(x >= -1.0 && x <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    return atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double exp(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.0) return std::numeric_limits<double>::infinity();
    if (x < -745.0) return 0.0;
    // x = k ln2 + r with |r| <= ln2 / 2, e^x = 2^k e^r.
    const double k = std::floor(x / kLn2 + 0.5);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    // The series to r^13 / 13!, which leaves less than 1e-17 there.
    constexpr double kInverse[] = {1.0,     1.0 / 2, 1.0 / 3,  1.0 / 4,  1.0 / 5,  1.0 / 6, 1.0 / 7,
                                   1.0 / 8, 1.0 / 9, 1.0 / 10, 1.0 / 11, 1.0 / 12, 1.0 / 13};
    double sum = 1.0;
    for (int n = 13; n >= 1; --n) sum = 1.0 + r * sum * kInverse[n - 1];
    return std::ldexp(sum, static_cast<int>(k));
}

double log(double x) {
    if (std::isnan(x) || x < 0.0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0.0) return -std::numeric_limits<double>::infinity();
    if (std::isinf(x)) return x;
    int e = 0;
    double m = std::frexp(x, &e);  // x = m 2^e, m in [0.5, 1)
    if (m < 0.70710678118654752) {
        m *= 2.0;
        e -= 1;
    }
    // log m = 2 atanh s with s = (m - 1) / (m + 1), |s| <= 0.1716.
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    constexpr double kTerms[] = {1.0 / 3,  1.0 / 5,  1.0 / 7,  1.0 / 9,  1.0 / 11, 1.0 / 13,
                                 1.0 / 15, 1.0 / 17, 1.0 / 19, 1.0 / 21, 1.0 / 23};
    double sum = 0.0;
    for (int i = 10; i >= 0; --i) sum = kTerms[i] + s2 * sum;
    const double logM = 2.0 * (s + s * s2 * sum);
    return logM + e * kLn2Lo + e * kLn2Hi;
}

double pow(double x, double y) {
    if (y == 0.0) return 1.0;
    if (x == 1.0) return 1.0;
    if (x < 0.0) {
        // Only whole powers of a negative number are real.
        if (std::floor(y) != y) return std::numeric_limits<double>::quiet_NaN();
        const double magnitude = pow(-x, y);
        return std::fmod(y, 2.0) != 0.0 ? -magnitude : magnitude;
    }
    if (x == 0.0) return y > 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    return exp(y * log(x));
}

}  // namespace rb::same
