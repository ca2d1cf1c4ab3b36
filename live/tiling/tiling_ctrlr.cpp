// Live Tiling's panel. The numbers go through the value links (the gaps
// have an edit per spacing mode in the same place); the choices and check
// boxes are handled here.
#include "live/tiling/tiling_ctrlr.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/angle.hpp"
#include "platform/window.hpp"

namespace vtg {

namespace {

// Index 0 is the relative mode and index 1 the absolute one, matching the choice's selection and
// `spacingMode` (nonzero means absolute).
const char* const kSpacingModeNames[] = {"相対スペース(%):", "絶対スペース:"};

// A check box with the amount it switches on: check, edit, spin.
struct CheckedAmount {
    int check, edit, spin;
    int32_t TilingPGParams::*flag;
    double TilingPGParams::*amount;
    double low, high, scale;
};
// Each row's edit and spin are linked to the amount in AddLinks, while its check box is read in
// OnKindCommand and shown in Refresh; the low, high and scale columns go to AddLink unchanged.
const CheckedAmount kAmounts[] = {
    {1872, 1890, 1895, &TilingPGParams::jitterOffsetHOn, &TilingPGParams::jitterOffsetH, 0, 100,
     0.01},
    {1876, 1891, 1896, &TilingPGParams::jitterOffsetVOn, &TilingPGParams::jitterOffsetV, 0, 100,
     0.01},
    {1877, 1892, 1897, &TilingPGParams::jitterSizeHOn, &TilingPGParams::jitterSizeH, 0, 100, 0.01},
    {1878, 1893, 1898, &TilingPGParams::jitterSizeVOn, &TilingPGParams::jitterSizeV, 0, 100, 0.01},
    {1879, 1894, 1899, &TilingPGParams::jitterAngleOn, &TilingPGParams::jitterAngle, 0, 180,
     kDegree},
    {1871, 1537, 1538, &TilingPGParams::scaleHOn, &TilingPGParams::scaleH, -20000, 20000, 0.01},
    {1873, 1539, 1540, &TilingPGParams::scaleVOn, &TilingPGParams::scaleV, -20000, 20000, 0.01},
    {1874, 1542, 1543, &TilingPGParams::rotateHOn, &TilingPGParams::rotateH, -36000, 36000,
     kDegree},
    {1875, 1544, 1545, &TilingPGParams::rotateVOn, &TilingPGParams::rotateV, -36000, 36000,
     kDegree},
};

// The plain check boxes and their fields.
struct Check {
    int id;
    int32_t TilingPGParams::*flag;
};
// Each of these writes 1 or 0 into its field when clicked and then re-runs EnableGroups, since the
// random-scale box decides whether the cumulative box is enabled.
const Check kChecks[] = {
    {TilingPGViewController::kCheckerboard, &TilingPGParams::checkerboard},
    {TilingPGViewController::kOffsetOn, &TilingPGParams::offsetOn},
    {TilingPGViewController::kCumulative, &TilingPGParams::cumulative},
    {TilingPGViewController::kRandomScaleOn, &TilingPGParams::randomScaleOn},
    {TilingPGViewController::kMask, &TilingPGParams::mask},
    {TilingPGViewController::kResizeSpacing, &TilingPGParams::resizeSpacing},
    {TilingPGViewController::kReproduce, &TilingPGParams::reproduceRandom},
};

// The radio pairs: first id (value 0), second id (value 1), field.
struct Pair {
    int first, second;
    int32_t TilingPGParams::*field;
};
// A field value of 1 checks the second button; Refresh checks the first for any other value, so an
// unexpected stored number shows as the first choice.
const Pair kPairs[] = {
    {TilingPGViewController::kOffsetRows, TilingPGViewController::kOffsetColumns,
     &TilingPGParams::offsetDirection},
    {TilingPGViewController::kOverlapHUp, TilingPGViewController::kOverlapHDown,
     &TilingPGParams::overlapH},
    {TilingPGViewController::kOverlapVUp, TilingPGViewController::kOverlapVDown,
     &TilingPGParams::overlapV},
};

} // namespace

// Rescales both gaps by the selected source's bounds when switching modes, e.g. a width of 200
// turns a relative 0.1 into an absolute 20, and 20 back into 0.1. With no selected source the gaps
// are left as they are.
void ConvertTilingSpacing(bool absolute, double& gapH, double& gapV) {
    VtgRect box{};
    if (!SelectedSourceBounds(box))
        return;
    // Height is top minus bottom, so a box with top above bottom gives a positive size.
    const double w = box.right - box.left, h = box.top - box.bottom;
    auto convert = [absolute](double& gap, double size) {
        // Without a size to go by the number stays and is read in the new mode.
        if (!(size > 0) || !std::isfinite(size))
            return;
        gap = absolute ? gap * size : gap / size;
    };
    convert(gapH, w);
    convert(gapV, h);
}

// The controller this view was built with must be a TilingPGCtrlr for this cast to hold.
TilingPGParams& TilingPGViewController::params() const {
    return static_cast<TilingPGCtrlr&>(ctrlr_).params();
}

// The spacing-mode choice gets its two items before the base initialisation runs.
void TilingPGViewController::OnInitView() {
    platform::SetItems(
        platform::GetItem(dialog_, kSpacingMode),
        std::vector<std::string>(std::begin(kSpacingModeNames), std::end(kSpacingModeNames)));
    LinkedPGViewController::OnInitView();
}

// Both the relative and absolute edits of a direction write the same spacing field; ShowMode keeps
// only one pair visible and enabled. The counts are linked to view-held mirrors rather than to the
// record.
void TilingPGViewController::AddLinks() {
    TilingPGParams& p = params();
    using K = LinkedValue::Kind;
    AddLink(K::Integer, kColumns, kColumns + 1, 0, 1, 32767, 1, &columns_);
    AddLink(K::Integer, kRows, kRows + 1, 0, 1, 32767, 1, &rows_);
    AddLink(K::Number, kRelativeH, kRelativeH + 1, 0, -20000, 20000, 0.01, &p.spacingH);
    AddLink(K::Number, kRelativeV, kRelativeV + 1, 0, -20000, 20000, 0.01, &p.spacingV);
    AddLink(K::Distance, kAbsoluteH, kAbsoluteH + 1, 0, -16383, 16383, 1, &p.spacingH);
    AddLink(K::Distance, kAbsoluteV, kAbsoluteV + 1, 0, -16383, 16383, 1, &p.spacingV);
    AddLink(K::Number, kOffset, kOffset + 1, 0, -20000, 20000, 0.01, &p.offset);
    AddLink(K::Number, kRandomScaleMin, kRandomScaleMin + 1, 0, -20000, 20000, 0.01,
            &p.randomScaleMin);
    AddLink(K::Number, kRandomScaleMax, kRandomScaleMax + 1, 0, -20000, 20000, 0.01,
            &p.randomScaleMax);
    for (const CheckedAmount& a : kAmounts)
        AddLink(K::Number, a.edit, a.spin, 0, a.low, a.high, a.scale, &(p.*a.amount));
}

// Copies the linked count mirrors into the record after a linked edit changes them.
void TilingPGViewController::OnLinkedValue() {
    TilingPGParams& p = params();
    p.columns = static_cast<int32_t>(columns_);
    p.rows = static_cast<int32_t>(rows_);
}

void TilingPGViewController::Refresh(int reason) {
    TilingPGParams& p = params();
    // A record read from a document may hold any count; the panel holds
    // and shows the counts within their range.
    p.columns = std::clamp(p.columns, 1, 32767);
    p.rows = std::clamp(p.rows, 1, 32767);
    // The mirrors take the clamped counts before the base Refresh, so the linked edits display
    // values inside 1..32767.
    columns_ = p.columns;
    rows_ = p.rows;
    LinkedPGViewController::Refresh(reason);
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    for (const Check& c : kChecks)
        platform::SetChecked(item(c.id), p.*c.flag != 0);
    for (const CheckedAmount& a : kAmounts)
        platform::SetChecked(item(a.check), p.*a.flag != 0);
    for (const Pair& r : kPairs) {
        platform::SetChecked(item(r.first), p.*r.field != 1);
        platform::SetChecked(item(r.second), p.*r.field == 1);
    }
    // The reproduce box is never shown; its field is set only through the new-seed command and the
    // stored record.
    platform::Show(item(kReproduce), false);
    ShowMode();
}

void TilingPGViewController::ShowMode() {
    // Any nonzero mode is treated as absolute, both for the choice and for which edits are
    // visible.
    const bool absolute = params().spacingMode != 0;
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    platform::SetSelection(item(kSpacingMode), absolute ? 1 : 0);
    // The edits of the other mode are hidden and take no input.
    for (int id : {int{kRelativeH}, kRelativeH + 1, int{kRelativeV}, kRelativeV + 1}) {
        platform::Show(item(id), !absolute);
        platform::Enable(item(id), !absolute);
    }
    for (int id : {int{kAbsoluteH}, kAbsoluteH + 1, int{kAbsoluteV}, kAbsoluteV + 1}) {
        platform::Show(item(id), absolute);
        platform::Enable(item(id), absolute);
    }
    EnableGroups();
}

void TilingPGViewController::EnableGroups() {
    // "累積的に" has no meaning with random column scales.
    platform::Enable(platform::GetItem(dialog_, kCumulative), params().randomScaleOn == 0);
}

// Returns true once an id belongs to this panel, even when the notification is ignored; false lets
// the caller handle other ids.
bool TilingPGViewController::OnKindCommand(int id, int notify) {
    TilingPGParams& p = params();
    platform::WindowId control = platform::GetItem(dialog_, id);
    // Read for every id, but only used by the check boxes below.
    const int32_t checked = platform::IsChecked(control) ? 1 : 0;
    if (id == kSpacingMode) {
        if (notify != platform::kNotifySelChange)
            return true;
        const int chosen = platform::GetSelection(control);
        // A selection out of range or equal to the current mode does nothing, so the gaps are
        // never converted twice in the same direction.
        if (chosen < 0 || chosen > 1 || chosen == (p.spacingMode != 0 ? 1 : 0))
            return true;
        // Conversion runs while the old mode is still stored; ShowAll then redisplays the
        // converted numbers in the newly shown edits.
        ConvertTilingSpacing(chosen == 1, p.spacingH, p.spacingV);
        p.spacingMode = chosen;
        linker_.ShowAll();
        ShowMode();
        ctrlr_.ValueChanged();
        return true;
    }
    if (id == kNewSeed) {
        // Each selected tiling draws a seed of its own on this write.
        p.reproduceRandom = 0;
        ctrlr_.ValueChanged();
        p.reproduceRandom = 1;
        return true;
    }
    for (const Pair& r : kPairs)
        if (id == r.first || id == r.second) {
            // Radio buttons react only to clicks; both buttons are re-checked here so exactly one
            // shows as selected.
            if (notify != platform::kNotifyClicked)
                return true;
            p.*r.field = id == r.second ? 1 : 0;
            platform::SetChecked(platform::GetItem(dialog_, r.first), id == r.first);
            platform::SetChecked(platform::GetItem(dialog_, r.second), id == r.second);
            ctrlr_.ValueChanged();
            return true;
        }
    for (const Check& c : kChecks)
        if (id == c.id) {
            p.*c.flag = checked;
            EnableGroups();
            ctrlr_.ValueChanged();
            return true;
        }
    // These boxes change only their flag; the linked amount keeps its value while switched off.
    for (const CheckedAmount& a : kAmounts)
        if (id == a.check) {
            p.*a.flag = checked;
            ctrlr_.ValueChanged();
            return true;
        }
    return false;
}

} // namespace vtg
