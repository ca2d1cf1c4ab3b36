/*
 * Draws a round slider whose knob angle stands for the window's scroll position, and turns mouse
 * presses and drags into positions. Geometry sizes the circle from the client area and clips the
 * window to it. KnobAngle and Paint map the position to an angle clockwise from the top, offset by
 * zeroAngle_ and mirrored when reversed_. PositionFromPoint and PointForPosition map between
 * points and positions the same way. Button handlers capture the mouse, post horizontal-scroll
 * notifications to the parent while tracking, and post one final notification on release if
 * anything moved.
 */
#include "ui/circular_slider.hpp"
#include "geometry/angle.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vtg {

void QLWCircularSliderCtrl::OnAttached() {
    // Range 0..359 gives one position per degree, so a page step turns the knob by ten degrees.
    platform::SetRange(window(), 0, 359);
    platform::SetLineSize(window(), 1);
    platform::SetPageSize(window(), 10);
    Geometry();
}

void QLWCircularSliderCtrl::Geometry() {
    platform::Rect c = platform::GetClientRect(window());
    // The circle fits the smaller side: a 100x80 client gives s = 80, centre (40, 40), radius 40
    // and knob radius 80 / 12 = 6; below s = 36 the knob stays at radius 2.
    int s = std::min(c.right, c.bottom);
    centre_ = {(c.left + s) / 2, (c.top + s) / 2};
    radius_ = s / 2;
    knobRadius_ = s / 2 < 18 ? 2 : s / 12;
    // Clips the window to the disc, so clicks and painting outside the circle do not reach it.
    platform::SetEllipticRegion(window(), platform::Rect{c.left, c.top, c.left + s, c.top + s});
}

int QLWCircularSliderCtrl::KnobAngle() const {
    platform::RangeState r = platform::GetRange(window());
    // The span is clamped to 1..360, so a zero-width range cannot divide by zero and a wide range
    // still fits one turn.
    int span = std::max(1, std::min(r.maximum - r.minimum, 360));
    // Range 0..359, position 90 and zeroAngle_ 0: 90 * 360 / 359 = 90 in integer division, so t is
    // 90, which is three o'clock.
    long t = (static_cast<long>(zeroAngle_) +
              static_cast<long>(r.position - r.minimum) * 360 / span + 360) %
             360;
    if (t < 0)
        t += 360;
    // Mirrored angles: t = 90 becomes 270; t = 0 becomes 360, which sin and cos treat the same as
    // 0.
    return reversed_ ? static_cast<int>(360 - t) : static_cast<int>(t);
}

void QLWCircularSliderCtrl::Paint(platform::DrawContext& dc) {
    using platform::Rgb;
    int r = radius_;
    // The knob's centre sits 3 pixels plus its own radius inside the rim, so the whole knob stays
    // on the disc.
    int e = r - knobRadius_ - 3;
    platform::Point c = centre_;
    dc.SelectPen(2, Rgb(203, 203, 203));
    dc.SelectBrush(Rgb(240, 240, 240));
    dc.Ellipse({c.x - r, c.y - r, c.x + r, c.y + r});
    // The inner ring turns light grey when the slider is disabled; the rest of the face is drawn
    // the same either way.
    platform::Color ring = enabled_ ? Rgb(64, 64, 64) : Rgb(192, 192, 192);
    dc.SelectPen(1, ring);
    dc.SelectNoBrush();
    dc.Ellipse({c.x - (r - 1), c.y - (r - 1), c.x + (r - 1), c.y + (r - 1)});
    double t = KnobAngle() * kDegree;
    // Sine for x and minus cosine for y put 0 degrees at the top and make angles grow clockwise on
    // screen.
    int kx = c.x + static_cast<int>(std::sin(t) * e);
    int ky = c.y - static_cast<int>(std::cos(t) * e);
    int k = knobRadius_;
    dc.SelectBrush(Rgb(203, 203, 203));
    dc.Ellipse({kx - k + 1, ky - k + 1, kx + k + 1, ky + k + 1});
}

int QLWCircularSliderCtrl::PositionFromPoint(platform::Point p) const {
    // Mirroring dx here matches the mirrored angle in KnobAngle and PointForPosition, so a
    // reversed slider tracks the mouse the right way.
    double dx = reversed_ ? centre_.x - p.x : p.x - centre_.x;
    double dy = p.y - centre_.y;
    double x;
    if (dx != 0.0) {
        // atan(-dy / dx) is the elevation above the horizontal, so 90 minus it is the angle
        // clockwise from the top; a point straight right gives 90, and points left of centre get
        // 180 added.
        x = 90.0 - std::atan(-dy / dx) / kDegree;
        if (dx < 0)
            x += 180.0;
    } else {
        // Straight below gives 180 and straight above or on the centre gives 0, which avoids
        // dividing by zero.
        x = dy >= 0 ? 180.0 : 0.0;
    }
    x -= zeroAngle_;
    x = std::fmod(x, 360.0);
    if (x < 0)
        x += 360.0;
    // Adding 360 to a tiny negative remainder can round to exactly 360.0, which would map one step
    // past the maximum.
    if (x >= 360.0)
        x = 0.0;
    platform::RangeState r = platform::GetRange(window());
    // Range 0..359 has 360 steps, so each degree is one step: an angle of 90.5 gives floor(90.5) =
    // 90.
    return r.minimum + static_cast<int>(std::floor(
                           (static_cast<double>(r.maximum) + 1 - r.minimum) * x / 360.0));
}

platform::Point QLWCircularSliderCtrl::PointForPosition(int position) const {
    // The middle of the angle step of `position`, on the knob's circle.
    platform::RangeState r = platform::GetRange(window());
    double steps = static_cast<double>(r.maximum) + 1 - r.minimum;
    // Using the middle of the step keeps rounding from moving the point into a neighbouring step,
    // so PositionFromPoint maps it back to the same position.
    double x = (position - r.minimum + 0.5) * 360.0 / std::max(1.0, steps) + zeroAngle_;
    // At least 1 pixel, so a tiny control still gives a point away from the centre.
    double e = std::max(1, radius_ - knobRadius_ - 3);
    double sx = std::sin(Radians(x)) * e;
    if (reversed_)
        sx = -sx;
    return {centre_.x + static_cast<int>(std::lround(sx)),
            centre_.y - static_cast<int>(std::lround(std::cos(Radians(x)) * e))};
}

bool QLWCircularSliderCtrl::TrackTo(platform::Point p) {
    int pos = PositionFromPoint(p);
    // Returns false when the position is unchanged, so callers do not notify or redraw when
    // nothing moved.
    if (pos == platform::GetRange(window()).position)
        return false;
    platform::SetPosition(window(), pos);
    return true;
}

void QLWCircularSliderCtrl::NotifyParent(int code) {
    // The parent gets the code and the new position in wparam and this control's window in lparam,
    // the way a scroll bar reports.
    platform::PostMessage(platform::GetParent(window()), platform::kMsgHScroll,
                          platform::MakeParam(code, platform::GetRange(window()).position),
                          static_cast<platform::Param>(window()));
}

void QLWCircularSliderCtrl::ButtonDown(platform::Point p) {
    dragging_ = true;
    // Capturing the mouse lets moves and the release outside the circle still reach this control.
    platform::SetCapture(window());
    platform::SetFocus(window());
    if (TrackTo(p)) {
        // moved_ records any change during the drag, so ButtonUp sends the final position only if
        // the knob actually moved.
        moved_ = true;
        NotifyParent(platform::kScrollThumbTrack);
    }
    platform::Redraw(window());
}

void QLWCircularSliderCtrl::MouseMove(platform::Point p) {
    if (!dragging_)
        return;
    if (TrackTo(p)) {
        moved_ = true;
        NotifyParent(platform::kScrollThumbTrack);
        platform::Redraw(window());
    }
}

void QLWCircularSliderCtrl::ButtonUp(platform::Point p) {
    if (!dragging_)
        return;
    dragging_ = false;
    platform::ReleaseCapture();
    if (TrackTo(p)) {
        NotifyParent(platform::kScrollThumbTrack);
        moved_ = true;
    }
    // One final notification ends the drag, after any tracking notifications, and moved_ is reset
    // for the next press.
    if (moved_) {
        NotifyParent(platform::kScrollThumbPosition);
        moved_ = false;
    }
    platform::Redraw(window());
}

void QLWCircularSliderCtrl::Enable(bool enable) {
    platform::Enable(window(), enable);
    // enabled_ only picks the ring colour in Paint; the platform call is what blocks input.
    enabled_ = enable;
    platform::Redraw(window());
}

bool QLWCircularSliderCtrl::Handle(std::uint32_t code, platform::Param wparam,
                                   platform::Param lparam, platform::Param& result) {
    result = 0;
    switch (code) {
    case platform::kMsgSize:
        Geometry();
        return true;
    case platform::kMsgPaint:
        Paint(*reinterpret_cast<platform::DrawContext*>(lparam));
        return true;
    case platform::kMsgLButtonDown:
        // A second press while a drag is running goes to default handling and does not restart the
        // drag.
        if (dragging_)
            return false;
        ButtonDown(platform::UnpackPoint(lparam));
        return true;
    case platform::kMsgMouseMove:
        MouseMove(platform::UnpackPoint(lparam));
        return true;
    case platform::kMsgLButtonUp:
        ButtonUp(platform::UnpackPoint(lparam));
        return true;
    case platform::kMsgSlideTo: {
        // The user's gesture: press on the knob's place for the position, release.
        platform::Point p = PointForPosition(static_cast<int>(wparam));
        // Sending both messages makes the parent get the same tracking and final notifications
        // that a real click would produce.
        platform::SendMessage(window(), platform::kMsgLButtonDown, 0,
                              platform::PackPoint(p.x, p.y));
        platform::SendMessage(window(), platform::kMsgLButtonUp, 0, platform::PackPoint(p.x, p.y));
        return true;
    }
    default:
        return false;
    }
}

} // namespace vtg
