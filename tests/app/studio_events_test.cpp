// The page's events become script lines, quoted so that they read back; an
// event that is malformed or addresses nothing open becomes no line at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/studio/studio.hpp"
#include "host/host.hpp"

namespace {

using nlohmann::json;

// Each case is either malformed or names nothing the studio can act on; LinesFor must give no line
// and also fill `error`, so that no rejection passes silently.
TEST(StudioEvents, MalformedOrStrayEventsMakeNoLine) {
    hostapp::Host host;
    app::studio::Studio studio(host, {"/tmp", "", ""});
    // The cases cover missing or wrongly typed fields, unknown items, panels and event kinds,
    // relative paths, a path with an embedded newline, and window ids that are not open.
    const char* const cases[] = {
        R"({"t":"menu"})",
        R"({"t":"menu","key":42})",
        R"({"t":"menu","key":"no such item"})",
        R"({"t":"undo"})",
        R"({"t":"open"})",
        R"({"t":"open","path":"relative.svg"})",
        R"({"t":"open","path":"/etc/passwd"})",
        R"({"t":"open","path":"/no/such/folder/a.svg"})",
        R"({"t":"open","path":"/tmp/a\nquit.svg"})",
        R"({"t":"save","path":"/tmp/a.svg"})",
        R"({"t":"select","ids":["a"]})",
        R"({"t":"move","ids":["a"],"dx":1})",
        R"({"t":"flyout","panel":"live","item":0})",
        R"({"t":"flyout","panel":"nowhere","item":1})",
        R"({"t":"popup","id":1})",
        R"({"t":"click","top":99999,"wid":99998})",
        R"({"t":"type","top":"x","wid":[]})",
        R"({"t":"key","top":1,"key":"q"})",
        R"({"t":"frobnicate"})",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_TRUE(studio.LinesFor(json::parse(text), error).empty()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The path carries a space, double quotes and an "x/.." step.
TEST(StudioEvents, OpeningQuotesThePath) {
    hostapp::Host host;
    app::studio::Studio studio(host, {"/tmp", "", ""});
    const auto folder = std::filesystem::temp_directory_path() / "vtg studio \"events\"";
    std::filesystem::create_directories(folder);
    // The file is created so that the path names something that exists.
    std::ofstream(folder / "a b.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>";
    std::string error;
    const auto lines =
        studio.LinesFor({{"t", "open"}, {"path", (folder / "x/../a b.svg").string()}}, error);
    ASSERT_EQ(lines.size(), 1u) << error;
    std::vector<std::string> words;
    // SplitWords reads the line back into words; getting exactly two words shows the quoting
    // survived, and the second word shows the "x/.." step is gone.
    ASSERT_TRUE(app::SplitWords(lines[0], words, error));
    EXPECT_EQ(words, (std::vector<std::string>{"open", (folder / "a b.svg").string()}));
    // The files are removed here so that later runs start clean.
    std::filesystem::remove_all(folder);
}

} // namespace
