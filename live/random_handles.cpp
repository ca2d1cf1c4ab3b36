// The random group's action keys and panel enabling, shared by the kinds
// that offer it.
#include "live/random_handles.hpp"

#include "geometry/angle.hpp"

namespace vtg {

namespace {

// One point's keys: its two flags and two amounts.
struct RandomKeys {
    // Action keys for one point: its two random flags and its two amounts.
    uint32_t hFlag, vFlag, h, v;
};
// Three points in the order of RandomHandles::Point(0..2), for both recording and playback.
const RandomKeys kRandomKeys[3] = {
    {ActionKey("pRHF"), ActionKey("pRVF"), ActionKey("pRrH"), ActionKey("pRrV")},
    {ActionKey("iRHF"), ActionKey("iRVF"), ActionKey("iRrH"), ActionKey("iRrV")},
    {ActionKey("oRHF"), ActionKey("oRVF"), ActionKey("oRrH"), ActionKey("oRrV")},
};

} // namespace

// The on flag is written first. When it is off, no other key is written.
void RecordRandomHandles(ActionWriter& out, const RandomHandles& r, RandomSecondAmount second) {
    out.Boolean(ActionKey("rnSF"), r.on);
    if (r.on == 0)
        return;
    // Angles go in degrees under the percent unit, as stored actions have
    // always had them.
    for (int i = 0; i < 3; ++i) {
        const RandomKeys& k = kRandomKeys[i];
        const RandomAmounts& a = r.Point(i);
        out.Boolean(k.hFlag, a.hOn);
        out.Boolean(k.vFlag, a.vOn);
        // Fractions are written times 100, so 0.25 is written as 25.
        out.Real(k.h, kUnitPercent, a.h * 100);
        // In angle mode the second amount goes from radians to degrees, so π/2 is written as 90.
        out.Real(k.v, kUnitPercent, second == RandomSecondAmount::Angle ? Degrees(a.v) : a.v * 100);
    }
    out.Boolean(ActionKey("odRF"), r.order);
}

void PlayRandomHandles(const ActionReader& in, RandomHandles& r, RandomSecondAmount second) {
    // A missing or unreadable on flag turns the group off. In that case nothing else is read.
    if (in.Boolean(ActionKey("rnSF"), r.on) != kNoErr)
        r.on = 0;
    if (r.on == 0)
        return;
    for (int i = 0; i < 3; ++i) {
        const RandomKeys& k = kRandomKeys[i];
        RandomAmounts& a = r.Point(i);
        // A missing amount defaults to 10. That becomes 0.1 as a fraction, or 10 degrees in
        // radians in angle mode.
        double h = 10, v = 10;
        if (in.Boolean(k.hFlag, a.hOn) != kNoErr)
            a.hOn = 0;
        if (in.Boolean(k.vFlag, a.vOn) != kNoErr)
            a.vOn = 0;
        if (in.Real(k.h, h) != kNoErr)
            h = 10;
        if (in.Real(k.v, v) != kNoErr)
            v = 10;
        // This is the inverse of recording: 25 becomes 0.25.
        a.h = h / 100;
        a.v = second == RandomSecondAmount::Angle ? Radians(v) : v / 100;
    }
    // A missing order flag reads as off.
    if (in.Boolean(ActionKey("odRF"), r.order) != kNoErr)
        r.order = 0;
}

void EnableRandomControls(platform::WindowId dialog, const RandomHandles& r) {
    const bool on = r.on != 0;
    auto enable = [&](int id, bool e) { platform::Enable(platform::GetItem(dialog, id), e); };
    // Each point's check box follows the group switch, while its edit and spin also need that
    // point's own flag.
    for (const RandomControl& c : kRandomControls) {
        const bool flag = RandomFlag(r, c) != 0;
        enable(c.check, on);
        enable(c.edit, on && flag);
        enable(c.spin, on && flag);
    }
    // The order control and the new-seed control follow only the group switch.
    enable(kRandomOrderControl, on);
    enable(kNewSeedControl, on);
}

} // namespace vtg
