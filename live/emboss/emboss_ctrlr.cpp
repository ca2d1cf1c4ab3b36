// Live Emboss's panel. The numbers go through the value links; the style and
// the reverse box are stored here. Every stored change runs the live update.
#include "live/emboss/emboss_ctrlr.hpp"

#include <climits>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/angle.hpp"
#include "platform/window.hpp"

namespace vtg {

namespace {

// Falls back to points when the globals are missing or the unit lies outside
// kRulerInches..kRulerQ.
int32_t DocumentRuler() {
    const int32_t ruler = gGlobals != nullptr ? gGlobals->rulerUnits : kRulerPoints;
    return ruler >= kRulerInches && ruler <= kRulerQ ? ruler : kRulerPoints;
}

} // namespace

EmbossPGParams& EmbossPGViewController::params() const {
    return static_cast<EmbossPGCtrlr&>(ctrlr_).params();
}

void EmbossPGViewController::OnInitView() {
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    // The list order must match embossStyle 0..2 and the names the action records.
    platform::SetItems(item(kStyle), std::vector<std::string>{"通常", "明部のみ", "暗部のみ"});
    // The dial shows the direction as it lies in the document: 0° points
    // right and the angle grows counter-clockwise.
    lightDial_.AttachToItem(dialog_, kLightDial);
    platform::SetRange(item(kLightDial), -180, 180);
    lightDial_.SetZeroAngle(90);
    lightDial_.SetReversed(true);
    // Spins carry no limit of their own: the edit's clamping is the only one.
    for (int spin : {kContrastSpin, kOffsetSpin, kLightSpin, kStepsSpin}) {
        platform::SetRange(item(spin), INT_MIN, INT_MAX);
        // A single acceleration entry keeps each spin click at one step.
        platform::SetAcceleration(item(spin), {{0, 1}});
    }
    lastScrollCode = platform::kScrollEnd;
    Link();
}

void EmbossPGViewController::Link() {
    EmbossPGParams& p = params();
    // This must be set before the add calls below, which capture it for every link.
    linkedRuler_ = DocumentRuler();
    linker_ = ValueLinker(dialog_);
    auto add = [&](LinkedValue::Kind kind, int edit, int spin, int slider, double low, double high,
                   double scale, double* target) {
        LinkedValue v = vtg::Link(kind, edit, spin, slider, low, high, scale, target);
        v.ruler = linkedRuler_;
        // Distance spins move by 0.1 and all other spins by 1.
        v.spinStep = kind == LinkedValue::Kind::Distance ? 0.1 : 1.0;
        linker_.Add(v);
    };
    using K = LinkedValue::Kind;
    // Contrast 50 in the edit stores 0.5.
    add(K::Number, kContrastEdit, kContrastSpin, 0, 0, 100, 0.01, &p.contrast);
    add(K::Distance, kOffsetEdit, kOffsetSpin, 0, 0, 16383, 1, &p.offset);
    add(K::Number, kLightEdit, kLightSpin, kLightDial, -180, 180, kDegree, &p.lightAngle);
    // The integer count goes through the double steps_; OnLinkedChange copies it back into the
    // record.
    add(K::Integer, kStepsEdit, kStepsSpin, 0, 1, 32767, 1, &steps_);
    linker_.SetOnChange(&OnLinkedChange, this);
}

void EmbossPGViewController::OnLinkedChange(void* self) {
    auto* view = static_cast<EmbossPGViewController*>(self);
    // steps_ is already clamped to 1..32767 by its link.
    view->params().steps = static_cast<int32_t>(view->steps_);
    view->ctrlr_.ValueChanged();
}

void EmbossPGViewController::Refresh(int reason) {
    PGViewController::Refresh(reason);
    EmbossPGParams& p = params();
    // A record read from a document may hold any count: 0 becomes 1 and 40000 becomes 32767.
    p.steps = p.steps < 1 ? 1 : (p.steps > 32767 ? 32767 : p.steps);
    steps_ = p.steps;
    if (linkedRuler_ != DocumentRuler())
        Link();
    linker_.ShowAll();
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    // An out-of-range style shows no selection rather than a wrong one; the record itself is left
    // unchanged.
    platform::SetSelection(item(kStyle),
                           p.embossStyle >= 0 && p.embossStyle <= 2 ? p.embossStyle : -1);
    platform::SetChecked(item(kReverse), p.reverse != 0);
}

bool EmbossPGViewController::OnViewMessage(std::uint32_t code, platform::Param wparam,
                                           platform::Param lparam, platform::Param& result) {
    // Only messages that linked controls can send reach the linker; the ruler is checked first, so
    // they are read in the current units.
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

// Handles the style list and the reverse box; other ids return false so the caller deals with
// them.
bool EmbossPGViewController::OnKindCommand(int id, int notify) {
    EmbossPGParams& p = params();
    platform::WindowId control = platform::GetItem(dialog_, id);
    switch (id) {
    case kStyle: {
        // Other notifications from the list are consumed without a change.
        if (notify != platform::kNotifySelChange)
            return true;
        const int chosen = platform::GetSelection(control);
        // No selection (-1) or an unknown index leaves the record alone.
        if (chosen < 0 || chosen > 2)
            return true;
        p.embossStyle = chosen;
        break;
    }
    case kReverse:
        p.reverse = platform::IsChecked(control) ? 1 : 0;
        break;
    default:
        return false;
    }
    // The live update runs only after a value has actually been stored.
    ctrlr_.ValueChanged();
    return true;
}

} // namespace vtg
