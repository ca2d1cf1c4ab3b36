// Live Neon's panel. The numbers go through the value links (parse, clamp,
// store converted, show again, move the slider); the choices and check
// boxes are stored here. Every stored change runs the live update.
#include "live/neon/neon_ctrlr.hpp"

#include <climits>
#include <iterator>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "geometry/angle.hpp"
#include "platform/window.hpp"

namespace vtg {

namespace {

// The order of these four names is the stored stepMode value: Refresh and OnKindCommand accept
// only the indices 0 to 3 and treat any other value as no selection.
const char* const kStepModeNames[] = {"自動階調（高密度）", "自動階調（中密度）",
                                      "自動階調（低密度）", "指定ステップ"};

// The curve each picture button sets.
constexpr double kPictureCurves[3] = {-1.0, 0.0, 1.0};

// Falls back to points when there are no globals or when the stored unit lies outside
// kRulerInches..kRulerQ, so Link and the ruler checks always compare a unit from that range.
int32_t DocumentRuler() {
    const int32_t ruler = gGlobals != nullptr ? gGlobals->rulerUnits : kRulerPoints;
    return ruler >= kRulerInches && ruler <= kRulerQ ? ruler : kRulerPoints;
}

// Clamps into [low, high]: Within(0, 1, 32767) gives 1 and Within(40000, 2, 32767) gives 32767.
int32_t Within(int32_t v, int32_t low, int32_t high) {
    return v < low ? low : (v > high ? high : v);
}

} // namespace

// The cast assumes ctrlr_ is a NeonPGCtrlr; every read and write of the panel's values goes
// through this one block.
NeonPGParams& NeonPGViewController::params() const {
    return static_cast<NeonPGCtrlr&>(ctrlr_).params();
}

// Sets up items, dials, pictures and spins before Link. Link must come last because it reads the
// document ruler and binds the edits, spins, sliders and dials set up here.
void NeonPGViewController::OnInitView() {
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    std::vector<std::string> modes(std::begin(kStepModeNames), std::end(kStepModeNames));
    // The list order must match kStepModeNames, whose index is what OnKindCommand stores.
    platform::SetItems(item(kStepMode), modes);
    // The curve sliders span -100..100, the same range as their edits. The contrast sliders span
    // 0..100, although the contrast edit accepts up to 20000.
    for (int slider : {kGradeSlider, kGlowCurveSlider})
        platform::SetRange(item(slider), -100, 100);
    for (int slider : {kContrastSlider, kGlowContrastSlider})
        platform::SetRange(item(slider), 0, 100);
    for (int slider : {kGradeSlider, kGlowCurveSlider, kContrastSlider, kGlowContrastSlider})
        platform::SetPageSize(item(slider), 5);
    // The dials show the direction as it lies in the document: 0° points
    // right and the angle grows counter-clockwise.
    for (auto [dial, id] : {std::pair{&eccentricDial_, int{kEccentricAngleDial}},
                            std::pair{&lightDial_, int{kLightDial}}}) {
        dial->AttachToItem(dialog_, id);
        // The dial range matches the -180..180 limits that Link gives the two angle edits.
        platform::SetRange(item(id), -180, 180);
        dial->SetZeroAngle(90);
        dial->SetReversed(true);
    }
    // The three pictures of each row take consecutive item ids. OnKindCommand relies on those ids
    // to index the three values in kPictureCurves.
    for (int i = 0; i < 3; ++i) {
        gradePictures_[i].AttachToItem(dialog_, kFirstGradePicture + i);
        gradePictures_[i].SetBitmap(kGradePictures + i);
        glowPictures_[i].AttachToItem(dialog_, kFirstGlowPicture + i);
        glowPictures_[i].SetBitmap(kGlowPictures + i);
    }
    // Spins carry no limit of their own: the edit's clamping is the only one.
    for (int spin : {kTrackSpin, kGradeSpin, kContrastSpin, kStepSpin, kEccentricitySpin,
                     kEccentricAngleSpin, kGlowWidthSpin, kGlowCurveSpin, kGlowContrastSpin,
                     kDensitySpin, kOffsetSpin, kLightSpin}) {
        platform::SetRange(item(spin), INT_MIN, INT_MAX);
        platform::SetAcceleration(item(spin), {{0, 1}});
    }
    // Starts from an ended scroll, so no scroll counts as in progress before the first message.
    lastScrollCode = platform::kScrollEnd;
    Link();
}

// Rebuilds every link from scratch with the current document ruler. It runs at start-up and again
// whenever Refresh or OnViewMessage sees that the ruler has changed.
void NeonPGViewController::Link() {
    NeonPGParams& p = params();
    // Recorded so later calls can detect a ruler change by comparing against DocumentRuler().
    linkedRuler_ = DocumentRuler();
    // Assigning a fresh linker drops the links from any earlier call, so a second Link never binds
    // a control twice.
    linker_ = ValueLinker(dialog_);
    auto add = [&](LinkedValue::Kind kind, int edit, int spin, int slider, double low, double high,
                   double scale, double* target) {
        LinkedValue v = vtg::Link(kind, edit, spin, slider, low, high, scale, target);
        v.ruler = linkedRuler_;
        // Distances step by 0.1 per spin click; every other kind steps by 1.
        v.spinStep = kind == LinkedValue::Kind::Distance ? 0.1 : 1.0;
        linker_.Add(v);
    };
    using K = LinkedValue::Kind;
    // The counts are linked through the double members trackCount_ and stepCount_. OnLinkedChange
    // copies them back into the int32 fields of params.
    add(K::Integer, kTrackEdit, kTrackSpin, 0, 1, 32767, 1, &trackCount_);
    // With scale 0.01 the shown range -100..100 covers the stored curve values. The picture
    // buttons write -1, 0 or 1 straight into this field.
    add(K::Number, kGradeEdit, kGradeSpin, kGradeSlider, -100, 100, 0.01, &p.gradeCurve);
    add(K::Number, kContrastEdit, kContrastSpin, kContrastSlider, 0, 20000, 0.01, &p.contrast);
    add(K::Integer, kStepEdit, kStepSpin, 0, 2, 32767, 1, &stepCount_);
    add(K::Number, kEccentricityEdit, kEccentricitySpin, 0, 0, 20000, 0.01, &p.eccentricity);
    add(K::Number, kEccentricAngleEdit, kEccentricAngleSpin, kEccentricAngleDial, -180, 180,
        kDegree, &p.eccentricAngle);
    add(K::Number, kGlowWidthEdit, kGlowWidthSpin, 0, 0, 20000, 0.01, &p.glowWidth);
    add(K::Number, kGlowCurveEdit, kGlowCurveSpin, kGlowCurveSlider, -100, 100, 0.01, &p.glowCurve);
    add(K::Number, kGlowContrastEdit, kGlowContrastSpin, kGlowContrastSlider, 0, 100, 0.01,
        &p.glowContrast);
    add(K::Number, kDensityEdit, kDensitySpin, 0, 0, 100, 0.01, &p.shadowDensity);
    // The shadow offset is the only Distance entry, so it is the value that a ruler change
    // actually re-scales.
    add(K::Distance, kOffsetEdit, kOffsetSpin, 0, 0, 16383, 1, &p.shadowOffset);
    add(K::Number, kLightEdit, kLightSpin, kLightDial, -180, 180, kDegree, &p.lightAngle);
    // Passes this as the context pointer that OnLinkedChange casts back.
    linker_.SetOnChange(&OnLinkedChange, this);
}

// Runs after the linker has stored a value. The count doubles are truncated into the int32 fields
// before the controller's live update runs.
void NeonPGViewController::OnLinkedChange(void* self) {
    auto* view = static_cast<NeonPGViewController*>(self);
    view->params().trackCount = static_cast<int32_t>(view->trackCount_);
    view->params().stepCount = static_cast<int32_t>(view->stepCount_);
    view->ctrlr_.ValueChanged();
}

// The base refresh runs first. Counts are then clamped and mirrored before ShowAll, so the edits
// show the clamped counts rather than the raw record.
void NeonPGViewController::Refresh(int reason) {
    PGViewController::Refresh(reason);
    NeonPGParams& p = params();
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    // A record read from a document may hold any count; the panel holds
    // and shows the counts within their ranges.
    p.trackCount = Within(p.trackCount, 1, 32767);
    p.stepCount = Within(p.stepCount, 2, 32767);
    trackCount_ = p.trackCount;
    stepCount_ = p.stepCount;
    // A ruler changed since the last Link re-binds the links before ShowAll formats any length.
    if (linkedRuler_ != DocumentRuler())
        Link();
    linker_.ShowAll();
    platform::SetChecked(item(kMergeOverlaps), p.mergeOverlaps != 0);
    platform::SetChecked(item(kAutoLineStyle), p.autoLineStyle != 0);
    platform::SetChecked(item(kGlow), p.glowOn != 0);
    platform::SetChecked(item(kShadow), p.shadowOn != 0);
    platform::SetChecked(item(kShadowInvert), p.shadowInvert != 0);
    // A stored mode outside 0..3 shows as no selection (-1) instead of indexing past the list.
    platform::SetSelection(item(kStepMode), p.stepMode >= 0 && p.stepMode <= 3 ? p.stepMode : -1);
    EnableGroups();
}

// The step edit, its label and its spin are live only in the mode kStepModeGiven. Every id from
// kFirstShadowControl to kLastShadowControl follows the shadow check box, and the light dial is
// switched through its own object instead of as a plain item.
void NeonPGViewController::EnableGroups() {
    const NeonPGParams& p = params();
    auto enable = [&](int id, bool on) { platform::Enable(platform::GetItem(dialog_, id), on); };
    const bool given = p.stepMode == kStepModeGiven;
    for (int id : {kStepLabel, kStepEdit, kStepSpin})
        enable(id, given);
    const bool shadow = p.shadowOn != 0;
    for (int id = kFirstShadowControl; id <= kLastShadowControl; ++id)
        if (id == kLightDial)
            lightDial_.Enable(shadow);
        else
            enable(id, shadow);
}

bool NeonPGViewController::OnViewMessage(std::uint32_t code, platform::Param wparam,
                                         platform::Param lparam, platform::Param& result) {
    // Only command, notify and horizontal-scroll messages can come from linked edits, spins,
    // sliders or dials; everything else goes straight to the base class.
    if (code == platform::kMsgCommand || code == platform::kMsgNotify ||
        code == platform::kMsgHScroll) {
        // A ruler change reaches the links before the next typed length.
        if (linkedRuler_ != DocumentRuler()) {
            Link();
            linker_.ShowAll();
        }
        // A message the linker consumed is answered with 0 and stops there. Unhandled ones fall
        // through to the base class.
        if (linker_.Handle(code, wparam, lparam)) {
            result = 0;
            return true;
        }
    }
    return PGViewController::OnViewMessage(code, wparam, lparam, result);
}

// Reads the checked state of whichever control sent the command; that state is used only by the
// check-box cases. Ids this panel does not own return false so the caller can handle them. Every
// stored change ends in ValueChanged.
bool NeonPGViewController::OnKindCommand(int id, int notify) {
    NeonPGParams& p = params();
    platform::WindowId control = platform::GetItem(dialog_, id);
    const int32_t checked = platform::IsChecked(control) ? 1 : 0;
    switch (id) {
    case kMergeOverlaps:
        p.mergeOverlaps = checked;
        break;
    case kAutoLineStyle:
        p.autoLineStyle = checked;
        break;
    case kGlow:
        p.glowOn = checked;
        break;
    case kShadow:
        p.shadowOn = checked;
        EnableGroups();
        break;
    case kShadowInvert:
        p.shadowInvert = checked;
        break;
    case kStepMode: {
        // Other list notifications are consumed without storing anything or running the update.
        if (notify != platform::kNotifySelChange)
            return true;
        const int chosen = platform::GetSelection(control);
        if (chosen < 0 || chosen > 3)
            return true;
        p.stepMode = chosen;
        EnableGroups();
        break;
    }
    default: {
        // Each picture row covers the three ids from its first id. An id outside both rows is not
        // this view's command.
        const bool grade = id >= kFirstGradePicture && id < kFirstGradePicture + 3;
        const bool glow = id >= kFirstGlowPicture && id < kFirstGlowPicture + 3;
        if (!grade && !glow)
            return false;
        if (notify != platform::kNotifyClicked)
            return true;
        if (grade)
            p.gradeCurve = kPictureCurves[id - kFirstGradePicture];
        else
            p.glowCurve = kPictureCurves[id - kFirstGlowPicture];
        // The curve was written directly, bypassing the linker, so ShowAll brings the edit and
        // slider up to the new value.
        linker_.ShowAll();
        break;
    }
    }
    ctrlr_.ValueChanged();
    return true;
}

} // namespace vtg
