// angle.hpp - angles: pi, degrees and radians, and bringing an angle back
// into one turn.
#pragma once

#include <cmath>
#include <numbers>

namespace vtg {

inline constexpr double kPi = std::numbers::pi;
// One degree in radians: panels and stored actions show degrees, records
// hold radians.
inline constexpr double kDegree = kPi / 180.0;

constexpr double Radians(double degrees) {
    return degrees * kDegree;
}

constexpr double Degrees(double radians) {
    return radians / kDegree;
}

// `a` in (-pi, pi]; 0 for an infinity or NaN.
inline double WrapAngle(double a) {
    if (!std::isfinite(a))
        return 0;
    a = std::fmod(a, 2 * kPi);
    if (a > kPi)
        a -= 2 * kPi;
    else if (a <= -kPi)
        a += 2 * kPi;
    return a;
}

// `a`, which lies within a turn and a half of 0, moved by a whole turn into
// [-pi, pi]: the difference of two directions as the smaller turn.
constexpr double SmallerTurn(double a) {
    return a > kPi ? a - 2 * kPi : a < -kPi ? a + 2 * kPi : a;
}

} // namespace vtg
