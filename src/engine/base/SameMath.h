// The few transcendental functions the game's rules use, written out so that every build gets
// the same bits: the C libraries of the desktop (glibc) and of the browser build (musl) round
// sin, cos, atan2 and exp differently in the last bit now and then, and a run that differs in
// one bit of one frame ends somewhere else. Each works in double with +, - and * alone (plus the
// exactly rounded sqrt, floor and ldexp), so IEEE arithmetic fixes every result, and the float
// answers come out correctly rounded in all but the rarest cases. Drawing and content (meshes,
// textures, poses) may keep the C library's: nothing they compute feeds back into the rules.
// The game's own code calls these as same::sin and so on; std::sqrt, std::floor and std::fmod are
// exact everywhere and stay as they are.
#pragma once

namespace rb::same {

double sin(double x);
double cos(double x);
double tan(double x);
// Both at once, for a rotation.
void sinCos(double x, double& s, double& c);
double atan(double x);
double atan2(double y, double x);
double asin(double x);
double acos(double x);
double exp(double x);
double log(double x);
double pow(double x, double y);
double sqrtOf(double x);  // the exactly rounded square root

inline float sin(float x) { return static_cast<float>(sin(static_cast<double>(x))); }
inline float cos(float x) { return static_cast<float>(cos(static_cast<double>(x))); }
inline float tan(float x) { return static_cast<float>(tan(static_cast<double>(x))); }
inline float atan(float x) { return static_cast<float>(atan(static_cast<double>(x))); }
inline float atan2(float y, float x) {
    return static_cast<float>(atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float asin(float x) { return static_cast<float>(asin(static_cast<double>(x))); }
inline float acos(float x) { return static_cast<float>(acos(static_cast<double>(x))); }
inline float exp(float x) { return static_cast<float>(exp(static_cast<double>(x))); }
inline float pow(float x, float y) {
    return static_cast<float>(pow(static_cast<double>(x), static_cast<double>(y)));
}
// The length of (x, y): exact squares summed and rooted in double (sqrt is exactly rounded).
inline float hypot(float x, float y) {
    const double dx = x;
    const double dy = y;
    return static_cast<float>(sqrtOf(dx * dx + dy * dy));
}

}  // namespace rb::same
