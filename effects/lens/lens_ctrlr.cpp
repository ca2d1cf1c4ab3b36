/*
 * Drives the Lens effect's live edit and its dialog. Apply runs ApplyLens on the record and keeps
 * the placed lens area in lens_. After each preview update, DrawArea outlines that area as a blue
 * guide ellipse in the current layer. The guide's handle is held in areaPath_, and every update
 * and the end of the dialog delete the old guide first, so at most one exists. The dialog links
 * edit, spin and slider controls to the record's fields and keeps a local cycle count and the last
 * size seen, for Shift-linked sizing. It also shows only the rows of the chosen lens kind.
 */
#include "effects/lens/lens_ctrlr.hpp"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "core/suite_set.hpp"
#include "geometry/angle.hpp"
#include "platform/system.hpp"

namespace vtg {
namespace {

using K = EffectKey;
using PL = LensEffectParams;

// The key table addresses each coordinate on its own, so the offset of x or y inside VtgPoint is
// added to the offset of the point field in the record.
constexpr std::size_t kOpticalH = offsetof(PL, opticalAmount) + offsetof(VtgPoint, x);
constexpr std::size_t kOpticalV = offsetof(PL, opticalAmount) + offsetof(VtgPoint, y);
constexpr std::size_t kCentreH = offsetof(PL, centerRatio) + offsetof(VtgPoint, x);
constexpr std::size_t kCentreV = offsetof(PL, centerRatio) + offsetof(VtgPoint, y);
constexpr std::size_t kSizeH = offsetof(PL, sizeRatio) + offsetof(VtgPoint, x);
constexpr std::size_t kSizeV = offsetof(PL, sizeRatio) + offsetof(VtgPoint, y);

// Each entry gives a key name, its value type, its byte offset into LensEffectParams and how two
// values blend: Mix for reals, Choice for integers, Either for the flag.
const EffectKey kLensKeys[] = {
    {"transform", K::Type::Integer, offsetof(PL, lensKind), K::Blend::Choice},
    {"fishEyeAmount", K::Type::Real, offsetof(PL, fishEyeAmount), K::Blend::Mix, true, 0},
    {"lupeAmount", K::Type::Real, offsetof(PL, lupeAmount), K::Blend::Mix, true, 1},
    {"twirlAmount", K::Type::Real, offsetof(PL, twirlAmount), K::Blend::Mix, true, 0},
    {"twirlCycle", K::Type::Integer, offsetof(PL, twirlCycle), K::Blend::Choice},
    {"opticalAmount.h", K::Type::Real, kOpticalH, K::Blend::Mix},
    {"opticalAmount.v", K::Type::Real, kOpticalV, K::Blend::Mix},
    {"group_f", K::Type::Boolean, offsetof(PL, group_f), K::Blend::Either},
    {"lensStyle", K::Type::Integer, offsetof(PL, lensShape), K::Blend::Choice},
    {"centerRatio.h", K::Type::Real, kCentreH, K::Blend::Mix},
    {"centerRatio.v", K::Type::Real, kCentreV, K::Blend::Mix},
    {"sizeRatio.h", K::Type::Real, kSizeH, K::Blend::Mix},
    {"sizeRatio.v", K::Type::Real, kSizeV, K::Blend::Mix},
};

// Indexed by lensKind 0 .. 3; ShowKindRows checks the range before reading.
constexpr const char* kKindNames[] = {"魚眼レンズ", "拡大レンズ", "旋回レンズ", "トーンレンズ"};
constexpr double kQuadrant = 0.55229; // handle length of a circle quadrant per radius

} // namespace

const EffectInfo kLensEffectInfo = {kEffectLens,   &kLensEffectType,
                                    kLensKeys,     "__QrLw_VERTiGON4Lens_v5_PrefsPrefix__",
                                    "レンズ 効果", "effect_Lens"};

LensEffectCtrlr::LensEffectCtrlr(LensEffectParams* params) : EffectCtrlr(kLensEffectInfo, params) {}

ErrorCode LensEffectCtrlr::Apply(const void* record, ArtHandle art) {
    // lens_ receives the area the lens was placed on, which DrawArea reads later. When ApplyLens
    // returns before placing (kind out of range, bounds unavailable), lens_ keeps its previous
    // value.
    return ApplyLens(*static_cast<const LensEffectParams*>(record), art, &lens_);
}

std::unique_ptr<EffectDialogController> LensEffectCtrlr::MakeDialog() {
    return std::make_unique<LensDialogController>(*this);
}

void LensEffectCtrlr::BeforeEdit() {
    // Drops any guide handle without deleting it and turns the area display on for each new edit.
    areaPath_ = nullptr;
    showArea_ = 1;
}

void LensEffectCtrlr::AfterDialog() {
    DeleteArea();
}

void LensEffectCtrlr::DeleteArea() {
    if (areaPath_ == nullptr)
        return;
    ArtHandle path = areaPath_;
    areaPath_ = nullptr; // never deleted twice, whatever the host answers
    int32_t valid = 0;
    // The path is deleted only when the host still reports it as valid art, so a stale handle
    // never reaches DeleteArt.
    if (sArt->IsValidArt(path, &valid) == kNoErr && valid != 0)
        sArt->DeleteArt(path);
}

ErrorCode LensEffectCtrlr::UpdatePreview() {
    // Removing the old guide before every update keeps at most one guide in the document.
    DeleteArea();
    ErrorCode err = EffectCtrlr::UpdatePreview();
    // The guide is drawn only while the dialog is open, preview is on, the area box is checked and
    // live editing is active; the redraw shows it at once.
    if (dialog_ != nullptr && preview_ && showArea_ != 0 && liveEdit_) {
        DrawArea();
        sDocument->Redraw();
    }
    return err;
}

// The lens area as a guide path: an ellipse of four anchors (top, right,
// bottom, left) around the lens centre. A failure leaves no guide.
void LensEffectCtrlr::DrawArea() {
    const double hw = lens_.size.x / 2, hh = lens_.size.y / 2;
    const double cx = lens_.centre.x, cy = lens_.centre.y;
    // The negated comparisons also reject NaN sizes, and the finiteness test of the sum catches an
    // infinite or NaN value in any of the four numbers.
    if (!(hw > 0) || !(hh > 0) || !std::isfinite(hw + hh + cx + cy))
        return;
    // For a 100 x 60 lens, hw = 50 and hh = 30, giving handle offsets kx ≈ 27.6 and ky ≈ 16.6.
    const double kx = kQuadrant * hw, ky = kQuadrant * hh;
    // Each segment is anchor, in handle, out handle. The top anchor's out handle points right, so
    // the path runs clockwise: top, right, bottom, left.
    PathSegment s[4] = {
        {{cx, cy + hh}, {cx - kx, cy + hh}, {cx + kx, cy + hh}, 0},
        {{cx + hw, cy}, {cx + hw, cy + ky}, {cx + hw, cy - ky}, 0},
        {{cx, cy - hh}, {cx + kx, cy - hh}, {cx - kx, cy - hh}, 0},
        {{cx - hw, cy}, {cx - hw, cy - ky}, {cx - hw, cy + ky}, 0},
    };
    LayerHandle layer = nullptr;
    ArtHandle group = nullptr, path = nullptr;
    // The guide is placed on top inside the current layer's group. Up to here nothing has been
    // created, so a failure needs no cleanup.
    if (sDocument->GetCurrentLayer(&layer) != kNoErr ||
        sDocument->GetLayerGroup(layer, &group) != kNoErr ||
        sArt->NewArt(kVtgArtPath, kVtgPlaceInsideOnTop, group, &path) != kNoErr)
        return;
    VtgPathStyle style{};
    style.fill.on = 0;
    style.fill.color.kind = kVtgColorNone;
    style.stroke.on = 1;
    style.stroke.color.kind = kVtgColorRGB;
    style.stroke.color.c[0] = 0.0;
    style.stroke.color.c[1] = 0.6;
    style.stroke.color.c[2] = 1.0;
    style.stroke.width = 1;
    style.stroke.miterLimit = 4;
    // If any step fails after the path exists, it is removed so no half-built path stays in the
    // document.
    if (sPath->SetPathSegmentCount(path, 4) != kNoErr ||
        sPath->SetPathSegments(path, 0, 4, s) != kNoErr ||
        sPath->SetPathClosed(path, 1) != kNoErr || sPath->SetPathStyle(path, &style) != kNoErr ||
        sArt->SetArtAttributes(path, kVtgArtGuide, kVtgArtGuide) != kNoErr) {
        sArt->DeleteArt(path);
        return;
    }
    // The handle is recorded only once the guide is complete, so DeleteArea only ever removes a
    // finished guide.
    areaPath_ = path;
}

// --- the dialog -----------------------------------------------------------------------

void LensDialogController::InitControls() {
    auto* p = static_cast<LensEffectParams*>(owner_.params());
    platform::Show(item(kFirstKind + 3), false); // the tone lens is the tool's
    AddChoice(kFirstKind, 4, &p->lensKind, true);
    AddChoice(kInscribed, 2, &p->lensShape, false);
    AddCheck(kGroup, &p->group_f);
    AddCheck(kShowArea, lens_.showAreaField());
    // Each linked value ties an edit field, a spin control and a slider (0 for none) to a target,
    // with a range lo .. hi and a scale; moveSlider is set per call.
    auto add = [&](int edit, int spin, int slider, double lo, double hi, double scale,
                   double* target, bool moveSlider) {
        LinkedValue v = Link(LinkedValue::Kind::Number, edit, spin, slider, lo, hi, scale, target);
        v.moveSlider = moveSlider;
        linker_.Add(v);
    };
    add(kThicknessEdit, kThicknessSpin, kThicknessSlider, -100, 100, 0.01, &p->fishEyeAmount,
        false);
    add(kZoomEdit, kZoomSpin, kZoomSlider, 100, 20000, 0.01, &p->lupeAmount, false);
    add(kAngleEdit, kAngleSpin, kAngleSlider, -36000, 36000, kDegree, &p->twirlAmount, false);
    // A twirlCycle below 1 is shown as 1. The dialog edits the double cycle_, and OnLensChange
    // copies it back into the record.
    cycle_ = p->twirlCycle < 1 ? 1 : p->twirlCycle;
    add(kCycleEdit, kCycleSpin, 0, 1, 4000, 1, &cycle_, true);
    add(kMinWidthEdit, kMinWidthSpin, 0, 0, 100, 0.01, &p->opticalAmount.x, true);
    add(kMinHeightEdit, kMinHeightSpin, 0, 0, 100, 0.01, &p->opticalAmount.y, true);
    add(kOffsetHEdit, kOffsetHSpin, kOffsetHSlider, -20000, 20000, 0.01, &p->centerRatio.x, true);
    add(kOffsetVEdit, kOffsetVSpin, kOffsetVSlider, -20000, 20000, 0.01, &p->centerRatio.y, true);
    add(kWidthEdit, kWidthSpin, kWidthSlider, 1, 20000, 0.01, &p->sizeRatio.x, true);
    add(kHeightEdit, kHeightSpin, kHeightSlider, 1, 20000, 0.01, &p->sizeRatio.y, true);
    // The slider ranges are narrower than the edit ranges; for example, the zoom slider stops at
    // 400 while its edit field accepts up to 20000.
    SetSlider(kThicknessSlider, -100, 100);
    SetSlider(kZoomSlider, 100, 400);
    SetSlider(kAngleSlider, -720, 720);
    for (int s : {kOffsetHSlider, kOffsetVSlider})
        SetSlider(s, -100, 100, 5);
    for (int s : {kWidthSlider, kHeightSlider})
        SetSlider(s, 1, 200, 5);
    // size_ holds the size last seen, so OnLensChange can tell which of the two values the user
    // changed.
    size_ = p->sizeRatio;
    linker_.SetOnChange(&OnLensChange, this);
}

void LensDialogController::OnLensChange(void* self) {
    auto* d = static_cast<LensDialogController*>(self);
    auto* p = static_cast<LensEffectParams*>(d->owner_.params());
    // The conversion truncates cycle_ to an integer on every change.
    p->twirlCycle = static_cast<int32_t>(d->cycle_);
    // With Shift held the width and the height change together.
    if (platform::IsKeyDown(platform::Modifier::Shift)) {
        // Example: with size_ (1, 1), typing a width of 1.5 while Shift is held sets the height to
        // 1.5 as well. ShowAll then refreshes the controls to show the copied value.
        if (p->sizeRatio.x != d->size_.x)
            p->sizeRatio.y = p->sizeRatio.x;
        else if (p->sizeRatio.y != d->size_.y)
            p->sizeRatio.x = p->sizeRatio.y;
        d->linker_.ShowAll();
    }
    // This is stored after the linking, so the next change is compared against the linked values.
    d->size_ = p->sizeRatio;
    d->Changed();
}

void LensDialogController::ShowKindRows() {
    const int32_t kind = static_cast<LensEffectParams*>(owner_.params())->lensKind;
    auto show = [&](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            platform::Show(item(id), on);
    };
    // Each group of control ids is the row set of one kind. An unknown kind hides all four groups
    // and clears the name.
    show({1784, 1785, 1786, 1815}, kind == kLensFisheye);
    show({1787, 1788, 1789, 1816}, kind == kLensMagnifier);
    show({1790, 1791, 1792, 1817, 1793, 1794, 1795}, kind == kLensTwirl);
    show({1796, 1797, 1798, 1799, 1800, 1801, 1802}, kind == kLensTone);
    platform::SetText(item(kKindName), kind >= 0 && kind <= 3 ? kKindNames[kind] : "");
}

void LensDialogController::Refresh() {
    auto* p = static_cast<LensEffectParams*>(owner_.params());
    // cycle_ and size_ are reloaded from the record before the base refresh, so the linked
    // controls and the Shift comparison start from the record's values.
    cycle_ = p->twirlCycle < 1 ? 1 : p->twirlCycle;
    size_ = p->sizeRatio;
    EffectDialogController::Refresh();
    ShowKindRows();
}

void LensDialogController::ChoiceChanged(int firstId) {
    if (firstId == kFirstKind)
        ShowKindRows();
    // Unchecking the area box removes the guide at once instead of waiting for the next preview.
    if (firstId == kShowArea && !lens_.showArea()) {
        lens_.DeleteArea();
        sDocument->Redraw();
    }
}

} // namespace vtg
