// Live Cutout's and Live Shadow's recordable actions "VtG4_Cutout_Action"
// and "VtG4_DropShadow_Action".
#include <iterator>
#include <numbers>

#include "geometry/angle.hpp"
#include "live/cutout/cutout_kind.hpp"
#include "live/live_actions.hpp"
#include "params/live_params.hpp"

namespace vtg {

namespace {

// P is a short alias so each table row reads as key, value type and label.
constexpr auto P = ActionParam;

// Record writes these keys in this same order, and Play reads them back in it.
const VtgActionParam kCutoutParams[] = {
    P("shad", kVtgActionReal, "シェード: "),
    P("ofst", kVtgActionReal, "オフセット: "),
    P("angl", kVtgActionReal, "光源の方向: "),
    P("step", kVtgActionInteger, "ステップ数: "),
};

const VtgActionParam kShadowParams[] = {
    P("dnst", kVtgActionReal, "シェード: "),
    P("ofst", kVtgActionReal, "オフセット: "),
    P("angl", kVtgActionReal, "光源の方向: "),
    P("tpcy", kVtgActionReal, "透過率: "),
};

void RecordCutout(ActionWriter& out, const void* record) {
    const auto& p = *static_cast<const CutoutPGParams*>(record);
    // The record holds shade as a fraction and the action holds it as a percent, so a shade of
    // 0.35 is recorded as 35.
    out.Real(ActionKey("shad"), kUnitPercent, p.shade * 100);
    out.Real(ActionKey("ofst"), kUnitDistance, p.offset);
    // The record holds the light direction in radians; the action holds it in degrees.
    out.Real(ActionKey("angl"), kUnitAngle, Degrees(p.lightAngle));
    out.Integer(ActionKey("step"), p.steps);
}

// Play stops at the first key it cannot read and returns that error; fields read before it keep
// their new values, and later ones stay as they were.
ErrorCode PlayCutout(const ActionReader& in, void* record) {
    auto& p = *static_cast<CutoutPGParams*>(record);
    // A scratch value for the fields that need converting; offset is read straight into the
    // record.
    double value = 0;
    if (ErrorCode err = in.Real(ActionKey("shad"), value))
        return err;
    p.shade = value / 100;
    if (ErrorCode err = in.Real(ActionKey("ofst"), p.offset))
        return err;
    if (ErrorCode err = in.Real(ActionKey("angl"), value))
        return err;
    p.lightAngle = Radians(value);
    // The count is stored as read, with no clamping; the panel's Refresh clamps it to 1..32767 and
    // the generator caps it at kMaxCutoutSteps.
    return in.Integer(ActionKey("step"), p.steps);
}

void RecordShadow(ActionWriter& out, const void* record) {
    const auto& p = *static_cast<const ShadowPGParams*>(record);
    // Shadow records the same shade fraction under its own key, "dnst".
    out.Real(ActionKey("dnst"), kUnitPercent, p.shade * 100);
    out.Real(ActionKey("ofst"), kUnitDistance, p.offset);
    out.Real(ActionKey("angl"), kUnitAngle, Degrees(p.lightAngle));
    out.Real(ActionKey("tpcy"), kUnitPercent, p.transparency * 100);
}

ErrorCode PlayShadow(const ActionReader& in, void* record) {
    auto& p = *static_cast<ShadowPGParams*>(record);
    double value = 0;
    if (ErrorCode err = in.Real(ActionKey("dnst"), value))
        return err;
    p.shade = value / 100;
    if (ErrorCode err = in.Real(ActionKey("ofst"), p.offset))
        return err;
    if (ErrorCode err = in.Real(ActionKey("angl"), value))
        return err;
    p.lightAngle = Radians(value);
    if (ErrorCode err = in.Real(ActionKey("tpcy"), value))
        return err;
    // A recorded 50 gives a transparency of 0.5.
    p.transparency = value / 100;
    return kNoErr;
}

} // namespace

// The parameter count comes from std::size, so it follows the table if keys are added or removed.
const LiveAction kCutoutAction{kKindCutout,          4,
                               "VtG4_Cutout_Action", "ライブ カットアウト",
                               kCutoutParams,        std::size(kCutoutParams),
                               &RecordCutout,        &PlayCutout};

const LiveAction kShadowAction{kKindShadow,
                               12,
                               "VtG4_DropShadow_Action",
                               "ライブ シャドウ",
                               kShadowParams,
                               std::size(kShadowParams),
                               &RecordShadow,
                               &PlayShadow};

} // namespace vtg
