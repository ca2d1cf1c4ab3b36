// The panels of Live Cutout and Live Shadow. The numbers go through the
// value links (parse, clamp, store converted, show again, move the slider);
// every stored change runs the live update.
#include "live/cutout/cutout_ctrlr.hpp"

#include <climits>
#include <numbers>

#include "geometry/angle.hpp"
#include "platform/window.hpp"

namespace vtg {

namespace {

// Distance links use the document's ruler unit when the globals exist and the unit lies in
// kRulerInches..kRulerQ; anything else falls back to points.
int32_t DocumentRuler() {
    const int32_t ruler = gGlobals != nullptr ? gGlobals->rulerUnits : kRulerPoints;
    return ruler >= kRulerInches && ruler <= kRulerQ ? ruler : kRulerPoints;
}

// The light dial shows the direction as it lies in the document: 0° points
// right and the angle grows counter-clockwise. Spins carry no limit of their
// own: the edit's clamping is the only one.
void InitControls(platform::WindowId dialog, QLWCircularSliderCtrl& dial, int dialId,
                  std::initializer_list<int> spins) {
    dial.AttachToItem(dialog, dialId);
    // The dial's range matches the -180..180 range of the light-angle link.
    platform::SetRange(platform::GetItem(dialog, dialId), -180, 180);
    dial.SetZeroAngle(90);
    dial.SetReversed(true);
    for (int spin : spins) {
        platform::SetRange(platform::GetItem(dialog, spin), INT_MIN, INT_MAX);
        // A single acceleration entry keeps each spin click at one step however long it is held.
        platform::SetAcceleration(platform::GetItem(dialog, spin), {{0, 1}});
    }
    lastScrollCode = platform::kScrollEnd;
}

// Builds one link in the current ruler. Distance spins move by 0.1 and all other spins by 1.
void AddLink(ValueLinker& linker, int32_t ruler, LinkedValue::Kind kind, int edit, int spin,
             int slider, double low, double high, double scale, double* target) {
    LinkedValue v = vtg::Link(kind, edit, spin, slider, low, high, scale, target);
    v.ruler = ruler;
    v.spinStep = kind == LinkedValue::Kind::Distance ? 0.1 : 1.0;
    linker.Add(v);
}

} // namespace

// --- Cutout --------------------------------------------------------------------

CutoutPGParams& CutoutPGViewController::params() const {
    // The controller behind this view must be a CutoutPGCtrlr; the cast does not check.
    return static_cast<CutoutPGCtrlr&>(ctrlr_).params();
}

void CutoutPGViewController::OnInitView() {
    // The controls are ranged and the dial attached before Link ties them to the record.
    InitControls(dialog_, lightDial_, kLightDial,
                 {kShadeSpin, kOffsetSpin, kLightSpin, kStepsSpin});
    Link();
}

void CutoutPGViewController::Link() {
    CutoutPGParams& p = params();
    // Link remembers the ruler it used. Refresh and OnViewMessage compare it with the document's
    // ruler and re-link when the units have changed.
    linkedRuler_ = DocumentRuler();
    // A fresh linker drops the old links, so re-linking never doubles them.
    linker_ = ValueLinker(dialog_);
    using K = LinkedValue::Kind;
    // Shade is shown as 0..100 and stored scaled by 0.01: 35 in the edit stores 0.35.
    AddLink(linker_, linkedRuler_, K::Number, kShadeEdit, kShadeSpin, 0, 0, 100, 0.01, &p.shade);
    AddLink(linker_, linkedRuler_, K::Distance, kOffsetEdit, kOffsetSpin, 0, 0, 16383, 1,
            &p.offset);
    // The shown degrees are stored scaled by kDegree, so the record keeps radians.
    AddLink(linker_, linkedRuler_, K::Number, kLightEdit, kLightSpin, kLightDial, -180, 180,
            kDegree, &p.lightAngle);
    // The links target doubles, so the steps count goes through steps_ and OnLinkedChange copies
    // it back into the int32 record.
    AddLink(linker_, linkedRuler_, K::Integer, kStepsEdit, kStepsSpin, 0, 1, 32767, 1, &steps_);
    linker_.SetOnChange(&OnLinkedChange, this);
}

void CutoutPGViewController::OnLinkedChange(void* self) {
    auto* view = static_cast<CutoutPGViewController*>(self);
    // steps_ has already been clamped to 1..32767 by its link, so the cast cannot overflow.
    view->params().steps = static_cast<int32_t>(view->steps_);
    // ValueChanged runs the live update with the changed record.
    view->ctrlr_.ValueChanged();
}

void CutoutPGViewController::Refresh(int reason) {
    PGViewController::Refresh(reason);
    CutoutPGParams& p = params();
    // A record read from a document may hold any count; the panel holds and
    // shows the count within its range.
    p.steps = p.steps < 1 ? 1 : (p.steps > 32767 ? 32767 : p.steps);
    steps_ = p.steps;
    // Re-linking happens before ShowAll so the values are shown in the current units.
    if (linkedRuler_ != DocumentRuler())
        Link();
    linker_.ShowAll();
}

bool CutoutPGViewController::OnViewMessage(std::uint32_t code, platform::Param wparam,
                                           platform::Param lparam, platform::Param& result) {
    // Only command, notify and horizontal-scroll messages can come from linked controls; all
    // others go straight to the base view.
    if (code == platform::kMsgCommand || code == platform::kMsgNotify ||
        code == platform::kMsgHScroll) {
        // The document's units may change while the panel is open, so the links are rebuilt before
        // the message is handled.
        if (linkedRuler_ != DocumentRuler()) {
            Link();
            linker_.ShowAll();
        }
        if (linker_.Handle(code, wparam, lparam)) {
            // A message the linker handles answers 0 and is not passed on to the base view.
            result = 0;
            return true;
        }
    }
    return PGViewController::OnViewMessage(code, wparam, lparam, result);
}

// --- Shadow --------------------------------------------------------------------

ShadowPGParams& ShadowPGViewController::params() const {
    return static_cast<ShadowPGCtrlr&>(ctrlr_).params();
}

void ShadowPGViewController::OnInitView() {
    InitControls(dialog_, lightDial_, kLightDial,
                 {kShadeSpin, kOffsetSpin, kLightSpin, kTransparencySpin});
    platform::WindowId slider = platform::GetItem(dialog_, kTransparencySlider);
    // The slider shows percent, the same 0..100 as the transparency edit it is linked to.
    platform::SetRange(slider, 0, 100);
    platform::SetPageSize(slider, 5);
    Link();
}

void ShadowPGViewController::Link() {
    ShadowPGParams& p = params();
    linkedRuler_ = DocumentRuler();
    linker_ = ValueLinker(dialog_);
    using K = LinkedValue::Kind;
    AddLink(linker_, linkedRuler_, K::Number, kShadeEdit, kShadeSpin, 0, 0, 100, 0.01, &p.shade);
    AddLink(linker_, linkedRuler_, K::Distance, kOffsetEdit, kOffsetSpin, 0, 0, 16383, 1,
            &p.offset);
    AddLink(linker_, linkedRuler_, K::Number, kLightEdit, kLightSpin, kLightDial, -180, 180,
            kDegree, &p.lightAngle);
    AddLink(linker_, linkedRuler_, K::Number, kTransparencyEdit, kTransparencySpin,
            kTransparencySlider, 0, 100, 0.01, &p.transparency);
    linker_.SetOnChange(&OnLinkedChange, this);
}

void ShadowPGViewController::OnLinkedChange(void* self) {
    // Shadow has no integer mirror to copy back, so a change only runs the update.
    static_cast<ShadowPGViewController*>(self)->ctrlr_.ValueChanged();
}

void ShadowPGViewController::Refresh(int reason) {
    PGViewController::Refresh(reason);
    if (linkedRuler_ != DocumentRuler())
        Link();
    linker_.ShowAll();
}

bool ShadowPGViewController::OnViewMessage(std::uint32_t code, platform::Param wparam,
                                           platform::Param lparam, platform::Param& result) {
    if (code == platform::kMsgCommand || code == platform::kMsgNotify ||
        code == platform::kMsgHScroll) {
        if (linkedRuler_ != DocumentRuler()) {
            Link();
            linker_.ShowAll();
        }
        if (linker_.Handle(code, wparam, lparam)) {
            result = 0;
            return true;
        }
    }
    return PGViewController::OnViewMessage(code, wparam, lparam, result);
}

} // namespace vtg
