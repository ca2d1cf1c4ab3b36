// Live Circle's panel: every edit is parsed, clamped, stored and shown
// again; with live update on the selected circles follow.
#include "live/circle/circle_ctrlr.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "geometry/angle.hpp"
#include "live/random_handles.hpp"
#include "platform/window.hpp"

namespace vtg {

namespace {

// Dialog item ids. Each offset's spin is the id after its edit, and the random ids come from the
// shared random controls.
enum Ids {
    kCopies = 1688,
    kHeight = 1705,
    kReverse = 1571,
    kKeepAngle = 1690,
    kFirstReference = 1691,
    kOffsetH = 1700,
    kOffsetV = 1702,
    kShowCentre = 1704,
    kRandom = kRandomSwitchControl,
    kRandomOrder = kRandomOrderControl,
    kNewSeed = kNewSeedControl,
};

// Fixed decimals; for example, Show(75, 3) gives "75.000".
std::string Show(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The number an edit holds (an infinity or overflow is kept for the clamp);
// false for text that is not one and for NaN.
bool Parse(const std::string& text, double& value) {
    const char* end = nullptr;
    // The whole text must be consumed, so "12x" is rejected, and empty text is rejected too.
    return ParseTypedNumber(text.c_str(), value, &end) && !text.empty() && *end == '\0';
}

// An infinity from Parse lands on a bound; for example, +inf with high 32767 gives 32767.
double Clamp(double v, double low, double high) {
    return v < low ? low : (v > high ? high : v);
}

} // namespace

// Rebinds both offset links to the params fields, each stamped with the current ruler. Points are
// used when globals are absent or their units are not positive, and every linked change calls the
// controller's ValueChanged.
void CirclePGViewController::LinkOffsets() {
    CirclePGParams& p = static_cast<CirclePGCtrlr&>(ctrlr_).params();
    const int32_t ruler =
        gGlobals != nullptr && gGlobals->rulerUnits > 0 ? gGlobals->rulerUnits : kRulerPoints;
    offsets_.SetDialog(dialog_);
    offsets_.SetOnChange([](void* c) { static_cast<PGCtrlr*>(c)->ValueChanged(); }, &ctrlr_);
    auto distance = [&](int edit, int spin, double& target) {
        LinkedValue v = Link(LinkedValue::Kind::Distance, edit, spin, 0, -18000, 18000, 1, &target);
        v.ruler = ruler;
        return v;
    };
    offsetH_ = distance(kOffsetH, kOffsetH + 1, p.offsetH);
    offsetV_ = distance(kOffsetV, kOffsetV + 1, p.offsetV);
}

void CirclePGViewController::Refresh(int reason) {
    PGViewController::Refresh(reason);
    const CirclePGParams& p = static_cast<CirclePGCtrlr&>(ctrlr_).params();
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    platform::SetText(item(kCopies), std::to_string(p.copies));
    // Shown as a percent with three decimals, while the params hold a fraction.
    platform::SetText(item(kHeight), Show(p.heightRatio * 100, 3));
    // The ruler units may have changed since the last refresh.
    LinkOffsets();
    SetControlDistance(p.offsetH, 4, item(kOffsetH), offsetH_.ruler);
    SetControlDistance(p.offsetV, 4, item(kOffsetV), offsetV_.ruler);
    platform::SetChecked(item(kReverse), p.reverseOrder != 0);
    platform::SetChecked(item(kKeepAngle), p.keepAngle != 0);
    platform::SetChecked(item(kShowCentre), p.showCentre != 0);
    platform::SetChecked(item(kRandom), p.random.on != 0);
    platform::SetChecked(item(kRandomOrder), p.random.order != 0);
    // The nine reference buttons have consecutive ids, and only the one matching the stored index
    // is checked.
    for (int n = 0; n < 9; ++n)
        platform::SetChecked(item(kFirstReference + n), p.referencePoint == n);
    for (const RandomControl& r : kRandomControls) {
        const double amount = RandomAmount(p.random, r);
        platform::SetChecked(item(r.check), RandomFlag(p.random, r) != 0);
        // The second random amount is shown in degrees, the first as a percent.
        platform::SetText(item(r.edit),
                          r.second ? Show(Degrees(amount), 3) : Show(amount * 100, 3));
    }
    EnableRandomGroup();
}

void CirclePGViewController::EnableRandomGroup() {
    EnableRandomControls(dialog_, static_cast<CirclePGCtrlr&>(ctrlr_).params().random);
}

// Offset spins go to the linker. Other spins write edit + delta, with unreadable text counting as
// 0, then go through the edit path so the usual clamps apply; for example, copies "5" and +1
// becomes "6.0000", which is then rounded and shown as "6".
bool CirclePGViewController::OnKindSpin(int id, int delta) {
    // Each spin steps the edit beside it by one, then validates it as typed.
    if (id == offsetH_.spin || id == offsetV_.spin) {
        offsets_.SpinClicked(id == offsetH_.spin ? offsetH_ : offsetV_, delta);
        return true;
    }
    static const int kSpins[][2] = {{1689, kCopies}, {1706, kHeight}, {1573, 1574}, {1579, 1578},
                                    {1582, 1581},    {1585, 1584},    {1588, 1587}, {1591, 1590}};
    for (const auto& [spin, edit] : kSpins) {
        if (id != spin)
            continue;
        platform::WindowId field = platform::GetItem(dialog_, edit);
        double v = 0;
        if (!Parse(platform::GetText(field), v))
            v = 0;
        platform::SetText(field, Show(v + delta, 4));
        return OnKindCommand(edit, platform::kNotifyEditChange);
    }
    return false;
}

// Returns true when the id was handled. Edits act only on edit-change notices; invalid text leaves
// the params untouched and returns true without an update.
bool CirclePGViewController::OnKindCommand(int id, int notify) {
    auto& c = static_cast<CirclePGCtrlr&>(ctrlr_);
    CirclePGParams& p = c.params();
    auto item = [&](int i) { return platform::GetItem(dialog_, i); };
    auto checked = [&](int i) { return platform::IsChecked(item(i)) ? 1 : 0; };
    // An edit: parse, clamp, store, show again.
    auto edit = [&](double low, double high, int decimals, double& shown) {
        double v = 0;
        if (notify != platform::kNotifyEditChange || !Parse(platform::GetText(item(id)), v))
            return false;
        shown = Clamp(v, low, high);
        platform::SetText(item(id), Show(shown, decimals));
        return true;
    };
    double v = 0;
    switch (id) {
    case kCopies:
        // The count is clamped to 2–32767 and rounded; typing 1 stores 2.
        if (!edit(2, 32767, 0, v))
            return true;
        p.copies = static_cast<int32_t>(std::lround(v));
        break;
    case kHeight:
        // 1–20000 percent becomes a ratio of 0.01–200.
        if (!edit(1, 20000, 3, v))
            return true;
        p.heightRatio = v / 100;
        break;
    case kOffsetH:
    case kOffsetV:
        // A length in any unit; the linker stores points and updates.
        if (notify == platform::kNotifyEditChange)
            offsets_.EditChanged(id == kOffsetH ? offsetH_ : offsetV_);
        return true;
    case kReverse:
        p.reverseOrder = checked(id);
        break;
    case kKeepAngle:
        p.keepAngle = checked(id);
        break;
    case kShowCentre:
        p.showCentre = checked(id);
        break;
    case kRandom:
        p.random.on = checked(id);
        EnableRandomGroup();
        break;
    case kRandomOrder:
        p.random.order = checked(id);
        break;
    case kNewSeed:
        // Each selected circle draws a seed of its own on this write.
        p.seedFixed = 0;
        c.ValueChanged();
        // Restored at once so later writes keep each circle's seed.
        p.seedFixed = 1;
        return true;
    default:
        if (id >= kFirstReference && id < kFirstReference + 9) {
            p.referencePoint = id - kFirstReference;
            break;
        }
        for (const RandomControl& r : kRandomControls) {
            if (id == r.check) {
                RandomFlag(p.random, r) = checked(id);
                EnableRandomGroup();
                c.ValueChanged();
                return true;
            }
            if (id == r.edit) {
                // The second amount is entered in degrees (0–360) and stored in radians; the first
                // is a percent (0–4000) stored as a fraction.
                if (!(r.second ? edit(0, 360, 3, v) : edit(0, 4000, 3, v)))
                    return true;
                RandomAmount(p.random, r) = r.second ? Radians(v) : v / 100;
                c.ValueChanged();
                return true;
            }
        }
        return false;
    }
    // Every handled change that did not return earlier updates the selection here.
    c.ValueChanged();
    return true;
}

} // namespace vtg
