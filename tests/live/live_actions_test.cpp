// The recordable live-object actions: what Apply records while the host
// records, and what a replay does with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "host/actions.hpp"
#include "host/live_updates.hpp"
#include "live/live_actions.hpp"
#include "live/live_object.hpp"
#include "params/live_storage.hpp"
#include "support/document_fixture.hpp"

namespace {

using hostapp::ActionValue;
using hostapp::RecordedEvent;
using hostapp::ValueBlock;
using vtg::ActionKey;
using vtg::BorderPGParams;
using vtg::CirclePGParams;

// A value as the listing shows it: "KEY TYPE VALUE [TEXT]".
std::string Show(const ActionValue& v) {
    // The key is a four-character code packed one character per byte; the shifts of 24, 16, 8 and
    // 0 read the highest byte first, so a key built from "cpNm" reads back as "cpNm".
    std::string key(4, ' ');
    for (int i = 0; i < 4; ++i)
        key[i] = static_cast<char>(v.key >> (24 - 8 * i));
    char number[64];
    // Only reals print through %g, which drops trailing zeros (45.0 shows as "45"); integers,
    // booleans and enums all show their integer field.
    if (v.type == kVtgActionReal)
        std::snprintf(number, sizeof number, "%g", v.real);
    else
        std::snprintf(number, sizeof number, "%d", v.integer);
    std::string out = key + " " + number;
    // The text is added only when there is some, so a plain boolean reads "revF 0" with no
    // trailing blank.
    if (!v.text.empty())
        out += " " + v.text;
    return out;
}

// The listing keeps the order of the recorded values, so comparing it with an expected list checks
// the recording order as well as the values.
std::vector<std::string> Listing(const RecordedEvent& e) {
    std::vector<std::string> out;
    for (const ActionValue& v : e.values.values)
        out.push_back(Show(v));
    return out;
}

class LiveActions : public vtgtest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        square_ = AddSquare("square", 100, 100, 100);
        // The fixed seed goes into the record, so a replay that copies the record gets the same
        // random choices and the same geometry.
        vtg::SetKindDefaults(vtg::kKindCircle, &circle_);
        circle_.seed = 4242;
        vtg::SetKindDefaults(vtg::kKindBorder, &border_);
    }
    // This is the global record the panel edits; a replay writes its values here, which is how the
    // replay test sees copies go back to 5.
    CirclePGParams& PanelCircle() {
        return *static_cast<CirclePGParams*>(vtg::gGlobals->liveObjectParams[vtg::kKindCircle]);
    }
    // Applies the kind with `record` on the selection, as the Apply button does.
    void Apply(vtg::LiveObjectKind kind, const void* record) {
        // Making the objects and having the host regenerate the changed plugin art are separate
        // calls; the tests read result children only after the second one.
        ASSERT_EQ(vtg::MakeLiveObjectsOf(kind, record), kNoErr);
        ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    }

    ArtNode* square_ = nullptr;
    CirclePGParams circle_{};
    BorderPGParams border_{};
};

TEST_F(LiveActions, ApplyRecordsOnlyWhileTheHostRecords) {
    Select({square_});
    Apply(vtg::kKindCircle, &circle_);
    // Applying before startRecording leaves the event list empty.
    EXPECT_TRUE(host().actions().events().empty());

    host().actions().startRecording();
    ArtNode* other = AddSquare("other", 250, 250, 50);
    Select({other});
    Apply(vtg::kKindCircle, &circle_);
    ASSERT_EQ(host().actions().events().size(), 1u);
    const RecordedEvent& e = host().actions().events()[0];
    EXPECT_EQ(e.action, "VtG4_Circle_Action");
    // Without randomisation the random keys are left out.
    const std::vector<std::string> want = {"cpNm 12",       "revF 0",        "kpAg 0",
                                           "oInd 3 中央左", "hOfs -36 #Pxl", "vOfs 0 #Pxl",
                                           "crsH 1",        "ovlR 100 #Prc", "rnSF 0"};
    EXPECT_EQ(Listing(e), want);
}

TEST_F(LiveActions, CircleRandomKeysAreRecordedInDegreesAndPercent) {
    host().actions().startRecording();
    circle_.random.on = 1;
    circle_.random.anchor.vOn = 1;
    circle_.random.anchor.v = 45 * std::numbers::pi / 180;
    Select({square_});
    Apply(vtg::kKindCircle, &circle_);
    ASSERT_EQ(host().actions().events().size(), 1u);
    const std::vector<std::string> got = Listing(host().actions().events()[0]);
    // There are 9 base keys, then 12 random keys once randomisation is on, and odRF last, so
    // got[9] through got[12] are the first random keys.
    ASSERT_EQ(got.size(), 9u + 12u + 1u);
    EXPECT_EQ(got[9], "pRHF 0");
    EXPECT_EQ(got[10], "pRVF 1");
    EXPECT_EQ(got[11], "pRrH 10 #Prc");
    // The angle goes in degrees under the percent unit.
    EXPECT_EQ(got[12], "pRrV 45 #Prc");
    EXPECT_EQ(got.back(), "odRF 0");
}

TEST_F(LiveActions, AReplayMakesTheSameLiveObjectOnTheSelection) {
    host().actions().startRecording();
    circle_.copies = 5;
    circle_.keepAngle = 1;
    // The panel is given circle_'s values (5 copies, seed 4242) before Apply, so changing the
    // panel afterwards shows the replay putting them back.
    std::memcpy(&PanelCircle(), &circle_, sizeof circle_);
    Select({square_});
    Apply(vtg::kKindCircle, &circle_);
    host().actions().stopRecording();
    ArtNode* first = TopLevel()[0];
    ASSERT_EQ(first->s.kind, kVtgArtPlugin);

    // The panel moves on; the replay brings the recorded values back.
    PanelCircle().copies = 9;
    ArtNode* other = AddSquare("other", 100, 100, 100);
    Select({other});
    std::string reason;
    ASSERT_EQ(host().playActions(&reason), kNoErr) << reason;
    EXPECT_EQ(PanelCircle().copies, 5);
    ArtNode* second = nullptr;
    for (ArtNode* a : TopLevel())
        if (a != first && a->s.kind == kVtgArtPlugin)
            second = a;
    ASSERT_NE(second, nullptr);
    // The new object's edit part holds the square selected at replay time, so the replay acted on
    // the current selection.
    ASSERT_EQ(second->s.plugin.edit->s.children.at(0), other);
    // The same source with the same values and seed: the same result.
    const ArtNode* g1 = first->s.plugin.result->s.children.at(0);
    const ArtNode* g2 = second->s.plugin.result->s.children.at(0);
    ASSERT_EQ(g1->s.children.size(), 6u); // the mark and five copies
    ASSERT_EQ(g2->s.children.size(), g1->s.children.size());
    // Index 0 is the mark, so only the copies are compared, each on its first four anchors.
    for (std::size_t i = 1; i < g1->s.children.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_DOUBLE_EQ(g1->s.children[i]->s.segments[k].anchor.x,
                             g2->s.children[i]->s.segments[k].anchor.x);
            EXPECT_DOUBLE_EQ(g1->s.children[i]->s.segments[k].anchor.y,
                             g2->s.children[i]->s.segments[k].anchor.y);
        }
}

TEST_F(LiveActions, AFailedReplayLeavesThePanelAndTheDocument) {
    // A recorded Circle event whose "ovlR" is missing.
    ValueBlock values;
    // The key is a five-char array: four characters and the terminating NUL.
    auto put = [&](const char(&key)[5], int32_t type, int32_t integer, double real = 0,
                   const char* text = "") {
        ActionValue v;
        v.key = ActionKey(key);
        v.type = type;
        v.integer = integer;
        v.real = real;
        v.text = text;
        values.put(v);
    };
    put("cpNm", kVtgActionInteger, 3);
    put("revF", kVtgActionBoolean, 1);
    put("kpAg", kVtgActionBoolean, 1);
    put("oInd", kVtgActionEnum, 4, 0, "中央");
    put("hOfs", kVtgActionReal, 0, 10, "#Pxl");
    put("vOfs", kVtgActionReal, 0, 10, "#Pxl");
    put("crsH", kVtgActionBoolean, 0);
    // The event carries only cpNm through crsH, so ovlR and every key after it are absent.
    host().actions().setEvents({{"VtG4_Circle_Action", values}});

    CirclePGParams before{};
    // With this snapshot, the byte-for-byte comparison after the failed replay shows that no field
    // of the panel was changed.
    std::memcpy(&before, &PanelCircle(), sizeof before);
    Select({square_});
    const std::size_t count = TopLevel().size();
    std::string reason;
    EXPECT_EQ(host().playActions(&reason), kActionKeyMissingErr);
    EXPECT_EQ(std::memcmp(&before, &PanelCircle(), sizeof before), 0);
    EXPECT_EQ(TopLevel().size(), count);
    EXPECT_EQ(TopLevel()[0], square_);
}

TEST_F(LiveActions, BorderRecordsItsConditionalKeys) {
    struct Case {
        int32_t style, stepMode, stepCount, shadowOn;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {0,
         1,
         3,
         0,
         {"styl 0 外側", "atSS 1", "brgt 0 #Prc", "brtR 0", "stSy 1", "step 0 自動（中密度）",
          "ofst 0 #Prc", "angl -45 #Ang", "shdF 0"}},
        {1,
         3,
         7,
         1,
         {"styl 1 内側", "uCpF 0", "atSS 1", "brgt 0 #Prc", "brtR 0", "stSy 3", "step 0 7",
          "ofst 0 #Prc", "angl -45 #Ang", "shdF 1", "shdw 100 #Prc", "shOf 1 #Pxl",
          "shAg 135 #Ang"}},
    };
    host().actions().startRecording();
    for (const Case& c : cases) {
        // Events are cleared for each case, so events()[0] is always this case's recording.
        host().actions().clearEvents();
        border_.style = c.style;
        border_.stepMode = c.stepMode;
        border_.stepCount = c.stepCount;
        border_.shadowOn = c.shadowOn;
        // This records the action directly, with no selection and no apply.
        ASSERT_EQ(vtg::RecordLiveObjectAction(vtg::kKindBorder, &border_), kNoErr);
        ASSERT_EQ(host().actions().events().size(), 1u);
        EXPECT_EQ(host().actions().events()[0].action, "VtG4_Border_Action");
        std::vector<std::string> got = Listing(host().actions().events()[0]);
        // rfind with position 0 tests for a prefix; for "angl -45.0000001 #Ang", stod reads up to
        // the blank and lround gives -45, and the unit is then put back.
        for (std::string& line : got) // angles come back within rounding
            if (line.rfind("angl", 0) == 0 || line.rfind("shAg", 0) == 0)
                line = line.substr(0, 5) + std::to_string(std::lround(std::stod(line.substr(5)))) +
                       " #Ang";
        // The cases differ in the keys recorded: style 1 adds uCpF, step mode 3 records the count
        // (7) instead of a density name, and shadow on adds shdw, shOf and shAg.
        EXPECT_EQ(got, c.want) << c.style;
    }
}

TEST_F(LiveActions, AnActionIndexOfNoKindDoesNothing) {
    const int16_t index = 13; // the actions are 2 .. 12
    // An index past the last action returns kNoErr and adds no art, so the square stays the only
    // top-level object.
    EXPECT_EQ(vtg::PlayLiveObjectAction(&index, nullptr), kNoErr);
    EXPECT_EQ(TopLevel().size(), 1u);
}

} // namespace
