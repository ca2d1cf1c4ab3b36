// Every listed live-object kind through the same checks: its descriptor
// against its parameter table, its record through preset text, and a saved
// live object of it regenerating to the same bytes. A new kind is tested by
// being listed.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/doc/art.hpp"
#include "host/live_updates.hpp"
#include "host/svg/svg.hpp"
#include "live/live_actions.hpp"
#include "live/live_kind.hpp"
#include "live/live_object.hpp"
#include "params/live_storage.hpp"
#include "params/param_types.hpp"
#include "params/preset_text.hpp"
#include "support/document_fixture.hpp"

namespace {

using hostapp::doc::ArtNode;
using hostapp::doc::Document;

// A record of any kind, aligned for every field it holds.
std::vector<double> Record(const vtg::LiveKindDescriptor& kind) {
    // Integer division rounds the size down, so the extra double makes sure the buffer holds the
    // whole block; a 100-byte block gets 12 + 1 = 13 doubles, 104 bytes, all aligned for doubles.
    return std::vector<double>(kind.type->blockSize / sizeof(double) + 1, 0.0);
}

// Runs once per descriptor pointer that LiveKinds returns; Kind just dereferences the current
// parameter.
class EveryKind : public vtgtest::DocumentTest,
                  public ::testing::WithParamInterface<const vtg::LiveKindDescriptor*> {
protected:
    const vtg::LiveKindDescriptor& Kind() const { return *GetParam(); }
};

// Each lookup, whether by kind, by feature, by action index or through the ops table, must lead
// back to this same descriptor, so no table can drift from the others.
TEST_P(EveryKind, DescriptorAgreesWithItsTableAndAction) {
    const vtg::LiveKindDescriptor& kind = Kind();
    ASSERT_NE(kind.type, nullptr);
    EXPECT_EQ(kind.type->liveKind, kind.index);
    EXPECT_EQ(vtg::PresetTypeOfKind(kind.index), kind.type);
    EXPECT_EQ(vtg::PresetTypeOfFeature(kind.type->feature), kind.type);
    EXPECT_EQ(vtg::LiveKindOperations(kind.index), &kind.ops());
    EXPECT_EQ(vtg::LiveObjectGroupName(kind.index), std::string(kind.groupPrefix) + " ver5 ");
    // The action link is checked both ways only when the kind has an action.
    if (kind.action != nullptr) {
        EXPECT_EQ(kind.action->kind, kind.index);
        EXPECT_EQ(vtg::LiveActionOfIndex(kind.action->index), kind.action);
    }
    // For a kind without an action, the lookup by kind must also answer null.
    EXPECT_EQ(vtg::LiveActionOfKind(kind.index), kind.action);
}

// Default record to text, the text into a fresh zeroed record, then back to text; the texts are
// compared rather than the raw records, so padding bytes between fields cannot fail the test.
TEST_P(EveryKind, DefaultRecordRoundTripsThroughItsText) {
    const vtg::LiveKindDescriptor& kind = Kind();
    std::vector<double> record = Record(kind);
    vtg::SetKindDefaults(kind.index, record.data());
    std::string text;
    vtg::WriteLiveObjectRecord(text, record.data(), kind.index);
    // An empty text would make the final comparison pass without checking anything.
    ASSERT_FALSE(text.empty());
    std::vector<double> read = Record(kind);
    ASSERT_TRUE(vtg::ReadLiveObjectRecord(text, read.data(), kind.index));
    std::string again;
    vtg::WriteLiveObjectRecord(again, read.data(), kind.index);
    EXPECT_EQ(again, text);
}

TEST_P(EveryKind, SavedObjectRegeneratesToTheSameBytes) {
    const vtg::LiveKindDescriptor& kind = Kind();
    ArtNode* square = AddSquare("square", 100, 100, 40);
    // A gray fill with an identity paint matrix gives the saved bytes a style as well as geometry,
    // and that style must survive the reopen.
    square->s.style.fill.on = 1;
    square->s.style.fill.color.kind = kVtgColorGray;
    square->s.style.fill.color.c[0] = 0.4;
    square->s.style.fill.color.paintMatrix = hostapp::doc::kIdentity;
    Select({square});
    std::vector<double> record = Record(kind);
    vtg::SetKindDefaults(kind.index, record.data());
    ASSERT_EQ(vtg::MakeLiveObjectsOf(kind.index, record.data()), kNoErr);
    ASSERT_EQ(hostapp::UpdateChangedPluginArt(host(), *doc_), kNoErr);
    const std::string saved = hostapp::svg::WriteSvgText(*doc_);
    Document* reopened = nullptr;
    hostapp::svg::SvgError error;
    ASSERT_TRUE(hostapp::svg::ReadSvgText(host().docs(), saved, "saved.svg", reopened, error))
        << error.message;
    ArtNode* live = reopened->layers[0]->group->s.children[0];
    ASSERT_EQ(live->s.kind, kVtgArtPlugin);
    // With the result emptied, UpdateAllPluginArt has only the stored record to rebuild from, so
    // equal bytes show that the record alone reproduces the output.
    live->s.plugin.result->s.children.clear();
    ASSERT_EQ(hostapp::UpdateAllPluginArt(host(), *reopened), kNoErr);
    EXPECT_EQ(hostapp::svg::WriteSvgText(*reopened), saved);
}

// Test names keep only the alphanumeric characters of the feature string; a feature "a b-c" would
// name its test "abc".
INSTANTIATE_TEST_SUITE_P(Listed, EveryKind, ::testing::ValuesIn(vtg::LiveKinds()),
                         [](const ::testing::TestParamInfo<const vtg::LiveKindDescriptor*>& info) {
                             std::string name;
                             for (char c : std::string(info.param->type->feature))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

// What no single kind shows: the names documents and menus tell kinds by.
TEST(KindsList, NamesEveryKindOnceUnderNamesOfItsOwn) {
    // insert().second is false for a repeat, which flags any name shared by two kinds.
    std::set<std::string> groups, menus, features;
    int index = 0;
    for (const vtg::LiveKindDescriptor* kind : vtg::LiveKinds()) {
        // Indices must run 0, 1, 2 and so on in list order.
        EXPECT_EQ(kind->index, index++);
        EXPECT_TRUE(groups.insert(kind->groupPrefix).second) << kind->groupPrefix;
        EXPECT_TRUE(menus.insert(kind->menuName).second) << kind->menuName;
        EXPECT_TRUE(features.insert(kind->type->feature).second) << kind->type->feature;
    }
    EXPECT_EQ(index, vtg::kLiveObjectKindCount);
    // Lookups just outside the range, at -1 and at the count, must return null.
    EXPECT_EQ(vtg::LiveKindOf(-1), nullptr);
    EXPECT_EQ(vtg::LiveKindOf(vtg::kLiveObjectKindCount), nullptr);
}

} // namespace
