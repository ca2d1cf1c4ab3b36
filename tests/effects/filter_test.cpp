// The Fractalize filter through the host's filter menu: its dialog with a
// preview, one undo step, Cancel, the segment guard, and its action
// recorded and replayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/error_codes.hpp"
#include "core/plugin_globals.hpp"
#include "host/doc/art.hpp"
#include "host/filters/filters.hpp"
#include "platform/draw.hpp"
#include "platform/html_view.hpp"
#include "platform/input.hpp"
#include "platform/window.hpp"
#include "support/document_fixture.hpp"

namespace {

using hostapp::doc::ArtNode;
using hostapp::filters::FindFilter;
using hostapp::filters::RunFilter;
using Segments = std::vector<PathSegment>;

// The code a run returns when its dialog closes through item 2; every test that ends with Click(2)
// expects it, while Click(1) leads to kNoErr or a refusal.
constexpr ErrorCode kStop = 0x53544F50;
// Found by FindFilter under this name; the menu test checks that the menu title finds the same
// filter.
constexpr const char* kFilterName = "QrLw Fractalize Filter";
// The undo text of the single step an OK run adds, checked again after a replayed action.
constexpr const char* kUndoText = "VERTiGON6: フラクタル化 フィルター";

// Exact bitwise equality, so an undo must restore the very same coordinates, not near ones; two
// empty vectors count as equal without calling memcmp.
bool Same(const Segments& a, const Segments& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PathSegment)) == 0);
}

// Two squares with only the first selected, so a test can check that art outside the selection
// stays untouched.
class Filter : public vtgtest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // 72 is the side the segment counts below are worked from: at density 4, each side gets
        // four 18-point bumps.
        square_ = AddSquare("square", 100, 100, 72);
        other_ = AddSquare("other", 250, 250, 40);
        Select({square_});
    }
    // Each step is queued before Run is called, because the dialog exists only while Run is inside
    // it; a step returns an empty string on success or a reason, and any reason fails the test.
    static void In(std::function<std::string(platform::WindowId)> step) {
        platform::QueueUserInput([step] {
            const std::string why = step(platform::CurrentModalDialog());
            EXPECT_EQ(why, "");
        });
    }
    static void Type(int id, const std::string& text) {
        In([=](platform::WindowId d) {
            return platform::user::Type(platform::GetItem(d, id), text);
        });
    }
    static void Click(int id) {
        In([=](platform::WindowId d) { return platform::user::Click(platform::GetItem(d, id)); });
    }
    static void Choose(int id, int index) {
        In([=](platform::WindowId d) {
            return platform::user::Choose(platform::GetItem(d, id), index);
        });
    }
    // The dialog set to square bumps, density 4, then OK or Cancel.
    static void SquaresThen(int button) {
        Choose(1422, 9);
        Type(1426, "4");
        Click(button);
    }
    // With ask false the filter runs again on the last setting without opening its dialog.
    ErrorCode Run(bool ask = true) {
        return RunFilter(host(), FindFilter(host(), kFilterName), ask);
    }

    // Both point into art held by the document; the fixture does not own them.
    ArtNode* square_ = nullptr;
    ArtNode* other_ = nullptr;
};

// Exactly one menu entry is expected, and running a null filter must return kNotFoundErr.
TEST_F(Filter, TheFilterMenuHoldsFractalize) {
    const std::vector<std::string> menu = hostapp::filters::FilterMenu(host());
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0], "VERTiGON6/フラクタル化...");
    EXPECT_EQ(FindFilter(host(), "フラクタル化"), FindFilter(host(), kFilterName));
    EXPECT_EQ(FindFilter(host(), "nothing"), nullptr);
    EXPECT_EQ(RunFilter(host(), nullptr), kNotFoundErr);
}

// The generator combo is drawn by the dialog: the chosen generator's picture
// (at least 21 pixels high, 32:21) followed by its name.
TEST_F(Filter, TheGeneratorComboShowsTheChosenGeneratorsPicture) {
    // Filled inside a dialog step, since the combo can only be painted while the dialog is open.
    std::vector<platform::DrawOp> drawn;
    Choose(1422, 13);
    In([&](platform::WindowId d) {
        const platform::WindowId combo = platform::GetItem(d, 1422);
        platform::Redraw(combo);
        drawn = platform::LastPaint(combo)->ops();
        return std::string();
    });
    Click(2);
    EXPECT_EQ(Run(), kStop);
    const auto bitmap = std::find_if(drawn.begin(), drawn.end(), [](const platform::DrawOp& op) {
        return op.kind == platform::DrawOp::Kind::Bitmap;
    });
    ASSERT_NE(bitmap, drawn.end());
    // Pictures are numbered from 1925 by generator index, so choosing index 13 must draw bitmap
    // 1938.
    EXPECT_EQ(bitmap->bitmapId, 1925 + 13);
    EXPECT_GE(bitmap->rect.height(), 21);
    // Integer arithmetic: a 21-pixel height needs a 32-pixel width, and a 42-pixel height needs
    // 64.
    EXPECT_EQ(bitmap->rect.width(), bitmap->rect.height() * 32 / 21);
    const auto name = std::find_if(drawn.begin(), drawn.end(), [](const platform::DrawOp& op) {
        return op.kind == platform::DrawOp::Kind::Text;
    });
    ASSERT_NE(name, drawn.end());
    EXPECT_EQ(name->text, "半円");
    // The name starts at or to the right of the picture's right edge.
    EXPECT_GE(name->rect.left, bitmap->rect.right);
}

TEST_F(Filter, OkChangesTheSelectedPathsInOneStepAndUndoRestoresThemBitForBit) {
    const Segments before = square_->s.segments, otherBefore = other_->s.segments;
    const size_t steps = doc_->undoStack.size();
    SquaresThen(1);
    ASSERT_EQ(Run(), kNoErr);
    // 72-point sides at density 4: four 18-point square bumps per side.
    EXPECT_EQ(square_->s.segments.size(), 4u * 4 * 3);
    EXPECT_TRUE(Same(other_->s.segments, otherBefore)); // not selected
    ASSERT_EQ(doc_->undoStack.size(), steps + 1);
    EXPECT_EQ(doc_->undoStack.back().undoText, kUndoText);
    // The run leaves no changes waiting in the document.
    EXPECT_TRUE(doc_->pending.empty());
    const Segments after = square_->s.segments;
    // Undo must give back the original bits, and Redo the result.
    ASSERT_TRUE(hostapp::doc::Undo(*doc_));
    EXPECT_TRUE(Same(square_->s.segments, before));
    ASSERT_TRUE(hostapp::doc::Redo(*doc_));
    EXPECT_TRUE(Same(square_->s.segments, after));
    // "Again" runs the same setting without the dialog.
    EXPECT_EQ(hostapp::filters::LastFilter(host()), FindFilter(host(), kFilterName));
    // other_ was never touched, so its growth under Run(false) shows that the stored setting was
    // applied without the dialog.
    Select({other_});
    ASSERT_EQ(Run(false), kNoErr);
    EXPECT_GT(other_->s.segments.size(), otherBefore.size());
}

TEST_F(Filter, CancelAfterPreviewsLeavesDocumentAndSettingAsTheyWere) {
    const Segments before = square_->s.segments;
    // Compared bytewise after Cancel, so no preview may leave its values in the globals.
    const vtg::FractalizeParams setting = vtg::gGlobals->fractalizeParams;
    const size_t steps = doc_->undoStack.size();
    size_t previewed = 0;
    Choose(1422, 9);
    Type(1426, "4");
    // This step runs after the density is typed and before Cancel, so the square then shows the
    // preview; it records 48 segments.
    In([&](platform::WindowId) {
        previewed = square_->s.segments.size();
        return std::string();
    });
    Click(2);
    EXPECT_EQ(Run(), kStop);
    EXPECT_EQ(previewed, 4u * 4 * 3); // the preview showed the setting
    EXPECT_TRUE(Same(square_->s.segments, before));
    EXPECT_EQ(doc_->undoStack.size(), steps);
    EXPECT_TRUE(doc_->pending.empty());
    EXPECT_EQ(std::memcmp(&setting, &vtg::gGlobals->fractalizeParams, sizeof setting), 0);
}

// The dialog's "?" shows the filter's own page beside the dialog, and the
// page is written.
TEST_F(Filter, TheHelpButtonShowsTheFiltersPage) {
    std::string page;
    // 1055 is the "?" button. The step below walks the window tree breadth-first from the dialog
    // and appends children to the same vector; indexing rather than iterating stays valid when
    // push_back reallocates.
    Click(1055);
    In([&](platform::WindowId d) {
        std::vector<platform::WindowId> windows{d};
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (platform::GetClass(windows[i]) == platform::WindowClass::HtmlView)
                page = platform::HtmlCurrentPage(windows[i]);
            for (platform::WindowId c : platform::GetChildren(windows[i]))
                windows.push_back(c);
        }
        return std::string();
    });
    Click(2);
    EXPECT_EQ(Run(), kStop);
    // The page path must end with this name, and the file it names must hold a heading and no
    // element marked pending.
    const std::string name = "/VERTiGON6_Help/filter_fractalize.html";
    ASSERT_GE(page.size(), name.size());
    EXPECT_EQ(page.substr(page.size() - name.size()), name);
    std::ifstream in(page);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<h2>"), std::string::npos);
    EXPECT_EQ(text.find("class=\"pending\""), std::string::npos);
}

TEST_F(Filter, OkReproducesTheUnevenPreviewAndANewSeedChangesIt) {
    Segments first, second;
    // Generator 0 at density 2; 1918 switches unevenness on and 1428 sets its amount. The first
    // snapshot is taken before 1431 draws a new seed, and the second after it.
    Choose(1422, 0);
    Type(1426, "2");
    Click(1918); // unevenness on
    Type(1428, "60");
    In([&](platform::WindowId) {
        first = square_->s.segments;
        return std::string();
    });
    Click(1431); // "乱数列変更"
    In([&](platform::WindowId) {
        second = square_->s.segments;
        return std::string();
    });
    // The OK result must equal the second preview bit for bit, so OK keeps the seed that 1431
    // drew.
    Type(1423, "100"); // a change after the new seed keeps it
    Click(1);
    ASSERT_EQ(Run(), kNoErr);
    EXPECT_FALSE(Same(first, second));
    EXPECT_TRUE(Same(square_->s.segments, second));
}

TEST_F(Filter, GuardsAndRefusals) {
    const Segments before = square_->s.segments;
    const size_t steps = doc_->undoStack.size();
    // Level 14 of a four-segment figure can never fit: "SEGM", nothing kept.
    Choose(1422, 9);
    // Index 13 of the level combo is level 14; with each level multiplying the pieces by the
    // generator's 4 segments, one piece would grow to 4^14 = 268,435,456.
    Choose(1425, 13);
    Click(1);
    // Counted before the run, so the checks below are relative to it.
    const std::size_t alerts = host().user().errorAlerts();
    // The refused run keeps the square and the undo stack as they were.
    EXPECT_EQ(Run(), vtg::kTooManySegments);
    EXPECT_TRUE(Same(square_->s.segments, before));
    EXPECT_EQ(doc_->undoStack.size(), steps);
    // The run's failure is shown to the user, with its code.
    EXPECT_EQ(host().user().errorAlerts(), alerts + 1);
    EXPECT_EQ(host().user().lastAlert().value_or(""),
              "パスにアンカーポイントが多すぎて実行できません。\nSEGM");
    // Nothing selected: "!sel" before any dialog opens.
    Select({});
    // The refusal comes before any dialog opens, so no modal window exists afterwards.
    EXPECT_EQ(Run(), vtg::kNoSelection);
    EXPECT_EQ(platform::CurrentModalDialog(), 0u);
    // Run again without its dialog, nothing selected: the run says so.
    EXPECT_EQ(Run(false), vtg::kNoSelection);
    // The two no-selection refusals add only one alert between them, and the last alert shown is
    // the selection message.
    EXPECT_EQ(host().user().errorAlerts(), alerts + 2);
    EXPECT_EQ(host().user().lastAlert().value_or(""), "パスを選択してください。\n!sel");
    // No document.
    host().docs().close(doc_);
    EXPECT_EQ(Run(), kNoDocumentErr);
    doc_ = nullptr;
}

TEST_F(Filter, TheRecordedActionReplaysToTheSameResult) {
    hostapp::Actions& actions = host().actions();
    // Events are cleared before recording starts, so the filter run is the only recorded event.
    actions.clearEvents();
    actions.startRecording();
    Choose(1422, 9);
    Type(1426, "4");
    Type(1914, "50");
    Click(1);
    ASSERT_EQ(Run(), kNoErr);
    actions.stopRecording();
    const Segments result = square_->s.segments;
    ASSERT_EQ(actions.events().size(), 1u);
    const hostapp::RecordedEvent& event = actions.events()[0];
    EXPECT_EQ(event.action, "VtG4_Fractalize_Action");
    struct Expect {
        const char* key;
        int32_t type;
    } expected[] = {
        {"gene", kVtgActionEnum},    {"rvsH", kVtgActionBoolean}, {"rvsV", kVtgActionBoolean},
        {"cnSz", kVtgActionBoolean}, {"levl", kVtgActionInteger}, {"dens", kVtgActionReal},
        {"genH", kVtgActionReal},    {"skSz", kVtgActionReal},    {"shPs", kVtgActionReal},
        {"unvF", kVtgActionBoolean}, {"unev", kVtgActionReal},    {"geIn", kVtgActionBoolean},
        {"uneU", kVtgActionInteger}};
    // Values must come in exactly this order, with these types.
    ASSERT_EQ(event.values.values.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        uint32_t key = 0;
        ASSERT_TRUE(hostapp::ParseActionKey(expected[i].key, key));
        EXPECT_EQ(event.values.values[i].key, key) << i;
        EXPECT_EQ(event.values.values[i].type, expected[i].type) << expected[i].key;
    }
    // The generator is recorded as an enum carrying both its index 9 and its displayed name.
    EXPECT_EQ(event.values.values[0].integer, 9);
    EXPECT_EQ(event.values.values[0].text, "正方形１");
    EXPECT_EQ(event.values.values[5].text, "#Rsl");
    // Back to the square, the setting changed, then the replay.
    ASSERT_TRUE(hostapp::doc::Undo(*doc_));
    vtg::gGlobals->fractalizeParams.generator = 1;
    vtg::gGlobals->fractalizeParams.gapSpaceRatio = 0;
    std::string reason;
    ASSERT_EQ(host().playActions(&reason), kNoErr) << reason;
    EXPECT_TRUE(Same(square_->s.segments, result));
    EXPECT_EQ(doc_->undoStack.back().undoText, kUndoText);
    // The replay leaves no action blocks alive.
    EXPECT_EQ(actions.liveBlocks(), 0);

    // A value the dialog could not have set changes nothing.
    ASSERT_TRUE(hostapp::doc::Undo(*doc_));
    const Segments square = square_->s.segments;
    const vtg::FractalizeParams setting = vtg::gGlobals->fractalizeParams;
    std::vector<hostapp::RecordedEvent> bad = actions.events();
    for (hostapp::ActionValue& v : bad[0].values.values)
        if (v.key == event.values.values[4].key)
            v.integer = 15; // level
    actions.setEvents(bad);
    // The out-of-range level is refused before anything is written: square and globals stay
    // byte-identical.
    EXPECT_EQ(host().playActions(&reason), kBadParameterErr);
    EXPECT_TRUE(Same(square_->s.segments, square));
    EXPECT_EQ(std::memcmp(&setting, &vtg::gGlobals->fractalizeParams, sizeof setting), 0);
}

} // namespace
