// Live Circle's recordable action "VtG4_Circle_Action".
#include <array>

#include "live/circle/circle_kind.hpp"
#include "live/live_actions.hpp"
#include "live/random_handles.hpp"

namespace vtg {

namespace {

// Labels for the nine reference points in row-major order, matching RingCentre, which takes column
// r % 3 and row r / 3.
const char* const kReferenceItems[9] = {"左上",   "中央上", "右上",   "中央左", "中央",
                                        "中央右", "左下",   "中央下", "右下"};

constexpr auto P = ActionParam;

// The eight keys of Live Circle itself; Record writes them in this order.
constexpr std::array<VtgActionParam, 8> kOwnParams = {
    P("cpNm", kVtgActionInteger, "配置数: "),       P("revF", kVtgActionBoolean, "反転: "),
    P("kpAg", kVtgActionBoolean, "角度を保つ: "),   P("oInd", kVtgActionEnum, "基準点: "),
    P("hOfs", kVtgActionReal, "水平オフセット: "),  P("vOfs", kVtgActionReal, "垂直オフセット: "),
    P("crsH", kVtgActionBoolean, "中心点を表示: "), P("ovlR", kVtgActionReal, "偏平率: "),
};
// The full list is the own keys, then the shared random-handle keys, then the reproduce-random
// flag last.
constexpr auto kParams = JoinParams(JoinParams(kOwnParams, kRandomHandleParams),
                                    std::array{P("rRnd", kVtgActionBoolean, "ランダムを再現: ")});

void Record(ActionWriter& out, const void* record) {
    const auto& p = *static_cast<const CirclePGParams*>(record);
    out.Integer(ActionKey("cpNm"), p.copies);
    out.Boolean(ActionKey("revF"), p.reverseOrder);
    out.Boolean(ActionKey("kpAg"), p.keepAngle);
    // An out-of-range index falls back to label 0, but the stored value is still written
    // unchanged.
    const int32_t ref = p.referencePoint >= 0 && p.referencePoint < 9 ? p.referencePoint : 0;
    out.Enum(ActionKey("oInd"), kReferenceItems[ref], p.referencePoint);
    out.Real(ActionKey("hOfs"), kUnitDistance, p.offsetH);
    out.Real(ActionKey("vOfs"), kUnitDistance, p.offsetV);
    out.Boolean(ActionKey("crsH"), p.showCentre);
    // The ratio is stored as a fraction and recorded as a percent: 0.75 is written as 75, and Play
    // divides by 100.
    out.Real(ActionKey("ovlR"), kUnitPercent, p.heightRatio * 100);
    RecordRandomHandles(out, p.random, RandomSecondAmount::Angle);
}

// Fields are read in recording order. The first failed read stops and returns, leaving the fields
// already read in the record.
ErrorCode Play(const ActionReader& in, void* record) {
    auto& p = *static_cast<CirclePGParams*>(record);
    if (ErrorCode err = in.Integer(ActionKey("cpNm"), p.copies))
        return err;
    if (ErrorCode err = in.Boolean(ActionKey("revF"), p.reverseOrder))
        return err;
    if (ErrorCode err = in.Boolean(ActionKey("kpAg"), p.keepAngle))
        return err;
    if (ErrorCode err = in.Enum(ActionKey("oInd"), p.referencePoint))
        return err;
    if (p.referencePoint < 0 || p.referencePoint > 8)
        return kBadParameterErr; // a damaged block: there are nine reference points
    if (ErrorCode err = in.Real(ActionKey("hOfs"), p.offsetH))
        return err;
    if (ErrorCode err = in.Real(ActionKey("vOfs"), p.offsetV))
        return err;
    if (ErrorCode err = in.Boolean(ActionKey("crsH"), p.showCentre))
        return err;
    double ratio = 0;
    if (ErrorCode err = in.Real(ActionKey("ovlR"), ratio))
        return err;
    p.heightRatio = ratio / 100;
    PlayRandomHandles(in, p.random, RandomSecondAmount::Angle);
    // The seed is marked fixed, the state the panel restores after its new-seed write.
    p.seedFixed = 1;
    return kNoErr;
}

} // namespace

const LiveAction kCircleAction{
    kKindCircle, 3,    "VtG4_Circle_Action", "ライブ サークル", kParams.data(), kParams.size(),
    &Record,     &Play};

} // namespace vtg
