// Live Reflections' recordable action "VtG4_Reflections_Action".
#include <iterator>

#include "live/live_actions.hpp"
#include "live/reflections/reflections_kind.hpp"

namespace vtg {

namespace {

// The recorded name of each axis style, indexed by axisStyle 0 to 3.
const char* const kStyleItems[4] = {"水平軸", "垂直軸", "水平垂直軸", "放射軸"};

constexpr auto P = ActionParam;

const VtgActionParam kParams[] = {
    P("axSt", kVtgActionEnum, "対称の中心: "),
    P("hOfs", kVtgActionReal, "水平オフセット: "),
    P("vOfs", kVtgActionReal, "垂直オフセット: "),
    P("axNm", kVtgActionInteger, "軸の数: "),
};

void Record(ActionWriter& out, const void* record) {
    const auto& p = *static_cast<const ReflectionsPGParams*>(record);
    // An out-of-range style records the name of style 0 but keeps its own number as the enum
    // value. For example, axisStyle 7 writes "水平軸" with 7.
    const int32_t style = p.axisStyle >= 0 && p.axisStyle < 4 ? p.axisStyle : 0;
    out.Enum(ActionKey("axSt"), kStyleItems[style], p.axisStyle);
    // The offset of an axis the style does not have goes as 0.
    out.Real(ActionKey("hOfs"), kUnitDistance, p.axisStyle == 0 ? 0 : p.offsetH);
    out.Real(ActionKey("vOfs"), kUnitDistance, p.axisStyle == 1 ? 0 : p.offsetV);
    // The recorded count is the stored axisCount only for the radial style (3). Style 2 records 2
    // and every other style records 1, whatever axisCount holds.
    out.Integer(ActionKey("axNm"), p.axisStyle == 3 ? p.axisCount : (p.axisStyle == 2 ? 2 : 1));
}

// The style is read first, so the later tests use the played style. A field that is not read keeps
// the value it already had. The first failing read ends playback with its error.
ErrorCode Play(const ActionReader& in, void* record) {
    auto& p = *static_cast<ReflectionsPGParams*>(record);
    if (ErrorCode err = in.Enum(ActionKey("axSt"), p.axisStyle))
        return err;
    if (p.axisStyle != 0)
        if (ErrorCode err = in.Real(ActionKey("hOfs"), p.offsetH))
            return err;
    if (p.axisStyle != 1)
        if (ErrorCode err = in.Real(ActionKey("vOfs"), p.offsetV))
            return err;
    // The axis count is read only for the radial style, matching the only case in which Record
    // writes the stored count.
    if (p.axisStyle == 3)
        if (ErrorCode err = in.Integer(ActionKey("axNm"), p.axisCount))
            return err;
    return kNoErr;
}

} // namespace

// Ties the four parameters and the Record/Play pair to the Reflections kind index.
const LiveAction kReflectionsAction{kKindReflections,
                                    11,
                                    "VtG4_Reflections_Action",
                                    "ライブ リフレクション",
                                    kParams,
                                    std::size(kParams),
                                    &Record,
                                    &Play};

} // namespace vtg
