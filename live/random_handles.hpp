// random_handles.hpp - the random group of the kinds that place copies around
// a figure (Live Circle, Live Frame): its action keys and its panel controls.
#pragma once

#include <array>
#include <cstddef>

#include "live/live_actions.hpp"
#include "params/live_params.hpp"
#include "platform/window.hpp"

namespace vtg {

// How a kind measures the second amount (v) of each point: a share, shown
// and recorded in per cent, or an angle, shown and recorded in degrees. The
// first amount (h) is always a share.
enum class RandomSecondAmount { Share, Angle };

// The group's action parameters, from "rnSF" (the switch) to "odRF" (the
// random order), as both kinds declare them.
inline constexpr std::array<VtgActionParam, 14> kRandomHandleParams = {
    ActionParam("rnSF", kVtgActionBoolean, "ランダム: "),
    ActionParam("pRHF", kVtgActionBoolean, "ランダム・アンカー H: "),
    ActionParam("pRrH", kVtgActionReal, "アンカー H: "),
    ActionParam("pRVF", kVtgActionBoolean, "ランダム・アンカー V: "),
    ActionParam("pRrV", kVtgActionReal, "アンカー V: "),
    ActionParam("iRHF", kVtgActionBoolean, "ランダム・in ハンドル H: "),
    ActionParam("iRrH", kVtgActionReal, "in ハンドル H: "),
    ActionParam("iRVF", kVtgActionBoolean, "ランダム・in ハンドル V: "),
    ActionParam("iRrV", kVtgActionReal, "in ハンドル V: "),
    ActionParam("oRHF", kVtgActionBoolean, "ランダム・out ハンドル H: "),
    ActionParam("oRrH", kVtgActionReal, "out ハンドル H: "),
    ActionParam("oRVF", kVtgActionBoolean, "ランダム・out ハンドル V: "),
    ActionParam("oRrV", kVtgActionReal, "out ハンドル V: "),
    ActionParam("odRF", kVtgActionBoolean, "ランダム・重ね順:"),
};

// Two lists of action parameters as one.
template <std::size_t A, std::size_t B>
constexpr std::array<VtgActionParam, A + B> JoinParams(const std::array<VtgActionParam, A>& a,
                                                       const std::array<VtgActionParam, B>& b) {
    std::array<VtgActionParam, A + B> joined{};
    for (std::size_t i = 0; i < A; ++i)
        joined[i] = a[i];
    for (std::size_t i = 0; i < B; ++i)
        joined[A + i] = b[i];
    return joined;
}

// Records the group: the switch, and when it is on every amount with its
// flag and the random order.
void RecordRandomHandles(ActionWriter& out, const RandomHandles& r, RandomSecondAmount second);

// Reads the group back: a missing switch or flag is off, a missing amount
// 10 (per cent or degrees).
void PlayRandomHandles(const ActionReader& in, RandomHandles& r, RandomSecondAmount second);

// The panel's group: the switch, the random order, the new-seed button and
// each amount's check box, edit and spin.
inline constexpr int kRandomSwitchControl = 1593;
inline constexpr int kRandomOrderControl = 1592;
inline constexpr int kNewSeedControl = 1948;
struct RandomControl {
    int check, edit, spin;
    int point;   // 0 anchors, 1 in handles, 2 out handles
    bool second; // the v amount
};
inline constexpr RandomControl kRandomControls[6] = {
    {1576, 1574, 1573, 0, false}, {1577, 1578, 1579, 0, true},  {1580, 1581, 1582, 1, false},
    {1583, 1584, 1585, 1, true},  {1586, 1587, 1588, 2, false}, {1589, 1590, 1591, 2, true},
};

// The flag and the amount a control row edits.
inline int32_t& RandomFlag(RandomHandles& r, const RandomControl& c) {
    return c.second ? r.Point(c.point).vOn : r.Point(c.point).hOn;
}
inline double& RandomAmount(RandomHandles& r, const RandomControl& c) {
    return c.second ? r.Point(c.point).v : r.Point(c.point).h;
}
inline int32_t RandomFlag(const RandomHandles& r, const RandomControl& c) {
    return c.second ? r.Point(c.point).vOn : r.Point(c.point).hOn;
}
inline double RandomAmount(const RandomHandles& r, const RandomControl& c) {
    return c.second ? r.Point(c.point).v : r.Point(c.point).h;
}

// Enables the group's controls: all of them while the switch is on, each
// amount's edit and spin while its flag is on too.
void EnableRandomControls(platform::WindowId dialog, const RandomHandles& r);

} // namespace vtg
