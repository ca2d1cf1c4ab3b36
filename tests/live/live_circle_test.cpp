// Live Circle through the host: the generator's geometry, stacking and
// randomisation, the stored-count guards, the seed accumulator, and the
// live-object walks (Apply, Release, Expand, update of the selection) with
// regeneration by the host, also after saving and reopening.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <vector>

#include "core/error_alert.hpp"
#include "core/plugin_globals.hpp"
#include "core/suite_set.hpp"
#include "core/vertigon_plugin.hpp"
#include "host/doc/art.hpp"
#include "host/live_updates.hpp"
#include "host/svg/svg.hpp"
#include "live/circle/circle_generator.hpp"
#include "live/live_object.hpp"
#include "live/pg_ctrlr.hpp"
#include "platform/input.hpp"
#include "platform/system.hpp"
#include "platform/window.hpp"
#include "support/document_fixture.hpp"

namespace {

using hostapp::doc::ArtNode;
using hostapp::doc::DocStore;
using hostapp::doc::Document;
using vtg::CirclePGParams;

// Angles below are in radians. Copy i of the default twelve is turned by i × kPi / 6, which is 30
// degrees per step.
constexpr double kPi = std::numbers::pi;

using vtgtest::Corner;

// Takes the centre of an art's control-point bounds, not of its drawn outline. The square spanning
// (100,100) to (200,200) gives (150,150).
VtgPoint Centre(const ArtNode* a) {
    VtgRect r{};
    hostapp::doc::Bounds(a, hostapp::doc::kIdentity, kVtgBoundsControlPoints, r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Turns p about c by a radians anticlockwise in the document's y-up axes, then scales the turned y
// offset by sy to model a ring squashed to sy of its height. Example: p (150,150), c (64,150), a =
// kPi/2, sy = 0.5 give dx 86 and dy 0, so the result is (64, 150 + 0.5 × 86) = (64,193).
VtgPoint Rotate(VtgPoint p, VtgPoint c, double a, double sy = 1) {
    const double dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + dx * std::cos(a) - dy * std::sin(a),
            c.y + sy * (dx * std::sin(a) + dy * std::cos(a))};
}

// Collects each segment's anchor in path order. The first anchor of the square is its lower-left
// corner, which the tests use to see whether a copy was turned.
std::vector<VtgPoint> Anchors(const ArtNode* a) {
    std::vector<VtgPoint> out;
    for (const PathSegment& s : a->s.segments)
        out.push_back(s.anchor);
    return out;
}

// Each test starts with one square of side 100 and a record holding the circle kind's defaults.
class LiveCircle : public vtgtest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // From the expected centres, the square spans 100..200 on both axes, with its centre at
        // (150,150).
        square_ = AddSquare("square", 100, 100, 100);
        vtg::SetKindDefaults(vtg::kKindCircle, &record_);
        // A fixed seed keeps the randomised cases the same from run to run.
        record_.seed = 12345;
    }
    // Generates straight into a fresh group, as the update routine does.
    ArtNode* Generate(const CirclePGParams& p, ErrorCode expected = kNoErr) {
        // The group is created with no reference art, so each call leaves a new group in the
        // document. Earlier groups are not removed.
        ArtNode* group = nullptr;
        // EXPECT is used rather than ASSERT because gtest's ASSERT cannot be used in a function
        // that returns a value. A failed creation is still reported.
        EXPECT_EQ(
            hostapp::doc::CreateArt(*doc_, kVtgArtGroup, kVtgPlaceInsideOnTop, nullptr, group),
            kNoErr);
        // The expected code lets a test check a refusal. The group is returned either way, so the
        // caller can also check how much was made.
        EXPECT_EQ(vtg::GenerateCircle(DocStore::handle(group), DocStore::handle(square_), p),
                  expected);
        return group;
    }
    // Apply on the selection, then the host's regeneration.
    void Apply() {
        // Both steps are needed: the walk turns the selected art into live objects, and their
        // generated groups are filled only by the host's update of changed plugin art.
        ASSERT_EQ(vtg::MakeLiveObjectsOf(vtg::kKindCircle, &record_), kNoErr);
        ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    }
    // The generated group of a live object.
    static ArtNode* Generated(const ArtNode* live) {
        // The generated group must be the only child of the plugin's result group. at(0) throws
        // rather than reading past an empty list.
        EXPECT_EQ(live->s.kind, kVtgArtPlugin);
        EXPECT_EQ(live->s.plugin.result->s.children.size(), 1u);
        return live->s.plugin.result->s.children.at(0);
    }

    ArtNode* square_ = nullptr;
    CirclePGParams record_{};
};

TEST_F(LiveCircle, DefaultsMakeARingOfTwelveLeftOfTheSourceAndACross) {
    ArtNode* g = Generate(record_);
    // 13 is the locked centre mark plus the default twelve copies.
    ASSERT_EQ(g->s.children.size(), 13u); // the mark, then the copies
    // The default centre lies 36 left of the source's left edge (100), at the source's mid height
    // (150), giving (64,150). The ring radius is therefore 150 − 64 = 86.
    const VtgPoint pc{100 - 36, 150};
    const ArtNode* mark = g->s.children[0];
    ASSERT_EQ(mark->s.kind, kVtgArtGroup);
    // The mark group is locked and both of its paths are guides.
    EXPECT_NE(mark->s.attributes & kVtgArtLocked, 0);
    ASSERT_EQ(mark->s.children.size(), 2u);
    // The vertical path was made last, on top.
    const std::vector<VtgPoint> v = Anchors(mark->s.children[0]);
    const std::vector<VtgPoint> h = Anchors(mark->s.children[1]);
    ASSERT_EQ(h.size(), 3u);
    ASSERT_EQ(v.size(), 3u);
    // Each arm reaches 8 either side of the centre: the horizontal arm runs from x 56 to 72 at y
    // 150, and the vertical arm from y 142 to 158 at x 64.
    EXPECT_DOUBLE_EQ(h[0].x, pc.x - 8);
    EXPECT_DOUBLE_EQ(h[2].x, pc.x + 8);
    EXPECT_DOUBLE_EQ(h[1].y, pc.y);
    EXPECT_DOUBLE_EQ(v[0].y, pc.y - 8);
    EXPECT_DOUBLE_EQ(v[2].y, pc.y + 8);
    EXPECT_DOUBLE_EQ(v[1].x, pc.x);
    for (const ArtNode* path : mark->s.children)
        EXPECT_NE(path->s.attributes & kVtgArtGuide, 0);
    // Copy i (topmost first) is the source turned by i x 30 degrees.
    for (int i = 0; i < 12; ++i) {
        // Worked case i = 3: 90 degrees moves the source centre (150,150) to (64, 150 + 86) =
        // (64,236), and the corner (100,100), with offsets dx 36 and dy −50, to (64 + 50, 150 +
        // 36) = (114,186).
        const VtgPoint want = Rotate({150, 150}, pc, i * kPi / 6);
        const VtgPoint got = Centre(g->s.children[1 + i]);
        EXPECT_NEAR(got.x, want.x, 1e-9) << i;
        EXPECT_NEAR(got.y, want.y, 1e-9) << i;
        const std::vector<VtgPoint> a = Anchors(g->s.children[1 + i]);
        const VtgPoint corner = Rotate({100, 100}, pc, i * kPi / 6);
        // Checking the first anchor against the turned corner shows that the copy itself was
        // rotated, not only moved onto the ring.
        EXPECT_NEAR(a[0].x, corner.x, 1e-9) << i;
        EXPECT_NEAR(a[0].y, corner.y, 1e-9) << i;
    }
}

TEST_F(LiveCircle, KeepAngleWithHalfHeightSquashesRingAndCopies) {
    // keepAngle leaves the copies unturned, while heightRatio 0.5 squashes both the ring and each
    // copy to half height.
    record_.keepAngle = 1;
    record_.heightRatio = 0.5;
    record_.showCentre = 0;
    ArtNode* g = Generate(record_);
    ASSERT_EQ(g->s.children.size(), 12u);
    const VtgPoint pc{64, 150};
    for (int i = 0; i < 12; ++i) {
        const ArtNode* copy = g->s.children[i];
        VtgRect r{};
        hostapp::doc::Bounds(copy, hostapp::doc::kIdentity, kVtgBoundsControlPoints, r);
        // The 100 by 100 source becomes 100 wide and 50 high. Top minus bottom is positive in
        // these y-up axes.
        EXPECT_NEAR(r.right - r.left, 100, 1e-9) << i;
        EXPECT_NEAR(r.top - r.bottom, 50, 1e-9) << i;
        // Positions follow the squashed ring: i = 3 gives (64, 150 + 0.5 × 86) = (64,193).
        const VtgPoint want = Rotate({150, 150}, pc, i * kPi / 6, 0.5);
        EXPECT_NEAR(Centre(copy).x, want.x, 1e-9) << i;
        EXPECT_NEAR(Centre(copy).y, want.y, 1e-9) << i;
        // Not turned: the first anchor is still the lower left corner.
        const std::vector<VtgPoint> a = Anchors(copy);
        EXPECT_NEAR(a[0].x, r.left, 1e-9) << i;
        EXPECT_NEAR(a[0].y, r.bottom, 1e-9) << i;
    }
}

TEST_F(LiveCircle, TwoStepRotationEndsWhereOneRotationWould) {
    // Angles 0.0009 or less from a multiple of pi count as near, and those 0.0011 or more away do
    // not, so the tolerance lies between the two.
    for (double a : {0.0, kPi, 2 * kPi, kPi - 0.0005, 3 * kPi + 0.0009})
        EXPECT_TRUE(vtg::NearMultipleOfPi(a)) << a;
    for (double a : {0.002, kPi / 2, kPi + 0.0011, -kPi / 3})
        EXPECT_FALSE(vtg::NearMultipleOfPi(a)) << a;
    record_.showCentre = 0;
    ArtNode* g = Generate(record_);
    const VtgPoint pc{64, 150};
    // Copies at 0 and 180 degrees sit at multiples of pi. Each of their anchors must still match
    // the source anchor turned in one step, within 1e-9.
    for (int i : {0, 6}) { // 0 and 180 degrees
        const std::vector<VtgPoint> a = Anchors(g->s.children[i]);
        const std::vector<VtgPoint> src = Anchors(square_);
        for (size_t k = 0; k < a.size(); ++k) {
            const VtgPoint want = Rotate(src[k], pc, i * kPi / 6);
            EXPECT_NEAR(a[k].x, want.x, 1e-9) << i;
            EXPECT_NEAR(a[k].y, want.y, 1e-9) << i;
        }
    }
}

TEST_F(LiveCircle, RandomisationRepeatsForTheSameSeed) {
    record_.random.on = 1;
    // Sets the anchor's h and v flags and out's v flag. anchor.h then gives the h amount.
    record_.random.anchor.hOn = record_.random.anchor.vOn = record_.random.out.vOn = 1;
    record_.random.anchor.h = 0.5;
    record_.showCentre = 0;
    // Two calls with the same record and seed must give byte-identical segments.
    ArtNode* first = Generate(record_);
    ArtNode* second = Generate(record_);
    ASSERT_EQ(first->s.children.size(), 12u);
    bool moved = false;
    ArtNode* plain = nullptr;
    {
        // A copy of the record with randomisation off gives the unmoved reference stack.
        CirclePGParams p = record_;
        p.random.on = 0;
        plain = Generate(p);
    }
    for (int i = 0; i < 12; ++i) {
        const auto a = first->s.children[i]->s.segments, b = second->s.children[i]->s.segments;
        ASSERT_EQ(a.size(), b.size());
        // memcmp compares raw PathSegment bytes, so equality here is exact, not within a
        // tolerance.
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(PathSegment)), 0) << i;
        const auto c = plain->s.children[i]->s.segments;
        // At least one copy must differ from the plain stack; otherwise the randomisation changed
        // nothing.
        moved = moved || std::memcmp(a.data(), c.data(), a.size() * sizeof(PathSegment)) != 0;
    }
    EXPECT_TRUE(moved);
    // Another seed must change copy 1's first four segments.
    record_.seed = 999;
    ArtNode* other = Generate(record_);
    EXPECT_NE(std::memcmp(other->s.children[1]->s.segments.data(),
                          first->s.children[1]->s.segments.data(), 4 * sizeof(PathSegment)),
              0);
}

TEST_F(LiveCircle, RandomStackingWithoutFlagsOnlyShuffles) {
    record_.showCentre = 0;
    ArtNode* plain = Generate(record_);
    record_.random.on = 1;
    // With order set and no other random flag, each plain copy's centre must be found somewhere in
    // the shuffled stack, and at least one must sit at another index.
    record_.random.order = 1;
    ArtNode* shuffled = Generate(record_);
    ASSERT_EQ(shuffled->s.children.size(), 12u);
    std::vector<bool> found(12, false);
    bool reordered = false;
    for (int i = 0; i < 12; ++i) {
        const VtgPoint c = Centre(shuffled->s.children[i]);
        for (int k = 0; k < 12; ++k) {
            const VtgPoint p = Centre(plain->s.children[k]);
            // Centres are matched within 1e-9, because a shuffle moves copies in the stack but not
            // on the page.
            if (std::fabs(p.x - c.x) < 1e-9 && std::fabs(p.y - c.y) < 1e-9) {
                found[k] = true;
                reordered = reordered || k != i;
            }
        }
    }
    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE(found[k]) << k;
    EXPECT_TRUE(reordered);
    // Reverse order turns the plain stack upside down.
    record_.random.on = 0;
    // With reverseOrder, copy i lies where plain copy 11 − i lies. Only x is compared.
    record_.reverseOrder = 1;
    ArtNode* reversed = Generate(record_);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(Centre(reversed->s.children[i]).x, Centre(plain->s.children[11 - i]).x, 1e-9);
}

TEST_F(LiveCircle, StoredCountsNeverOverrunAndOutOfMemoryIsReported) {
    record_.showCentre = 0;
    // Each case gives a stored count, the code that Generate must return, and the number of
    // children it must leave.
    struct Case {
        int32_t copies;
        ErrorCode result;
        size_t made;
    } cases[] = {{0, kNoErr, 0},
                 {-1, kNoErr, 0},
                 {2, kNoErr, 2},
                 {0x40000000, kOutOfMemoryErr, 0},
                 {2147483647, kOutOfMemoryErr, 0}};
    // Zero and negative counts make nothing and raise no error. 0x40000000 and 2147483647 copies
    // are reported as out of memory with nothing made. A count of 2 makes exactly two copies,
    // since the mark is off.
    for (const Case& c : cases) {
        record_.copies = c.copies;
        ArtNode* g = Generate(record_, c.result);
        EXPECT_EQ(g->s.children.size(), c.made) << c.copies;
    }
    // failName makes the host allocation named "Circle Copies" fail, so even an ordinary count of
    // 12 reports out of memory and leaves the group empty.
    host().memory().failName("Circle Copies");
    record_.copies = 12;
    EXPECT_EQ(Generate(record_, kOutOfMemoryErr)->s.children.size(), 0u);
}

TEST_F(LiveCircle, SeedAccumulatorWrapsWithoutOverflow) {
    // Starts 100 below the int32 maximum 2147483647, that is at 2147483547.
    int32_t acc = 0x7FFFFFFF - 100;
    // 0.5 adds 5000: the sum wraps to a negative accumulator.
    const int32_t seed = vtg::NextAccumulatedSeed(acc, 0xFFFFFFFFu, 0.5);
    // 2147483547 + 5000 = 2147488547 wraps to 2147488547 − 2^32 = −2147478749. The test computes
    // this in unsigned arithmetic, so it has no signed overflow itself.
    EXPECT_EQ(acc, static_cast<int32_t>(0x7FFFFFFFu - 100u + 5000u));
    // (0x7FFFFFFF + 2147488547) mod 2^32 = 4898, and masking to 31 bits keeps 4898. The mask means
    // the seed can never be negative.
    EXPECT_EQ(seed,
              static_cast<int32_t>((0x7FFFFFFFu + (0x7FFFFFFFu - 100u + 5000u)) & 0x7FFFFFFF));
    EXPECT_GE(seed, 0);
    CirclePGParams p = record_;
    // With seedFixed 0, a seed is chosen and fixed. Once fixed, a second call keeps the stored 77.
    p.seedFixed = 0;
    vtg::ChooseCircleSeed(p);
    EXPECT_EQ(p.seedFixed, 1);
    EXPECT_GE(p.seed, 0);
    p.seed = 77;
    vtg::ChooseCircleSeed(p);
    EXPECT_EQ(p.seed, 77);
}

TEST_F(LiveCircle, ApplyReleaseAndExpandThroughTheSelection) {
    // A clipping path in the selection is left as it is by Apply.
    ArtNode* clip = AddSquare("clip", 300, 300, 10);
    clip->s.attributes |= kVtgArtClipping;
    Select({square_, clip});
    Apply();
    std::vector<ArtNode*> top = TopLevel();
    ASSERT_EQ(top.size(), 2u);
    ArtNode* live = top[0];
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    // The live object takes the square's place at index 0, and the clip keeps index 1.
    EXPECT_EQ(top[1], clip); // a clipping path is skipped
    ASSERT_EQ(live->s.plugin.edit->s.children.size(), 1u);
    // The edit group holds the source node itself, not a copy.
    EXPECT_EQ(live->s.plugin.edit->s.children[0], square_);
    EXPECT_EQ(Generated(live)->s.children.size(), 13u);

    // Moving the source regenerates the ring around the new place.
    Select({live});
    // The matrix {1,0,0,1,50,0} moves x by 50. Child 1 is the unturned copy i = 0, whose centre
    // goes from 150 to 200.
    hostapp::doc::TransformArt(square_, {1, 0, 0, 1, 50, 0}, 1, kVtgTransformAll);
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    EXPECT_NEAR(Centre(Generated(live)->s.children[1]).x, 200, 1e-9);

    // An update of the selection writes new values; the host regenerates.
    Select({live});
    record_.copies = 4;
    // The update writes copies 4 into the selected live object. 5 children are the mark plus four
    // copies.
    ASSERT_EQ(vtg::UpdateSelectedLiveObjectsOf(vtg::kKindCircle, &record_, 8), kNoErr);
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    EXPECT_EQ(Generated(live)->s.children.size(), 5u);

    // Release gives the source back.
    Select({live});
    ASSERT_EQ(vtg::ReleaseLiveObjectsOf(vtg::kKindCircle), kNoErr);
    top = TopLevel();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->s.kind, kVtgArtPath);
    // After Release the square is a plain path again at index 0, and the old live node is no
    // longer alive.
    EXPECT_FALSE(live->s.alive);

    // Expand leaves the generated art.
    Select({top[0]});
    // Apply again uses the record with copies 4, so Expand leaves a plain group of the mark plus
    // four copies.
    Apply();
    Select({TopLevel()[0]});
    ASSERT_EQ(vtg::ExpandLiveObjectsOf(vtg::kKindCircle), kNoErr);
    top = TopLevel();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->s.kind, kVtgArtGroup);
    EXPECT_EQ(top[0]->s.children.size(), 5u);
}

TEST_F(LiveCircle, ApplyStopsAtAnotherKindsLiveObject) {
    Select({square_});
    Apply();
    ArtNode* live = TopLevel()[0];
    // Make it look like another kind's object.
    live->s.plugin.group = vtg::gGlobals->groups[vtg::kKindBorder];
    live->s.plugin.groupName = "other";
    ArtNode* second = AddSquare("second", 300, 0, 20);
    Select({live, second});
    ASSERT_EQ(vtg::MakeLiveObjectsOf(vtg::kKindCircle, &record_), kNoErr);
    // The walk returns no error yet leaves "second" a plain path: there are still two top-level
    // arts, with "second" at index 1.
    EXPECT_EQ(TopLevel().size(), 2u); // the walk stopped before "second"
    EXPECT_EQ(TopLevel()[1], second);
}

TEST_F(LiveCircle, SavedDocumentRegeneratesIdentically) {
    // Random vertical anchor moves make the result depend on the stored seed, so an identical
    // rewrite shows that the seed survives saving.
    record_.random.on = 1;
    record_.random.anchor.vOn = 1;
    record_.random.anchor.v = 1;
    Select({square_});
    Apply();
    const std::string saved = hostapp::svg::WriteSvgText(*doc_);
    Document* reopened = nullptr;
    hostapp::svg::SvgError error;
    ASSERT_TRUE(hostapp::svg::ReadSvgText(host().docs(), saved, "saved.svg", reopened, error))
        << error.message;
    // The reopened live object is the first art of the first layer.
    ArtNode* live = reopened->layers[0]->group->s.children[0];
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    // Empty the result, then let the host generate it again.
    live->s.plugin.result->s.children.clear();
    ASSERT_EQ(hostapp::UpdateAllPluginArt(host(), *reopened), kNoErr);
    // Byte-identical SVG means the same geometry, stacking and attributes came back.
    EXPECT_EQ(hostapp::svg::WriteSvgText(*reopened), saved);
}

// The panel: its controls write the panel's record, its buttons run the
// walks, and with live update on the selected circles follow at once.
TEST_F(LiveCircle, PanelButtonsAndLiveUpdate) {
    Select({square_});
    // Choosing the menu item opens the panel together with its controller.
    ASSERT_EQ(host().chooseMenu("VERTiGON6_05"), kNoErr);
    auto* plugin = static_cast<vtg::VERTiGON4Plugin*>(vtg::GlobalPlugin());
    ASSERT_NE(plugin->liveController(), nullptr);
    const platform::WindowId view = plugin->liveController()->view()->window();
    auto item = [&](int id) { return platform::GetItem(view, id); };
    // With only a plain path selected, 1421 is enabled and 1420 is not.
    EXPECT_TRUE(platform::IsEnabled(item(1421)));
    EXPECT_FALSE(platform::IsEnabled(item(1420)));
    // Typing 1 into 1688 is raised to the lower bound 2. Typing 6 and then clicking 1421 gives 7
    // children: the mark plus six copies.
    EXPECT_EQ(platform::user::Type(item(1688), "1"), ""); // below 2 becomes 2
    EXPECT_EQ(platform::GetText(item(1688)), "2");
    EXPECT_EQ(platform::user::Type(item(1688), "6"), "");
    EXPECT_EQ(platform::user::Click(item(1421)), "");
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    ArtNode* live = TopLevel()[0];
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    EXPECT_EQ(Generated(live)->s.children.size(), 7u);

    // With the object selected the panel offers Release and Expand; a value
    // typed now changes the object at once.
    Select({live});
    // Refreshes the panel from the new selection before its enabled state is checked.
    ASSERT_EQ(plugin->liveController()->SyncPanelWithSelection(false), kNoErr);
    EXPECT_TRUE(platform::IsEnabled(item(1420)));
    EXPECT_TRUE(platform::IsEnabled(item(1419)));
    EXPECT_EQ(platform::user::Type(item(1688), "3"), "");
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    // Typing 3 with live update on rewrites the object, giving 4 children.
    EXPECT_EQ(Generated(live)->s.children.size(), 4u);

    // Live update off: typing changes nothing; switching it on applies.
    EXPECT_EQ(platform::user::Click(item(1418)), "");
    EXPECT_EQ(platform::user::Type(item(1688), "5"), "");
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    EXPECT_EQ(Generated(live)->s.children.size(), 4u);
    EXPECT_EQ(platform::user::Click(item(1418)), "");
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    EXPECT_EQ(Generated(live)->s.children.size(), 6u);

    // A spin steps the field by one.
    EXPECT_EQ(platform::user::Spin(item(1689), 1), "");
    EXPECT_EQ(platform::GetText(item(1688)), "6");
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    EXPECT_EQ(Generated(live)->s.children.size(), 7u);

    EXPECT_EQ(platform::user::Click(item(1419)), ""); // Expand
    // Expand retires the live node and leaves its group of seven at the top level.
    EXPECT_FALSE(live->s.alive);
    ASSERT_EQ(TopLevel()[0]->s.kind, kVtgArtGroup);
    EXPECT_EQ(TopLevel()[0]->s.children.size(), 7u);
}

// "乱数列変更" with live update gives every selected circle a new seed of
// its own; the panel's own seed stays.
TEST_F(LiveCircle, NewRandomSequenceForEachSelectedCircle) {
    // A second square, of side 50, gives two circles that can each get a seed of their own.
    ArtNode* second = AddSquare("second", 100, 250, 50);
    Select({square_, second});
    ASSERT_EQ(host().chooseMenu("VERTiGON6_05"), kNoErr);
    auto* plugin = static_cast<vtg::VERTiGON4Plugin*>(vtg::GlobalPlugin());
    const platform::WindowId view = plugin->liveController()->view()->window();
    auto item = [&](int id) { return platform::GetItem(view, id); };
    EXPECT_EQ(platform::user::Click(item(1593)), ""); // ランダム
    EXPECT_EQ(platform::user::Click(item(1576)), "");
    EXPECT_EQ(platform::user::Click(item(1421)), "");
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    std::vector<ArtNode*> lives = TopLevel();
    ASSERT_EQ(lives.size(), 2u);
    auto seed = [&](ArtNode* live) {
        // The circle kind is made current before each load, as is also done before StoreParamBlock
        // further down.
        vtg::SetCurrentKind(vtg::kKindCircle);
        CirclePGParams p{};
        EXPECT_EQ(vtg::LoadParamBlock(DocStore::handle(live), &p), kNoErr);
        return p.seed;
    };
    const int32_t before[2] = {seed(lives[0]), seed(lives[1])};
    // Apply gave both circles the same seed.
    EXPECT_EQ(before[0], before[1]); // Apply wrote the panel's seed
    const int32_t panelSeed =
        static_cast<CirclePGParams*>(plugin->liveController()->record())->seed;
    Select(lives);
    int ticks = 1000;
    // Each tick read adds 7 (1007, 1014, …), so successive draws differ and each circle gets its
    // own seed. The empty function passed afterwards clears the test source.
    platform::SetTickSource([&] { return static_cast<uint32_t>(ticks += 7); });
    EXPECT_EQ(platform::user::Click(item(1948)), "");
    platform::SetTickSource({});
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    const int32_t after[2] = {seed(lives[0]), seed(lives[1])};
    // Both seeds changed and now differ from each other, while the panel record keeps panelSeed.
    EXPECT_NE(after[0], before[0]);
    EXPECT_NE(after[1], before[1]);
    EXPECT_NE(after[0], after[1]);
    EXPECT_EQ(static_cast<CirclePGParams*>(plugin->liveController()->record())->seed, panelSeed);
}

// The flyout's "初期設定" loads the built-in values into the panel and, with
// live update on, into the selected circle.
TEST_F(LiveCircle, FlyoutDefaultsReachTheSelection) {
    Select({square_});
    ASSERT_EQ(host().chooseMenu("VERTiGON6_05"), kNoErr);
    auto* plugin = static_cast<vtg::VERTiGON4Plugin*>(vtg::GlobalPlugin());
    const platform::WindowId view = plugin->liveController()->view()->window();
    auto item = [&](int id) { return platform::GetItem(view, id); };
    // Copies are set to 3 and applied first, so that loading the defaults visibly changes the
    // count.
    EXPECT_EQ(platform::user::Type(item(1688), "3"), "");
    EXPECT_EQ(platform::user::Click(item(1421)), "");
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    ArtNode* live = TopLevel()[0];
    ASSERT_EQ(Generated(live)->s.children.size(), 4u);
    Select({live});
    // Flyout item 1 makes 1688 read 12. With live update on, the object regenerates with 13
    // children.
    ASSERT_EQ(host().chooseFlyoutItem("__QrLw_VERTiGON4PG_v46_PrefsPrefix__", 1), kNoErr);
    EXPECT_EQ(platform::GetText(item(1688)), "12");
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    EXPECT_EQ(Generated(live)->s.children.size(), 13u);
}

} // namespace

namespace {

// The offsets are lengths in the document's ruler units; the panel follows
// a drag of its size; the flyout's item 6 shows the About box.
TEST_F(LiveCircle, PanelUnitsResizeAndAboutBox) {
    // Millimetres are set and notified before the panel opens, so the offset fields read and
    // convert in that unit.
    doc_->rulerUnits = kVtgUnitMillimeters;
    host().notify(kNotifyRulerUnitChanged, nullptr);
    Select({square_});
    ASSERT_EQ(host().chooseMenu("VERTiGON6_05"), kNoErr);
    auto* plugin = static_cast<vtg::VERTiGON4Plugin*>(vtg::GlobalPlugin());
    auto* ctrlr = plugin->liveController();
    const platform::WindowId view = ctrlr->view()->window();
    auto item = [&](int id) { return platform::GetItem(view, id); };
    auto& record = *static_cast<CirclePGParams*>(ctrlr->record());
    struct Case {
        const char* typed;
        double points;
    };
    // Plain numbers are millimetres: 10 mm = 10 × 72 / 25.4 ≈ 28.35 pt. The in and pt suffixes
    // override the unit. 99999 mm, about 283,462 pt, is held to 18000 pt.
    const Case cases[] = {{"10", 10 * 72 / 25.4}, {"1 in", 72}, {"-20pt", -20}, {"99999", 18000}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::user::Type(item(1700), c.typed), "");
        EXPECT_NEAR(record.offsetH, c.points, 1e-9) << c.typed;
    }
    // Text that is not a length leaves offsetV at its previous value of 0.
    EXPECT_EQ(platform::user::Type(item(1702), "zehn"), ""); // not a length: kept
    EXPECT_DOUBLE_EQ(record.offsetV, 0);

    const platform::Rect before = platform::GetRect(view);
    const platform::Rect apply = platform::GetRect(item(1421));
    const char* panel = "__QrLw_VERTiGON4PG_v46_PrefsPrefix__";
    // Growing the panel by 40 across and 30 down widens the view by 40 and moves 1421 down by 30.
    ASSERT_EQ(host().resizePanel(panel, before.width() + 40, before.height() + 30), kNoErr);
    EXPECT_EQ(platform::GetRect(view).width(), before.width() + 40);
    EXPECT_EQ(platform::GetRect(item(1421)).top, apply.top + 30);
    // Below the minimum the host keeps the limit; the view is its own size again.
    ASSERT_EQ(host().resizePanel(panel, 10, 10), kNoErr);
    EXPECT_EQ(platform::GetRect(view).height(), before.height());
    EXPECT_EQ(platform::GetRect(item(1421)).top, apply.top);

    // The queued callback runs while the About box is modal. It checks that item 40061's text
    // holds "6.0" and clicks item 1 to close the box, so the flyout call can return.
    platform::QueueUserInput([] {
        const platform::WindowId about = platform::CurrentModalDialog();
        EXPECT_NE(platform::GetText(platform::GetItem(about, 40061)).find("6.0"),
                  std::string::npos);
        EXPECT_EQ(platform::user::Click(platform::GetItem(about, 1)), "");
    });
    ASSERT_EQ(host().chooseFlyoutItem(panel, 6), kNoErr);
    EXPECT_TRUE(platform::ModalError().empty()) << platform::ModalError();
}

// A preset chosen while the panel is shown applies to the selection with
// live update on; with the panel hidden nothing happens.
TEST_F(LiveCircle, ApplyPresetMakesTheSelectionLive) {
    Select({square_});
    ASSERT_EQ(host().chooseMenu("VERTiGON6_05"), kNoErr);
    auto* plugin = static_cast<vtg::VERTiGON4Plugin*>(vtg::GlobalPlugin());
    auto* ctrlr = plugin->liveController();
    auto item = [&](int id) { return platform::GetItem(ctrlr->view()->window(), id); };
    EXPECT_EQ(platform::user::Type(item(1688), "3"), "");
    // With the panel hidden, ApplyPreset(-2) returns no error but leaves 1688 at 3.
    ctrlr->ShowPanel(false);
    ASSERT_EQ(ctrlr->ApplyPreset(-2), kNoErr);
    EXPECT_EQ(platform::GetText(item(1688)), "3");
    ctrlr->ShowPanel(true);
    // With the panel shown, the same preset loads 12 copies and, with live update on, makes the
    // square live: 13 children after the update.
    ASSERT_EQ(ctrlr->ApplyPreset(-2), kNoErr);
    EXPECT_EQ(platform::GetText(item(1688)), "12");
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    ArtNode* live = TopLevel()[0];
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    EXPECT_EQ(Generated(live)->s.children.size(), 13u);
}

} // namespace

namespace {

// A stored count whose result could not be built within bounds (beyond the
// panel's 32767 copies, or too many segments in all) is refused with a
// clear error before anything is cleared: the old result stays.
TEST_F(LiveCircle, CountsBeyondTheBoundsAreRefusedAndTheResultKept) {
    ArtNode* big = nullptr;
    // A zigzag path of 200 segments, with x from 300 to 499 and y alternating between 300 and 301,
    // tests the bound on total segments.
    ASSERT_EQ(hostapp::doc::CreateArt(*doc_, kVtgArtPath, kVtgPlaceInsideOnBottom, nullptr, big),
              kNoErr);
    for (int i = 0; i < 200; ++i)
        big->s.segments.push_back(Corner(300 + i, 300 + (i % 2)));
    big->s.name = "big";
    ArtNode* sources[] = {square_, big};
    struct Case {
        int source;
        int32_t copies;
        ErrorCode result;
    } cases[] = {{0, 5000000, vtg::kResultTooLargeErr},
                 {0, 32768, vtg::kResultTooLargeErr},
                 {1, 30000, vtg::kResultTooLargeErr},
                 {1, 20, kNoErr}};
    // The square with 32768 copies exceeds the panel's 32767 by itself. The 200-segment path with
    // 30000 copies stays under that limit but totals 6,000,000 segments. 20 copies of it pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copies);
        // Taken by reference, so the source found again after Release is stored back for the later
        // cases.
        ArtNode*& source = sources[c.source];
        // Each case first makes a live object with three copies; this is the result a refusal must
        // keep.
        record_.copies = 3;
        Select({source});
        Apply();
        ArtNode* live = nullptr;
        for (ArtNode* a : TopLevel())
            if (a->s.kind == kVtgArtPlugin && a->s.plugin.edit->s.children.at(0) == source)
                live = a;
        ASSERT_NE(live, nullptr);
        ArtNode* before = Generated(live);
        CirclePGParams p = record_;
        p.copies = c.copies;
        vtg::SetCurrentKind(vtg::kKindCircle);
        // The count is written straight into the stored block, past the panel's limit, and then
        // the host's update of that one object is checked.
        ASSERT_EQ(vtg::StoreParamBlock(DocStore::handle(live), &p), kNoErr);
        EXPECT_EQ(hostapp::UpdatePluginArt(host(), live), c.result);
        if (c.result != kNoErr) {
            // A refusal keeps the same result node, still holding the mark and three copies, and
            // the error message contains the given text.
            EXPECT_EQ(Generated(live), before);
            EXPECT_EQ(before->s.children.size(), 4u); // the mark and three copies
            EXPECT_NE(std::string(vtg::ErrorMessage(c.result)).find("多すぎます"),
                      std::string::npos);
        } else {
            // 21 is the mark plus 20 copies.
            EXPECT_EQ(Generated(live)->s.children.size(), 21u);
        }
        // Release gives the source back, possibly as another node, so the source is found again by
        // its name.
        ASSERT_EQ(vtg::ReleaseLiveObject(DocStore::handle(live), false), kNoErr);
        for (ArtNode* a : TopLevel())
            if (a->s.name == source->s.name)
                source = a;
    }
}

// Apply, the update of the selection and a replay with such a count change
// nothing: no source is released, no live object made or rewritten.
TEST_F(LiveCircle, WalksWithACountBeyondTheBoundChangeNothing) {
    record_.copies = 3;
    Select({square_});
    Apply();
    ArtNode* live = TopLevel().at(0);
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    ArtNode* plain = AddSquare("plain", 300, 300, 20);
    Select({live, plain});
    // The SVG before the walks is the reference: each walk must refuse the count before changing
    // anything.
    const std::string before = hostapp::svg::WriteSvgText(*doc_);
    record_.copies = 5000000;
    EXPECT_EQ(vtg::MakeLiveObjectsOf(vtg::kKindCircle, &record_), vtg::kResultTooLargeErr);
    EXPECT_EQ(vtg::UpdateSelectedLiveObjectsOf(vtg::kKindCircle, &record_, 8),
              vtg::kResultTooLargeErr);
    EXPECT_EQ(vtg::ApplyWalkOf(vtg::kKindCircle, &record_), vtg::kResultTooLargeErr);
    // The host update still succeeds, and the document text is unchanged.
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    EXPECT_EQ(hostapp::svg::WriteSvgText(*doc_), before);
}

} // namespace
