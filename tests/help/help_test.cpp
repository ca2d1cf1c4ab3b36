/*
 * Google Tests of the help window and of opening help pages in an outside browser. HelpTest gives
 * each test a fresh XDG_CONFIG_HOME and reloads the preferences. It then starts the plug-in host
 * and swaps the browser lookup for one returning command_. The shell launcher becomes a recorder
 * that reports 42 for the program in working_ and 2 for any other. Tests click dialog items
 * through UiDriver and check the embedded view's HtmlLog, the recorded ShellRequests and the
 * user's alerts.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "core/plugin_main.hpp"
#include "help/help_pages.hpp"
#include "help/help_view.hpp"
#include "host/preferences.hpp"
#include "platform/html_view.hpp"
#include "platform/input.hpp"
#include "platform/system.hpp"
#include "support/plugin_host.hpp"
#include "support/ui_driver.hpp"

namespace {

using namespace platform;

const char* kBrowserCommand = "  \"/opt/My Browser/browser\" --new-window %u";

class HelpTest : public vtgtest::PluginHostTest {
protected:
    // The process id and test name keep concurrent runs apart. The folder is emptied, then set
    // before the reload, so no answer kept by an earlier run applies.
    void SetUp() override {
        // A configuration folder of the test's own: the browser question's
        // "don't show again" is kept in the preferences file.
        config_ = std::filesystem::temp_directory_path() /
                  ("vtg_help_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(config_);
        std::filesystem::create_directories(config_);
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        hostapp::Preferences::instance().reload();
        ResetWindowSystem();
        PluginHostTest::SetUp();
        ASSERT_EQ(host().startup(), kNoErr);
        ClearShellRequests();
        SetBrowserLookup([this]() -> std::optional<std::string> { return command_; });
        SetShellRecorder([this](const std::string& program, const std::string&) {
            return program == working_ ? 42 : 2;
        });
        view_.Create(HostMainWindow());
        ASSERT_NE(view_.window(), 0u);
        ui_ = vtgtest::UiDriver(&host().user());
        ui_.address(view_.window());
    }
    // Undoes SetUp in reverse; reloading after the folder is gone makes the shared preferences
    // forget what this test kept.
    void TearDown() override {
        view_.Destroy();
        SetBrowserLookup(nullptr);
        SetShellRecorder(nullptr);
        ClearShellRequests();
        ReleaseAllKeys();
        ResetWindowSystem();
        std::error_code ec;
        std::filesystem::remove_all(config_, ec);
        hostapp::Preferences::instance().reload();
        PluginHostTest::TearDown();
    }
    // Absolute, normalised path of an installed page beside the binaries, e.g. Page("index") ends
    // in /VERTiGON6_Help/index.html, the form the view's log holds.
    std::string Page(const char* name) const {
        return std::filesystem::absolute(std::string(BinFolder()) + "/VERTiGON6_Help/" + name +
                                         ".html")
            .lexically_normal()
            .string();
    }

    std::filesystem::path config_;
    // Leading blanks, a quoted path with a space, then an argument; working_ is that path
    // unquoted, so the first launch reports 42.
    std::optional<std::string> command_ = kBrowserCommand;
    std::string working_ = "/opt/My Browser/browser";
    vtg::HelpViewController view_;
    vtgtest::UiDriver ui_;
};

TEST_F(HelpTest, TheButtonsDriveTheEmbeddedViewAndGiveTheFocusBack) {
    WindowId d = view_.window();
    WindowId html = view_.htmlView().window();
    ASSERT_NE(html, 0u);
    // Item 1920 stays hidden and only lends its top and width to the embedded HTML view.
    EXPECT_FALSE(IsShown(GetItem(d, 1920)));
    EXPECT_EQ(GetRect(html).top, GetRect(GetItem(d, 1920)).top);
    EXPECT_EQ(GetRect(html).width(), GetRect(GetItem(d, 1920)).width());
    EXPECT_EQ(ProcessLocale(), "jpn");

    view_.Refresh(19);
    EXPECT_EQ(GetFocus(), HostMainWindow());
    // Refresh(19) logs the first navigate. Then 1770 logs navigate index, 1921 back, the first
    // 1922 forward, the second 1922 nothing with no forward entry left, and 1771 print-preview:
    // five entries.
    for (int id : {1770, 1921, 1922, 1922, 1771}) {
        SetFocus(GetItem(d, id));
        EXPECT_EQ(ui_.click(id), "");
        EXPECT_EQ(GetFocus(), HostMainWindow()) << id;
    }
    std::string circle = Page("live_circle"), index = Page("index");
    EXPECT_EQ(HtmlLog(html),
              (std::vector<std::string>{"navigate " + circle, "navigate " + index, "back " + circle,
                                        "forward " + index, "print-preview " + index}));
    EXPECT_TRUE(ShellRequests().empty());
    EXPECT_TRUE(host().user().alerts().empty());

    // Growing by 30 and 40 gives the dialog width 450 and adds the whole 40 to the HTML view's
    // 280.
    view_.ResizeBy(30, 40);
    EXPECT_EQ(GetRect(d).width(), 450);
    EXPECT_EQ(GetRect(html).height(), 280 + 40);
    // With the jpn locale the rendered dialog holds the Japanese index label; VTG_KEEP_PICTURES
    // names a folder to keep it in.
    std::string svg = RenderSvg(d);
    EXPECT_NE(svg.find("インデクス"), std::string::npos);
    if (const char* keep = std::getenv("VTG_KEEP_PICTURES"))
        std::ofstream(std::string(keep) + "/help_view.svg") << svg;
}

TEST_F(HelpTest, BrowserButtonAsksUnlessSuppressedAndOpensTheDefaultBrowser) {
    std::string url = vtg::FileUrl(Page("batchview"));
    // Declined: nothing opens.
    ui_.answer(hostapp::Answer::Kind::Cancel);
    ui_.click(1772);
    ASSERT_EQ(host().user().alerts().size(), 1u);
    EXPECT_EQ(host().user().alerts()[0], vtg::kHelpBrowserQuestion);
    EXPECT_TRUE(ShellRequests().empty());

    // Accepted: the quoted program without its quotes and arguments.
    ui_.answer(hostapp::Answer::Kind::Ok);
    ui_.click(1772);
    // The program without its quotes, then the file URL; the registered %u argument is dropped.
    EXPECT_EQ(ShellRequests(), (std::vector<std::string>{"/opt/My Browser/browser " + url}));

    // Suppressed: no question at all.
    ClearShellRequests();
    ASSERT_TRUE(host().user().suppress(vtg::kHelpBrowserWarningKey));
    ui_.click(1772);
    EXPECT_EQ(host().user().alerts().size(), 2u);
    EXPECT_EQ(ShellRequests().size(), 1u);

    // Alt and Ctrl together: nothing.
    ClearShellRequests();
    // With the first two flags held the click launches nothing; with only the first it launches as
    // usual.
    ui_.hold(true, true, false);
    ui_.click(1772);
    EXPECT_TRUE(ShellRequests().empty());
    ui_.hold(true, false, false);
    ui_.click(1772);
    EXPECT_EQ(ShellRequests().size(), 1u);
}

// "Don't show again" keeps the answer in the preferences file: the question
// is not asked again, in this session or the next, and the kept answer
// decides (yes opens the browser, no opens nothing).
TEST_F(HelpTest, DontShowAgainKeepsTheAnswerInThePreferencesFile) {
    // Each pass starts with no preferences file, so the first click still asks; the second keeps
    // the answer, which the file then holds as one tab-separated bool line.
    const std::string file = hostapp::Preferences::filePath();
    for (bool yes : {true, false}) {
        std::filesystem::remove(file);
        hostapp::Preferences::instance().reload();
        const std::size_t asked = host().user().alerts().size();
        ClearShellRequests();
        ui_.answer(yes ? hostapp::Answer::Kind::Yes : hostapp::Answer::Kind::No);
        host().user().queue(
            {yes ? hostapp::Answer::Kind::Yes : hostapp::Answer::Kind::No, "", true});
        ui_.click(1772); // a plain answer: asked again next time
        ui_.click(1772); // "don't show again"
        EXPECT_EQ(host().user().alerts().size(), asked + 2) << yes;
        EXPECT_EQ(ShellRequests().size(), yes ? 2u : 0u);
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, std::string("bool\tDontShowWarningAgain\t") + vtg::kHelpBrowserWarningKey +
                            (yes ? "\t1\n" : "\t0\n"));
        // The next session reads it: no question, the kept answer.
        hostapp::Preferences::instance().reload();
        ClearShellRequests();
        ui_.answer(hostapp::Answer::Kind::Yes); // never taken
        ui_.click(1772);
        EXPECT_EQ(host().user().alerts().size(), asked + 2) << yes;
        EXPECT_EQ(ShellRequests().size(), yes ? 1u : 0u);
        // After the reload nothing asks, so the Yes stays pending and is taken, leaving the next
        // pass an empty queue.
        EXPECT_EQ(host().user().pending(), 1u);
        host().user().take();
    }
}

// The registered program is tried first, then microsoft-edge, firefox, chromium, google-chrome and
// xdg-open, stopping at the first that reports 42. E.g. for "/gone/browser" it, edge and firefox
// fail and chromium succeeds: four requests. A command BrowserProgram rejects starts at
// microsoft-edge.
TEST_F(HelpTest, FailedLaunchesFallBackThroughTheKnownBrowsers) {
    host().user().suppress(vtg::kHelpBrowserWarningKey);
    std::string url = vtg::FileUrl(Page("index"));
    struct Case {
        std::optional<std::string> command;
        std::string working;
        std::vector<std::string> programs;
    } cases[] = {
        {kBrowserCommand, "/opt/My Browser/browser", {"/opt/My Browser/browser"}},
        {"web-browser %u", "web-browser", {"web-browser"}}, // unquoted: cut at the first blank
        {std::nullopt, "firefox", {"microsoft-edge", "firefox"}},
        {"\"/gone/browser\"",
         "chromium",
         {"/gone/browser", "microsoft-edge", "firefox", "chromium"}},
        // A program path too long to keep counts as no program, never a cut one.
        {"/" + std::string(2000, 'b'), "firefox", {"microsoft-edge", "firefox"}},
        {std::nullopt,
         "none works",
         {"microsoft-edge", "firefox", "chromium", "google-chrome", "xdg-open"}},
    };
    for (const Case& c : cases) {
        command_ = c.command;
        working_ = c.working;
        ClearShellRequests();
        EXPECT_EQ(vtg::ShowHelpPage(0, true, nullptr), kNoErr);
        std::vector<std::string> expected;
        for (const std::string& p : c.programs)
            expected.push_back(p + " " + url);
        EXPECT_EQ(ShellRequests(), expected) << c.working;
    }
}

// Inside the quotes when quoted, to the end when a quote is unclosed, else to the first blank
// after leading whitespace. Empty, blank or empty-quoted commands give none; 1025 characters are
// kept, 1026 give none.
TEST(BrowserProgram, TakesTheProgramOfARegisteredCommand) {
    struct Case {
        std::string command;
        std::optional<std::string> program;
    } cases[] = {
        {"\"C:\\Program Files\\Web\\web.exe\" -osint -url \"%1\"",
         "C:\\Program Files\\Web\\web.exe"},
        {"/usr/bin/firefox %u", "/usr/bin/firefox"},
        {"\t\n firefox", "firefox"},
        {"\"unclosed quote", "unclosed quote"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"\"\" -x", std::nullopt},
        {std::string(1025, 'a'), std::string(1025, 'a')},
        {std::string(1026, 'a'), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vtg::BrowserProgram(c.command), c.program) << c.command.substr(0, 40);
    EXPECT_EQ(vtg::FileUrl("/a b/ヘ.html"), "file:///a%20b/%E3%83%98.html");
}

TEST_F(HelpTest, EveryPageOfTheTableIsInstalled) {
    int rows = 0;
    // Of the 46 rows from -1 to 44, rows -1, 1, 42 and 44 name no page, leaving 42 that must be
    // installed.
    for (int row = -1; row <= 44; ++row) {
        const char* name = vtg::HelpPageName(row);
        if (row == -1 || row == 1 || row == 42 || row == 44) {
            EXPECT_EQ(name, nullptr) << row;
            continue;
        }
        ASSERT_NE(name, nullptr) << row;
        ++rows;
        EXPECT_TRUE(std::filesystem::exists(Page(name))) << name;
    }
    EXPECT_EQ(rows, 42);
    // A row without a page fails with kNotFoundErr and, unlike missing files, shows no alert.
    EXPECT_EQ(vtg::ShowHelpPage(42, false, &view_.htmlView()), kNotFoundErr);
    EXPECT_TRUE(host().user().alerts().empty());
}

// A missing file gives an empty string, which then fails the heading search.
std::string ReadPage(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The index names every page as the page names itself; the pages the
// program sends the user to (the browser button, the filter dialog, the
// message about older Fractalize objects) are written, not placeholders.
TEST_F(HelpTest, TheIndexNamesThePagesAndThePagesSentToAreWritten) {
    const std::string index = ReadPage(Page("index"));
    // Captures each linked page name and its text; each page but the index must have a first h1
    // equal to that text.
    const std::regex link("<a href=\"([a-z0-9_A-Z]+)\\.html\">([^<]+)</a>");
    const std::regex heading("<h1>([^<]+)</h1>");
    int links = 0;
    for (std::sregex_iterator it(index.begin(), index.end(), link), end; it != end; ++it) {
        const std::string name = (*it)[1], text = (*it)[2];
        if (name == "index")
            continue;
        std::smatch h1;
        const std::string page = ReadPage(Page(name.c_str()));
        ASSERT_TRUE(std::regex_search(page, h1, heading)) << name;
        EXPECT_EQ(text, h1[1].str()) << name;
        ++links;
    }
    EXPECT_GE(links, 40);
    // Pages the program sends the user to have no pending marker and at least one h2 section.
    for (const char* name : {"batchview", "filter_fractalize", "vertigon6_compatibility"}) {
        const std::string page = ReadPage(Page(name));
        EXPECT_EQ(page.find("class=\"pending\""), std::string::npos) << name;
        EXPECT_NE(page.find("<h2"), std::string::npos) << name;
    }
    EXPECT_NE(ReadPage(Page("vertigon6_compatibility")).find("ひずみ"), std::string::npos);
}

// A plug-in whose folder holds no help pages.
class MissingHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowSystem();
        // The plug-in's path points into this empty folder; startup still succeeds with no help
        // pages beside it.
        folder_ =
            std::filesystem::temp_directory_path() / ("vtg_nohelp_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        host_ = std::make_unique<hostapp::Host>();
        host_->user().setEcho(false);
        host_->attach(&PluginMain, (folder_ / "vertigon_plugin.so").string());
        ASSERT_EQ(host_->startup(), kNoErr);
        ClearShellRequests();
    }
    void TearDown() override {
        ResetWindowSystem();
        host_->shutdown();
        host_.reset();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    std::unique_ptr<hostapp::Host> host_;
};

TEST_F(MissingHelpTest, EveryPageShowsTheMissingFilesMessage) {
    vtg::HelpViewController view;
    ASSERT_NE(view.Create(HostMainWindow()), 0u);
    // Three rows in two modes: each call queues an Ok, fails with kNotFoundErr and shows the
    // missing-files message. Six alerts result, with no navigation or launch.
    for (bool inBrowser : {false, true}) {
        for (int row : {0, 19, 43}) {
            host_->user().queue({hostapp::Answer::Kind::Ok, ""});
            EXPECT_EQ(vtg::ShowHelpPage(row, inBrowser, &view.htmlView()), kNotFoundErr);
            EXPECT_EQ(host_->user().lastAlert(), vtg::kHelpMissingFilesMessage);
            host_->user().take();
        }
    }
    EXPECT_TRUE(HtmlLog(view.htmlView().window()).empty());
    EXPECT_TRUE(ShellRequests().empty());
    EXPECT_EQ(host_->user().alerts().size(), 6u);
}

} // namespace
