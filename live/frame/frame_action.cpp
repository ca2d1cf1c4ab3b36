// Live Frame's recordable action "VtG4_Frame_Action".
#include <array>

#include "live/frame/frame_kind.hpp"
#include "live/live_actions.hpp"
#include "live/random_handles.hpp"

namespace vtg {

namespace {

// Indexed by direction as 0 or 1; Record writes any nonzero direction as 1.
const char* const kDirectionItems[2] = {"時計回り", "反時計回り"};

constexpr auto P = ActionParam;

// "revF" is recorded and read but, as stored actions have it, not declared.
constexpr std::array<VtgActionParam, 9> kOwnParams = {
    P("hCpy", kVtgActionInteger, "水平サイド配置数: "),
    P("vCpy", kVtgActionInteger, "垂直サイド配置数: "),
    P("kpAg", kVtgActionBoolean, "角度を保つ: "),
    P("mvSt", kVtgActionInteger, ""),
    P("move", kVtgActionReal, "送り量（サイド）: "),
    P("cMov", kVtgActionReal, "送り量（コーナー）: "),
    P("styl", kVtgActionReal, "コーナーオフセット: "),
    P("cnAr", kVtgActionBoolean, "コーナーに配置: "),
    P("rund", kVtgActionEnum, "回り方: "),
};
// The declared table lists the frame's own parameters first, then the random-handle ones.
constexpr auto kParams = JoinParams(kOwnParams, kRandomHandleParams);

// The random handles are written last, with RandomSecondAmount::Share, the same mode that Play
// reads them with.
void Record(ActionWriter& out, const void* record) {
    const auto& p = *static_cast<const FramePGParams*>(record);
    out.Integer(ActionKey("hCpy"), p.hCount);
    out.Integer(ActionKey("vCpy"), p.vCount);
    out.Boolean(ActionKey("revF"), p.reverseOrder);
    out.Boolean(ActionKey("kpAg"), p.keepAngle);
    out.Integer(ActionKey("mvSt"), p.feedMode);
    // Relative feeds go in percent, distances in points.
    const bool relative = p.feedMode == 0;
    out.Real(ActionKey("move"), relative ? kUnitPercent : kUnitDistance,
             relative ? p.sideFeed * 100 : p.sideFeed);
    out.Real(ActionKey("cMov"), relative ? kUnitPercent : kUnitDistance,
             relative ? p.cornerFeed * 100 : p.cornerFeed);
    // The corner offset is always written in percent, so −1 becomes −100.
    out.Real(ActionKey("styl"), kUnitPercent, p.cornerOffset * 100);
    out.Boolean(ActionKey("cnAr"), p.placeCorners);
    const int32_t direction = p.direction != 0 ? 1 : 0;
    out.Enum(ActionKey("rund"), kDirectionItems[direction], direction);
    RecordRandomHandles(out, p.random, RandomSecondAmount::Share);
}

ErrorCode Play(const ActionReader& in, void* record) {
    auto& p = *static_cast<FramePGParams*>(record);
    if (ErrorCode err = in.Integer(ActionKey("hCpy"), p.hCount))
        return err;
    if (ErrorCode err = in.Integer(ActionKey("vCpy"), p.vCount))
        return err;
    if (ErrorCode err = in.Boolean(ActionKey("revF"), p.reverseOrder))
        return err;
    if (ErrorCode err = in.Boolean(ActionKey("kpAg"), p.keepAngle))
        return err;
    if (ErrorCode err = in.Integer(ActionKey("mvSt"), p.feedMode))
        return err;
    if (p.feedMode < 0 || p.feedMode > 1)
        return kBadParameterErr; // a damaged block: there are two feed modes
    // The feed mode is read and checked first because it sets the scale: a recorded 25 becomes
    // 0.25 in relative mode and stays 25 in distance mode.
    const double scale = p.feedMode == 0 ? 0.01 : 1;
    // The three reals go into locals first, so a failed read leaves the feeds and the offset
    // unchanged.
    double side = 0, corner = 0, offset = 0;
    if (ErrorCode err = in.Real(ActionKey("move"), side))
        return err;
    if (ErrorCode err = in.Real(ActionKey("cMov"), corner))
        return err;
    if (ErrorCode err = in.Real(ActionKey("styl"), offset))
        return err;
    p.sideFeed = side * scale;
    p.cornerFeed = corner * scale;
    p.cornerOffset = offset / 100;
    if (ErrorCode err = in.Boolean(ActionKey("cnAr"), p.placeCorners))
        return err;
    if (ErrorCode err = in.Enum(ActionKey("rund"), p.direction))
        return err;
    if (p.direction < 0 || p.direction > 1)
        return kBadParameterErr;
    // The random handles are read without checking a result, so only keys up to rund can stop
    // playback.
    PlayRandomHandles(in, p.random, RandomSecondAmount::Share);
    // Marks the seed as fixed, as the explosion's Play does.
    p.seedFixed = 1;
    return kNoErr;
}

} // namespace

const LiveAction kFrameAction{
    kKindFrame, 7,    "VtG4_Frame_Action", "ライブ フレーム", kParams.data(), kParams.size(),
    &Record,    &Play};

} // namespace vtg
