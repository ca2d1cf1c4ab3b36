// Live Trail's panel. The numbers go through the value links; the stacking
// buttons, spacing radios, the "算出" button, the centre check box and the
// colour commands of the two target groups are handled here.
#include "live/trail/trail_ctrlr.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "core/suite_set.hpp"
#include "geometry/angle.hpp"
#include "host/api/vtg_document_suite.h"
#include "host/api/vtg_paint_style_suite.h"
#include "live/paint_normalize.hpp"
#include "live/trail/trail_generator.hpp"
#include "platform/system.hpp"
#include "platform/window.hpp"

namespace vtg {

namespace {

// Each side's target is one of these: the object's own fill, its own stroke, the given colour, or
// none. kUnsetKind marks the colour's kind while the target is the object's own paint.
constexpr int32_t kOwnFill = 0, kOwnStroke = 1, kGiven = 2, kNone = 3;
constexpr int32_t kUnsetKind = -1;

// Falls back to the unknown model both when the document suite is absent and when the host call
// fails, so callers test one value.
int32_t ColourModel() {
    int32_t model = kVtgColorModelUnknown;
    if (sDocument == nullptr || sDocument->GetColorModel(&model) != kNoErr)
        return kVtgColorModelUnknown;
    return model;
}

// The black of the document's colour model; unchanged when the host cannot
// tell.
void SetDocumentBlack(ColorSpec& colour) {
    // Gray stores ink, so black there is 1 in the first channel, while RGB black is all zeros and
    // CMYK black is K at 1; the unused channels are zeroed as ToSpec does.
    switch (ColourModel()) {
    case kVtgColorModelGray:
        colour = ColorSpec{kVtgColorGray, {1, 0, 0, 0}};
        break;
    case kVtgColorModelRGB:
        colour = ColorSpec{kVtgColorRGB, {0, 0, 0, 0}};
        break;
    case kVtgColorModelCMYK:
        colour = ColorSpec{kVtgColorProcess, {0, 0, 0, 1}};
        break;
    default:
        break;
    }
}

// Channels the colour's kind does not use are zeroed, so leftover values never make
// SetTrailColourTarget's byte comparison report a change.
ColorSpec ToSpec(const VtgColor& c) {
    ColorSpec stored{c.kind, {c.c[0], c.c[1], c.c[2], c.c[3]}};
    if (c.kind == kVtgColorGray)
        stored.c[1] = stored.c[2] = stored.c[3] = 0;
    else if (c.kind == kVtgColorRGB)
        stored.c[3] = 0;
    return stored;
}

// The host's colour picker on `colour` in the document's model; true when
// the user accepted a colour.
bool PickTarget(ColorSpec& colour) {
    // Without the paint-style suite there is no picker, so the colour is left as it was.
    if (sPaintStyle == nullptr)
        return false;
    int32_t model = ColourModel();
    // A document whose model cannot be read is offered the picker in RGB.
    if (model == kVtgColorModelUnknown)
        model = kVtgColorModelRGB;
    VtgColor c = TrailColour(colour);
    // An unset or none colour cannot seed the picker. It starts from the document's white, or from
    // gray 0 if that is still not a plain colour; the preview shows gray 0 as white too.
    if (c.kind != kVtgColorGray && c.kind != kVtgColorProcess && c.kind != kVtgColorRGB) {
        ColorSpec white = colour;
        SetDocumentWhite(white);
        c = TrailColour(white);
        if (!IsPlainColour(c.kind))
            c = TrailColour(ColorSpec{kVtgColorGray, {0, 0, 0, 0}});
    }
    // A cancelled or failed pick leaves `colour` and the target untouched.
    if (sPaintStyle->PickColor("カラー", model, &c) != kNoErr)
        return false;
    colour = ToSpec(c);
    return true;
}

// The current paint's fill (or stroke) as the target colour.
void TakeCurrentPaint(ColorSpec& colour, int32_t& target, bool stroke) {
    VtgFillStyle fill{};
    VtgStrokeStyle line{};
    // When the current paint cannot be read, the target still becomes a given colour: process with
    // all four channels at 0.
    if (sPaintStyle == nullptr || sPaintStyle->GetCurrentPaint(&fill, &line) != kNoErr) {
        colour = ColorSpec{kVtgColorProcess, {0, 0, 0, 0}};
        target = kGiven;
        return;
    }
    const int32_t on = stroke ? line.on : fill.on;
    const VtgColor& paint = stroke ? line.color : fill.color;
    // A paint that is off or none sets the target to none and keeps the stored colour.
    if (on == 0 || paint.kind == kVtgColorNone) {
        target = kNone;
        return;
    }
    VtgColor plain = paint;
    // A spot colour is replaced by its process equivalent; without one it counts as unusable.
    if (paint.kind == kVtgColorSpot && !ProcessEquivalent(paint, plain))
        plain.kind = kVtgColorNone;
    const bool usable =
        plain.kind == kVtgColorGray || plain.kind == kVtgColorProcess || plain.kind == kVtgColorRGB;
    const bool negative =
        std::any_of(std::begin(plain.c), std::end(plain.c), [](double v) { return v < 0; });
    // An unusable or negative colour keeps the previous stored colour, but the target is still set
    // to the given colour.
    if (usable && !negative)
        colour = ToSpec(plain);
    target = kGiven;
}

int Byte(double v) {
    return static_cast<int>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0) * 255));
}

} // namespace

// Commands 1 to 5 act on the fill and 6 to 10 on the stroke, in the order current paint (picker
// with Alt), own paint, white, black, none; 11 swaps the two sides. For example, command 9 is the
// stroke with (9 - 1) % 5 = 3, which gives black. Other numbers change nothing. The result is true
// only when the record's bytes differ afterwards.
bool SetTrailColourTarget(TrailPGParams& p, int command, bool alt) {
    const TrailPGParams before = p;
    if (command == 11) {
        std::swap(p.fillColour, p.strokeColour);
        std::swap(p.fillTarget, p.strokeTarget);
    } else if (command >= 1 && command <= 10) {
        const bool stroke = command > 5;
        ColorSpec& colour = stroke ? p.strokeColour : p.fillColour;
        int32_t& target = stroke ? p.strokeTarget : p.fillTarget;
        switch ((command - 1) % 5) {
        case 0:
            if (alt) {
                if (PickTarget(colour))
                    target = kGiven;
            } else {
                TakeCurrentPaint(colour, target, stroke);
            }
            break;
        case 1:
            target = stroke ? kOwnStroke : kOwnFill;
            colour.kind = kUnsetKind;
            break;
        case 2:
            SetDocumentWhite(colour);
            target = kGiven;
            break;
        case 3:
            SetDocumentBlack(colour);
            target = kGiven;
            break;
        default:
            colour.kind = kVtgColorNone;
            target = kNone;
            break;
        }
    }
    return std::memcmp(&before, &p, sizeof p) != 0;
}

// Gray is shown as 1 minus its ink, so 0.25 becomes Byte(0.75) = 191. In process colour K darkens
// all three channels: C, M and Y at 0 with K at 0.5 give 128 each. Unset and none show as white.
platform::Color TrailPreviewColour(const ColorSpec& c) {
    switch (c.kind) {
    case kVtgColorGray: {
        const int v = Byte(1 - c.c[0]);
        return platform::Rgb(v, v, v);
    }
    case kVtgColorProcess: {
        const double k = 1 - std::clamp(c.c[3], 0.0, 1.0);
        return platform::Rgb(Byte((1 - c.c[0]) * k), Byte((1 - c.c[1]) * k),
                             Byte((1 - c.c[2]) * k));
    }
    case kVtgColorRGB:
        return platform::Rgb(Byte(c.c[0]), Byte(c.c[1]), Byte(c.c[2]));
    default:
        return platform::Rgb(255, 255, 255);
    }
}

// Only given colours of a plain kind get a label; every other kind gets the empty text.
const char* TrailKindLabel(const ColorSpec& c) {
    switch (c.kind) {
    case kVtgColorGray:
        return "K";
    case kVtgColorProcess:
        return "CMYK";
    case kVtgColorRGB:
        return "RGB";
    default:
        return "";
    }
}

TrailPGParams& TrailPGViewController::params() const {
    return static_cast<TrailPGCtrlr&>(ctrlr_).params();
}

// Every control is attached and given its range before the base class's initialisation runs.
void TrailPGViewController::OnInitView() {
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    platform::SetRange(item(kRotationSlider), -360, 360);
    platform::SetRange(item(kScaleHSlider), -200, 200);
    platform::SetRange(item(kScaleVSlider), -200, 200);
    for (int slider : {kRotationSlider, kScaleHSlider, kScaleVSlider})
        platform::SetPageSize(item(slider), 5);
    // The sliders run from 0 to 800, while the distance edits accept up to 16383.
    for (int slider : {kCentreDistanceSlider, kTailDistanceSlider}) {
        platform::SetRange(item(slider), 0, 800);
        platform::SetPageSize(item(slider), 1);
    }
    // The dials show the direction as it lies in the document: 0° points
    // right and the angle grows counter-clockwise.
    for (auto [dial, id] :
         {std::pair{&centreDial_, int{kCentreDial}}, std::pair{&tailDial_, int{kTailDial}}}) {
        dial->AttachToItem(dialog_, id);
        platform::SetRange(item(id), -180, 180);
        dial->SetZeroAngle(90);
        dial->SetReversed(true);
    }
    // The two stacking buttons and their pictures use consecutive ids.
    for (int i = 0; i < 2; ++i) {
        stackButtons_[i].AttachToItem(dialog_, kStackAbove + i);
        stackButtons_[i].SetBitmap(kStackPictures + i);
    }
    // The fill chips and the stroke chips share the same four pictures; the stroke chips sit at
    // index 4 and up in chips_.
    for (int i = 0; i < 4; ++i) {
        chips_[i].AttachToItem(dialog_, kFirstFillChip + i);
        chips_[i].SetBitmap(kChipPictures + i);
        chips_[4 + i].AttachToItem(dialog_, kFirstStrokeChip + i);
        chips_[4 + i].SetBitmap(kChipPictures + i);
    }
    swap_.AttachToItem(dialog_, kSwap);
    swap_.SetBitmap(kSwapPicture);
    icons_[0].AttachToItem(dialog_, kFillIcon);
    icons_[1].AttachToItem(dialog_, kStrokeIcon);
    swatches_[0].AttachToItem(dialog_, kFillSwatch);
    swatches_[1].AttachToItem(dialog_, kStrokeSwatch);
    LinkedPGViewController::OnInitView();
}

void TrailPGViewController::AddLinks() {
    TrailPGParams& p = params();
    using K = LinkedValue::Kind;
    AddLink(K::Number, kStartDensityEdit, kStartDensitySpin, 0, 0, 100, 0.01, &p.startDensity);
    // The step count is linked through the double steps_ and copied into the record's integer in
    // OnLinkedValue.
    AddLink(K::Integer, kStepsEdit, kStepsSpin, 0, 1, 32767, 1, &steps_);
    AddLink(K::Number, kEndDensityEdit, kEndDensitySpin, 0, 0, 100, 0.01, &p.endDensity);
    AddLink(K::Number, kEndOpacityEdit, kEndOpacitySpin, 0, 0, 100, 0.01, &p.endOpacity);
    AddLink(K::Number, kRotationEdit, kRotationSpin, kRotationSlider, -36000, 36000, kDegree,
            &p.rotation);
    AddLink(K::Number, kScaleHEdit, kScaleHSpin, kScaleHSlider, -20000, 20000, 0.01, &p.endScale.x);
    AddLink(K::Number, kScaleVEdit, kScaleVSpin, kScaleVSlider, -20000, 20000, 0.01, &p.endScale.y);
    AddLink(K::Number, kCentreAngleEdit, kCentreAngleSpin, kCentreDial, -180, 180, kDegree,
            &p.centreAngle);
    AddLink(K::Distance, kCentreDistanceEdit, kCentreDistanceSpin, kCentreDistanceSlider, 0, 16383,
            1, &p.centreDistance);
    AddLink(K::Number, kTailAngleEdit, kTailAngleSpin, kTailDial, -180, 180, kDegree, &p.tailAngle);
    AddLink(K::Distance, kTailDistanceEdit, kTailDistanceSpin, kTailDistanceSlider, 0, 16383, 1,
            &p.tailDistance);
}

// Runs after any linked edit, so the two offsets always follow the distance and angle. Angles are
// in radians: a distance of 10 at 90° gives about (0, 10).
void TrailPGViewController::OnLinkedValue() {
    TrailPGParams& p = params();
    p.steps = static_cast<int32_t>(steps_);
    // With Shift held the two sizes move together.
    if (platform::IsKeyDown(platform::Modifier::Shift)) {
        if (p.endScale.x != lastScale_.x)
            p.endScale.y = p.endScale.x;
        else if (p.endScale.y != lastScale_.y)
            p.endScale.x = p.endScale.y;
        linker_.ShowAll();
    }
    // Recorded after every edit, so the next Shift edit compares against the latest values.
    lastScale_ = p.endScale;
    p.centreOffset = {p.centreDistance * std::cos(p.centreAngle),
                      p.centreDistance * std::sin(p.centreAngle)};
    p.tailOffset = {p.tailDistance * std::cos(p.tailAngle), p.tailDistance * std::sin(p.tailAngle)};
}

void TrailPGViewController::Refresh(int reason) {
    TrailPGParams& p = params();
    // A record read from a document may hold any count; the panel holds
    // and shows it within its range.
    p.steps = std::clamp(p.steps, 1, 32767);
    // steps_ and lastScale_ are set before the base refresh, so the links show the clamped count
    // and the Shift comparison starts from the record.
    steps_ = p.steps;
    lastScale_ = p.endScale;
    LinkedPGViewController::Refresh(reason);
    platform::SetChecked(platform::GetItem(dialog_, kShowCentre), p.showCentre != 0);
    ShowChoices();
}

void TrailPGViewController::ShowChoices() {
    const TrailPGParams& p = params();
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    platform::SetChecked(item(kStackAbove), p.stacking == 0);
    platform::SetChecked(item(kStackBelow), p.stacking != 0);
    for (int i = 0; i < 3; ++i)
        platform::SetChecked(item(kFirstSpacing + i), p.spacing == i);
    ShowTarget(kFillSwatch, kFillIcon, kFillLabel, p.fillTarget, p.fillColour);
    ShowTarget(kStrokeSwatch, kStrokeIcon, kStrokeLabel, p.strokeTarget, p.strokeColour);
}

// The fill or stroke side is found from the swatch id. A given colour shows its swatch and label.
// Any other target shows the icon instead: the own-paint picture, the none picture (the fourth
// chip), or otherwise the cross.
void TrailPGViewController::ShowTarget(int swatch, int icon, int label, int32_t target,
                                       const ColorSpec& colour) {
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    const bool given = target == kGiven;
    const int i = swatch == kFillSwatch ? 0 : 1;
    swatches_[i].SetColor(TrailPreviewColour(colour));
    const int32_t own = i == 0 ? kOwnFill : kOwnStroke;
    icons_[i].SetBitmap(target == own     ? kChipPictures
                        : target == kNone ? kChipPictures + 3
                                          : kCrossPicture);
    platform::Show(item(swatch), given);
    platform::Show(item(icon), !given);
    platform::SetText(item(label), given ? TrailKindLabel(colour) : "");
    platform::Redraw(item(swatch));
    platform::Redraw(item(icon));
}

// Alt is read at the click. The panel is redrawn and the controller notified only when the record
// actually changed.
void TrailPGViewController::ColourCommand(int command) {
    const bool alt = platform::IsKeyDown(platform::Modifier::Alt);
    if (!SetTrailColourTarget(params(), command, alt))
        return;
    ShowChoices();
    ctrlr_.ValueChanged();
}

bool TrailPGViewController::OnKindCommand(int id, int notify) {
    TrailPGParams& p = params();
    platform::WindowId control = platform::GetItem(dialog_, id);
    switch (id) {
    case kStackAbove:
    case kStackBelow:
        // Other notifications from these buttons are consumed without a change.
        if (notify != platform::kNotifyClicked)
            return true;
        p.stacking = id == kStackBelow ? 1 : 0;
        ShowChoices();
        break;
    case kFirstSpacing:
    case kFirstSpacing + 1:
    case kFirstSpacing + 2:
        if (notify != platform::kNotifyClicked)
            return true;
        p.spacing = id - kFirstSpacing;
        break;
    case kShowCentre:
        // The check box takes its state on any notification, not only clicks.
        p.showCentre = platform::IsChecked(control) ? 1 : 0;
        break;
    case kComputeStart: {
        if (notify != platform::kNotifyClicked)
            return true;
        // The number the steps edit holds now, typed or not.
        const std::string text = platform::GetText(platform::GetItem(dialog_, kStepsEdit));
        const double n = std::strtod(text.c_str(), nullptr);
        // With the text "4" the start is 1 - 1/4 = 0.75. Text that does not parse reads as 0 and
        // gives 1. A negative count, such as -1, gives 2, which the clamp brings back to 1.
        const double start = n == 0 || !std::isfinite(n) ? 1.0 : 1 - 1 / n;
        p.startDensity = std::clamp(start, 0.0, 1.0);
        linker_.ShowAll();
        break;
    }
    case kFillSwatch:
    case kFillIcon:
        ColourCommand(1);
        // Colour commands return here because ColourCommand notifies the controller itself, and
        // only on a change.
        return true;
    case kStrokeSwatch:
    case kStrokeIcon:
        ColourCommand(6);
        return true;
    case kSwap:
        ColourCommand(11);
        return true;
    default:
        if (id >= kFirstFillChip && id < kFirstFillChip + 4) {
            ColourCommand(2 + id - kFirstFillChip);
            return true;
        }
        if (id >= kFirstStrokeChip && id < kFirstStrokeChip + 4) {
            ColourCommand(7 + id - kFirstStrokeChip);
            return true;
        }
        // Ids not handled here are left to the caller.
        return false;
    }
    // Reached only by the stacking, spacing, centre and compute cases.
    ctrlr_.ValueChanged();
    return true;
}

} // namespace vtg
