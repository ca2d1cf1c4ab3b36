// Live Frame's panel. The numbers go through the value links (the feeds
// have an edit per mode in the same place); the choices, check boxes,
// picture buttons and the random group are handled here.
#include "live/frame/frame_ctrlr.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/suite_set.hpp"
#include "host/api/vtg_art_suite.h"
#include "host/api/vtg_document_suite.h"
#include "host/api/vtg_memory_suite.h"
#include "live/random_handles.hpp"
#include "platform/window.hpp"

namespace vtg {

namespace {

// Entries of the feed-mode list, in feedMode order: 0 for relative, 1 for distance.
const char* const kFeedModeNames[] = {"相対送り量(%):", "絶対送り量:"};

} // namespace

// Gives the height of the selected sources' bounds for direction 0 and their width otherwise. It
// returns false when there are no bounds or the length is 0 or less, so callers never divide by 0.
bool FrameReferenceLength(int32_t direction, double& length) {
    VtgRect all{};
    if (!SelectedSourceBounds(all))
        return false;
    length = direction == 0 ? all.top - all.bottom : all.right - all.left;
    return length > 0;
}

FramePGParams& FramePGViewController::params() const {
    return static_cast<FramePGCtrlr&>(ctrlr_).params();
}

// Fills the feed-mode list and sets the offset slider to −100..100 with a page of 5. It gives
// bitmaps kFirstPicture to kFirstPicture + 4 to the three offset buttons and the two direction
// buttons, in that order, before the base class sets up.
void FramePGViewController::OnInitView() {
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    platform::SetItems(item(kFeedMode), std::vector<std::string>(std::begin(kFeedModeNames),
                                                                 std::end(kFeedModeNames)));
    platform::SetRange(item(kOffsetSlider), -100, 100);
    platform::SetPageSize(item(kOffsetSlider), 5);
    const int buttons[5] = {kFirstOffsetPicture, kFirstOffsetPicture + 1, kFirstOffsetPicture + 2,
                            kClockwise, kCounterClockwise};
    for (int i = 0; i < 5; ++i) {
        pictures_[i].AttachToItem(dialog_, buttons[i]);
        pictures_[i].SetBitmap(kFirstPicture + i);
    }
    LinkedPGViewController::OnInitView();
}

// The counts link through hCount_ and vCount_ and are copied into the record in OnLinkedValue.
// Each feed field is linked twice: to a relative edit scaled by 0.01 and to a distance edit.
// ShowMode lets only one of the pair take input. The offset links its edit, spin and slider, with
// −100..100 percent held as −1..1.
void FramePGViewController::AddLinks() {
    FramePGParams& p = params();
    using K = LinkedValue::Kind;
    AddLink(K::Integer, kHCount, kHSpin, 0, 1, 32767, 1, &hCount_);
    AddLink(K::Integer, kVCount, kVSpin, 0, 1, 32767, 1, &vCount_);
    AddLink(K::Number, kSideRelative, 1557, 0, 0, 20000, 0.01, &p.sideFeed);
    AddLink(K::Number, kCornerRelative, 1558, 0, 0, 20000, 0.01, &p.cornerFeed);
    AddLink(K::Distance, kSideDistance, 1559, 0, 0, 16383, 1, &p.sideFeed);
    AddLink(K::Distance, kCornerDistance, 1560, 0, 0, 16383, 1, &p.cornerFeed);
    AddLink(K::Number, kCornerOffset, kCornerOffsetSpin, kOffsetSlider, -100, 100, 0.01,
            &p.cornerOffset);
    for (const RandomControl& r : kRandomControls)
        AddLink(K::Number, r.edit, r.spin, 0, 0, 100, 0.01, &RandomAmount(p.random, r));
}

// Groups are re-enabled after every linked change because the offset, which decides whether corner
// placement is allowed, may have changed.
void FramePGViewController::OnLinkedValue() {
    FramePGParams& p = params();
    p.hCount = static_cast<int32_t>(hCount_);
    p.vCount = static_cast<int32_t>(vCount_);
    EnableGroups();
}

void FramePGViewController::Refresh(int reason) {
    FramePGParams& p = params();
    // A record read from a document may hold any count; the panel holds
    // and shows the counts within their range.
    p.hCount = std::clamp(p.hCount, 1, 32767);
    p.vCount = std::clamp(p.vCount, 1, 32767);
    hCount_ = p.hCount;
    vCount_ = p.vCount;
    LinkedPGViewController::Refresh(reason);
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    platform::SetChecked(item(kReverse), p.reverseOrder != 0);
    platform::SetChecked(item(kKeepAngle), p.keepAngle != 0);
    platform::SetChecked(item(kPlaceCorners), p.placeCorners != 0);
    platform::SetChecked(item(kRandom), p.random.on != 0);
    platform::SetChecked(item(kRandomOrder), p.random.order != 0);
    platform::SetChecked(item(kClockwise), p.direction == 0);
    platform::SetChecked(item(kCounterClockwise), p.direction != 0);
    for (const RandomControl& r : kRandomControls)
        platform::SetChecked(item(r.check), RandomFlag(p.random, r) != 0);
    ShowMode();
}

// Selects the list entry for the current mode, swaps which pair of feed edits is visible, and then
// refreshes the enabled state.
void FramePGViewController::ShowMode() {
    const bool distance = params().feedMode != 0;
    auto item = [&](int id) { return platform::GetItem(dialog_, id); };
    platform::SetSelection(item(kFeedMode), distance ? 1 : 0);
    // The edits of the other mode are hidden and take no input.
    for (int id : {int{kSideRelative}, int{kCornerRelative}, 1557, 1558}) {
        platform::Show(item(id), !distance);
        platform::Enable(item(id), !distance);
    }
    for (int id : {int{kSideDistance}, int{kCornerDistance}, 1559, 1560}) {
        platform::Show(item(id), distance);
        platform::Enable(item(id), distance);
    }
    EnableGroups();
}

// Corner placement can be chosen only while the corner offset is exactly 0; the random controls
// follow p.random.
void FramePGViewController::EnableGroups() {
    const FramePGParams& p = params();
    auto enable = [&](int id, bool e) { platform::Enable(platform::GetItem(dialog_, id), e); };
    enable(kPlaceCorners, p.cornerOffset == 0);
    EnableRandomControls(dialog_, p.random);
}

// Switching to distance mode multiplies the feeds by the length along the direction, and switching
// to relative divides them. For example, with length 200, a relative 0.25 becomes 50 points, and
// switching back gives 0.25 again.
void FramePGViewController::ConvertFeeds(int32_t mode) {
    FramePGParams& p = params();
    double length = 0;
    // Without a reference the numbers stay and are read in the new mode.
    if (!FrameReferenceLength(p.direction, length))
        return;
    const double factor = mode != 0 ? length : 1 / length;
    p.sideFeed *= factor;
    p.cornerFeed *= factor;
}

bool FramePGViewController::OnKindCommand(int id, int notify) {
    FramePGParams& p = params();
    platform::WindowId control = platform::GetItem(dialog_, id);
    const int32_t checked = platform::IsChecked(control) ? 1 : 0;
    switch (id) {
    case kFeedMode: {
        // Only a selection change acts; a choice out of range, or the mode already set, returns
        // without a write.
        if (notify != platform::kNotifySelChange)
            return true;
        const int chosen = platform::GetSelection(control);
        if (chosen < 0 || chosen > 1 || chosen == (p.feedMode != 0 ? 1 : 0))
            return true;
        // The feeds are converted before the links redraw, so the newly shown edits display the
        // converted numbers.
        ConvertFeeds(chosen);
        p.feedMode = chosen;
        linker_.ShowAll();
        ShowMode();
        break;
    }
    case kReverse:
        p.reverseOrder = checked;
        break;
    case kKeepAngle:
        p.keepAngle = checked;
        break;
    case kPlaceCorners:
        p.placeCorners = checked;
        break;
    case kClockwise:
    case kCounterClockwise:
        // Both buttons are set here, so they behave as a pair of exclusive choices.
        if (notify != platform::kNotifyClicked)
            return true;
        p.direction = id == kCounterClockwise ? 1 : 0;
        platform::SetChecked(platform::GetItem(dialog_, kClockwise), p.direction == 0);
        platform::SetChecked(platform::GetItem(dialog_, kCounterClockwise), p.direction != 0);
        break;
    case kRandom:
        p.random.on = checked;
        EnableGroups();
        break;
    case kRandomOrder:
        p.random.order = checked;
        break;
    case kNewSeed:
        // Each selected frame draws a seed of its own on this write.
        p.seedFixed = 0;
        ctrlr_.ValueChanged();
        // Restored right after the write, so only that one write goes out with seedFixed 0.
        p.seedFixed = 1;
        return true;
    default:
        // The three picture buttons set the offset to −1, 0 or +1, that is −100, 0 or 100 percent.
        // ShowAll redraws the linked edit and slider, and EnableGroups follows because corner
        // placement depends on the offset being 0.
        if (id >= kFirstOffsetPicture && id < kFirstOffsetPicture + 3) {
            if (notify != platform::kNotifyClicked)
                return true;
            p.cornerOffset = (id - kFirstOffsetPicture) - 1.0;
            linker_.ShowAll();
            EnableGroups();
            break;
        }
        // A random check box sets its flag and writes at once, returning before the shared write
        // below; an id matching nothing returns false.
        for (const RandomControl& r : kRandomControls)
            if (id == r.check) {
                RandomFlag(p.random, r) = checked;
                EnableGroups();
                ctrlr_.ValueChanged();
                return true;
            }
        return false;
    }
    // Every branch that breaks out of the switch ends here, with one write of the record.
    ctrlr_.ValueChanged();
    return true;
}

} // namespace vtg
