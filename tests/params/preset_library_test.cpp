// The preset library on a temporary profile folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/error_codes.hpp"
#include "core/suite_set.hpp"
#include "core/text_util.hpp"
#include "host/host.hpp"
#include "params/effect_params.hpp"
#include "params/global_params.hpp"
#include "params/live_params.hpp"
#include "params/preset_library.hpp"
#include "params/preset_text.hpp"
#include "params/tool_params.hpp"
#include "platform/file_write.hpp"
#include "platform/system.hpp"

namespace vtg {
namespace {

namespace fs = std::filesystem;
using hostapp::Answer;
// Error code the preset functions return for file failures. The tests also expect it for a full
// library and for an oversize record.
constexpr ErrorCode kFileError = -1;

// Reads a whole file as raw bytes. A missing file yields an empty string, because the failed
// stream produces no characters.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates the file and writes the bytes unchanged, with no newline translation in binary mode.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Buffer for one parameter block of a preset type, filled with that type's defaults. Its storage
// is made of `max_align_t` elements so that the casts in `header()` and `as()` are aligned. Since
// each element is at least 8 bytes wide, `blockSize / 8 + 2` elements cover `blockSize` bytes. The
// ParamHeader sits at the start of the block.
struct Block {
    explicit Block(const PresetType& t) : type(t), bytes(t.blockSize / 8 + 2) {
        InitParamBlock(t, data());
    }
    void* data() { return bytes.data(); }
    ParamHeader& header() { return *reinterpret_cast<ParamHeader*>(bytes.data()); }
    template <typename T> T& as() { return *reinterpret_cast<T*>(bytes.data()); }
    // Held by reference, so the PresetType must outlive the Block. The tests pass the global
    // `k...Type` objects.
    const PresetType& type;
    std::vector<std::max_align_t> bytes;
};

// Fixture that gives each test its own temporary root, named by process id and test name.
// USERPROFILE points at a profile folder inside that root, and the preset folder in it is created
// and made current before the test runs.
class PresetLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("vtg_presets_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run with the same process id and test name.
        fs::remove_all(root_);
        fs::create_directories(root_ / "profile");
        // The previous USERPROFILE is kept so TearDown can restore it, or unset it if there was
        // none.
        if (const char* old = std::getenv("USERPROFILE"))
            oldProfile_ = old;
        ::setenv("USERPROFILE", (root_ / "profile").c_str(), 1);
        host_.user().setEcho(false);
        ASSERT_EQ(Acquire(kUserSuiteName, kUserSuiteVersion, sUser), kNoErr);
        ASSERT_EQ(Acquire(kFoldersSuiteName, kFoldersSuiteVersion, sFolders), kNoErr);
        // The folder path ends in '/'. Later checks compare CurrentPresetFolder().folder against
        // exactly this form.
        folder_ = (root_ / "profile").string() + "/" + kPresetFolderName + "/";
        fs::create_directories(folder_);
        CurrentPresetFolder().folder = folder_;
    }
    void TearDown() override {
        // The write-fault hook is cleared first, so a fault set by a test cannot reach the cleanup
        // below or later tests.
        platform::SetFileWriteFault(nullptr);
        sUser = nullptr;
        sFolders = nullptr;
        if (oldProfile_)
            ::setenv("USERPROFILE", oldProfile_->c_str(), 1);
        else
            ::unsetenv("USERPROFILE");
        fs::remove_all(root_);
    }
    // Returns the broker's code instead of asserting, so SetUp can ASSERT on the result.
    template <typename T> ErrorCode Acquire(const char* name, int32_t version, const T*& slot) {
        return host_.broker().acquire(name, version, reinterpret_cast<const void**>(&slot));
    }

    // A Circle file with Default, Last and the named user presets.
    std::string MakeFile(Block& b, const std::vector<std::string>& names) {
        // Each queued Text answer is consumed by the name prompt of one AddPreset call.
        EXPECT_EQ(CreatePresetFile(b.data()), kNoErr);
        for (const std::string& n : names) {
            host_.user().queue({Answer::Kind::Text, n});
            EXPECT_EQ(AddPreset(b.data(), 0), kNoErr) << n;
        }
        return PresetFilePath(b.data());
    }
    // Lists the user presets only. The Default and Last records are never among the names.
    std::vector<std::string> Names(Block& b) {
        std::vector<std::string> names;
        EXPECT_EQ(ListPresetNames(b.data(), names), kNoErr);
        return names;
    }
    std::string LastAlert() { return host_.user().lastAlert().value_or(""); }
    // The names in the preset folder, sorted.
    std::vector<std::string> FolderNames() const {
        // Used to prove that a rewrite left no temporary file beside the preset file.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    hostapp::Host host_;
    fs::path root_;
    std::string folder_;
    std::optional<std::string> oldProfile_;
};

// A new Circle file starts with the header, a tab, the file name, CRLF and then the "Default
// Setting" record, with no byte-order mark.
TEST_F(PresetLibraryTest, CreateLoadSaveAndBom) {
    Block b(kCircleType);
    std::string path = MakeFile(b, {});
    std::string bytes = ReadFile(path);
    EXPECT_EQ(bytes.rfind(std::string(kPresetHeader) + "\tVERTiGON4_PST_Circle.txt\r\n$\t"
                                                       "Default Setting\r\n",
                          0),
              0u)
        << "no byte-order mark";
    b.as<CirclePGParams>().copies = 77;
    // Saving into the Last record also sets the block's header name to "Last Setting". Loading
    // Default afterwards still gives the default copies of 12.
    ASSERT_EQ(SaveLastSetting(b.data(), kRecordLast), kNoErr);
    EXPECT_STREQ(b.header().presetName, "Last Setting");
    Block back(kCircleType);
    ASSERT_EQ(LoadPresetRecord(back.data(), kRecordLast), kNoErr);
    EXPECT_EQ(back.as<CirclePGParams>().copies, 77);
    ASSERT_EQ(LoadPresetRecord(back.data(), kRecordDefault), kNoErr);
    EXPECT_EQ(back.as<CirclePGParams>().copies, 12);
    EXPECT_EQ(CreatePresetFile(b.data()), kFileError) << "an existing file is never recreated";

    // A byte-order mark is accepted and kept by a rewrite.
    WriteFile(path, "\xEF\xBB\xBF" + ReadFile(path));
    b.as<CirclePGParams>().copies = 5;
    ASSERT_EQ(SaveLastSetting(b.data(), kRecordLast), kNoErr);
    EXPECT_EQ(ReadFile(path).rfind("\xEF\xBB\xBF<VERTiGON6", 0), 0u);
    ASSERT_EQ(LoadPresetRecord(back.data(), kRecordLast), kNoErr);
    EXPECT_EQ(back.as<CirclePGParams>().copies, 5);
    EXPECT_EQ(LoadPresetRecord(back.data(), 0), kEndOfFile);

    // Saving the same settings again leaves the file untouched.
    const auto old = fs::last_write_time(path) - std::chrono::hours(1);
    fs::last_write_time(path, old);
    ASSERT_EQ(SaveLastSetting(b.data(), kRecordLast), kNoErr);
    EXPECT_EQ(fs::last_write_time(path), old);
}

// Exercises add, update, move and delete, with the prompt each one shows.
TEST_F(PresetLibraryTest, AddUpdateDeleteMoveWithTheirMessages) {
    Block b(kCircleType);
    host_.user().queue({Answer::Kind::Text, "alpha"});
    ASSERT_EQ(CreatePresetFile(b.data()), kNoErr);
    std::string name;
    ASSERT_EQ(AddPreset(b.data(), 0, &name), kNoErr);
    EXPECT_EQ(name, "alpha");
    EXPECT_EQ(LastAlert(), "現在の設定を次の名前で保存します。\n名前：");
    // No answer queued: the proposed name is taken.
    ASSERT_EQ(AddPreset(b.data(), 1, &name), kNoErr);
    EXPECT_EQ(name, "Preset #2");
    // Cancel returns "Cncl" and adds nothing; the name list below still has four entries.
    host_.user().queue({Answer::Kind::Cancel, {}});
    EXPECT_EQ(AddPreset(b.data(), 2), FourCC("Cncl"));
    for (const char* n : {"P2", "P3"}) {
        host_.user().queue({Answer::Kind::Text, n});
        ASSERT_EQ(AddPreset(b.data(), 2), kNoErr);
    }
    EXPECT_EQ(Names(b), (std::vector<std::string>{"alpha", "Preset #2", "P2", "P3"}));

    // UpdatePreset asks for a new name and stores the current settings into index 1, so "Preset
    // #2" becomes "renamed" with copies = 33.
    host_.user().queue({Answer::Kind::Text, "renamed"});
    b.as<CirclePGParams>().copies = 33;
    ASSERT_EQ(UpdatePreset(b.data(), 1), kNoErr);
    EXPECT_EQ(LastAlert(), "選択中のプリセットを、次の名前と現在の設定で更新します。\n名前：");
    Block back(kCircleType);
    ASSERT_EQ(LoadPresetRecord(back.data(), 1), kNoErr);
    EXPECT_EQ(back.as<CirclePGParams>().copies, 33);

    // A move takes the record out and re-inserts it at the target index. For example, moving 0 to
    // 2 in alpha, renamed, P2, P3 removes alpha, leaving renamed, P2, P3, and then inserts it at
    // 2.
    ASSERT_EQ(MovePreset(b.data(), 0, 2), kNoErr);
    EXPECT_EQ(Names(b), (std::vector<std::string>{"renamed", "P2", "alpha", "P3"}));
    ASSERT_EQ(MovePreset(b.data(), 3, 1), kNoErr);
    EXPECT_EQ(Names(b), (std::vector<std::string>{"renamed", "P3", "P2", "alpha"}));

    // A No answer cancels the delete. In the next call, -2 and -1 remove no record: Default and
    // Last still load afterwards. Indices 0 and 2 of renamed, P3, P2, alpha remove "renamed" and
    // "P2".
    host_.user().queue({Answer::Kind::No, {}});
    EXPECT_EQ(DeletePresets(b.data(), {0}), FourCC("Cncl"));
    EXPECT_EQ(LastAlert(), "選択されているプリセットを削除します。（復元できません！）");
    host_.user().queue({Answer::Kind::Yes, {}});
    ASSERT_EQ(DeletePresets(b.data(), {-2, -1, 0, 2}), kNoErr);
    EXPECT_EQ(Names(b), (std::vector<std::string>{"P3", "alpha"}));
    EXPECT_EQ(LoadPresetRecord(back.data(), kRecordDefault), kNoErr) << "Default kept";
    EXPECT_EQ(LoadPresetRecord(back.data(), kRecordLast), kNoErr) << "Last kept";
}

// Tab, CR and LF in a name are each stored as one blank; a '$' inside the name is kept. Each
// record still loads by its index, and deleting index 3 removes only "x  y".
TEST_F(PresetLibraryTest, NamesWithControlCharactersAreStoredWithBlanks) {
    Block b(kCircleType);
    std::string path = MakeFile(b, {"one", "two", "a\tb", "x\r\ny", "p$\tq"});
    EXPECT_EQ(Names(b), (std::vector<std::string>{"one", "two", "a b", "x  y", "p$ q"}));
    b.as<CirclePGParams>().copies = 2;
    for (int n = 0; n < 5; ++n) {
        Block back(kCircleType);
        EXPECT_EQ(LoadPresetRecord(back.data(), n), kNoErr);
    }
    host_.user().queue({Answer::Kind::Yes, {}});
    ASSERT_EQ(DeletePresets(b.data(), {3}), kNoErr);
    EXPECT_EQ(Names(b), (std::vector<std::string>{"one", "two", "a b", "p$ q"}));

    // A 300-byte name is cut to at most 255 bytes on a character boundary.
    std::string longName;
    for (int i = 0; i < 100; ++i)
        longName += "名";
    // "名" is 3 bytes in UTF-8, so 100 of them make 300 bytes. The cut keeps 85 whole characters,
    // which is exactly 255 bytes.
    std::string stored = StoredPresetName(longName);
    EXPECT_LE(stored.size(), 255u);
    EXPECT_EQ(stored.size(), 255u);
    EXPECT_TRUE(IsValidUtf8(stored));
    // 254 + 3 = 257 bytes exceeds the limit, and the 3-byte character cannot be split, so only the
    // 254 'a' bytes remain.
    stored = StoredPresetName(std::string(254, 'a') + "名");
    EXPECT_EQ(stored, std::string(254, 'a'));
}

// Saving into record 5 of a file with three user presets returns kEndOfFile and leaves every byte
// as it was.
TEST_F(PresetLibraryTest, SavingIntoAMissingRecordFailsAndChangesNothing) {
    Block b(kCircleType);
    std::string path = MakeFile(b, {"a", "b", "c"});
    std::string before = ReadFile(path);
    EXPECT_EQ(SaveLastSetting(b.data(), 5), kEndOfFile);
    EXPECT_EQ(ReadFile(path), before);
    // A file with only "Default Setting".
    std::string onlyDefault = before.substr(0, before.find("$\tLast Setting"));
    WriteFile(path, onlyDefault);
    EXPECT_EQ(SaveLastSetting(b.data(), kRecordLast), kEndOfFile);
    EXPECT_EQ(ReadFile(path), onlyDefault);
    EXPECT_FALSE(fs::exists(path + "Tm"));
}

TEST_F(PresetLibraryTest, AnInterruptedRewriteLeavesTheOriginal) {
    Block b(kCircleType);
    std::string path = MakeFile(b, {"a", "b"});
    std::string before = ReadFile(path);
    // The fault hook fails only the rename step, with EIO. This lets the temporary file be fully
    // written before the failure.
    platform::SetFileWriteFault(
        [](const char* step) { return std::string_view(step) == "rename" ? EIO : 0; });
    b.as<CirclePGParams>().copies = 99;
    // Save and delete both return kFileError. The alert names the write failure with the strerror
    // text of EIO, the original file is intact, and no temporary file is left in the folder.
    EXPECT_EQ(SaveLastSetting(b.data(), kRecordLast), kFileError);
    host_.user().queue({Answer::Kind::Yes, {}});
    EXPECT_EQ(DeletePresets(b.data(), {0}), kFileError);
    // The alert names the failed write and its reason, not a broken file.
    EXPECT_EQ(LastAlert().rfind("プリセットファイルに書き込めませんでした。", 0), 0u)
        << LastAlert();
    EXPECT_NE(LastAlert().find("Input/output error"), std::string::npos) << LastAlert();
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"VERTiGON4_PST_Circle.txt"});
}

// A rewrite keeps the file's mode, goes through a symbolic link to its
// target, refuses a read-only file (leaving it whole) and clears the
// temporary files a killed process left: this program's pattern and the
// "Tm" name of earlier versions.
TEST_F(PresetLibraryTest, RewritesKeepModeFollowLinksRefuseReadOnlyAndClearStaleTemporaries) {
    Block b(kCircleType);
    std::string path = MakeFile(b, {"a"});
    ::chmod(path.c_str(), 0640);
    // Two stale temporaries, one with the old "Tm" suffix and one in the current hidden pattern. A
    // successful save must remove both.
    WriteFile(path + "Tm", "half");
    WriteFile(folder_ + ".VERTiGON4_PST_Circle.txt.vtg-99999999-q1w2e3", "half");
    b.as<CirclePGParams>().copies = 7;
    EXPECT_EQ(SaveLastSetting(b.data(), kRecordLast), kNoErr);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"VERTiGON4_PST_Circle.txt"});
    // Mode 0640 set above is owner read/write plus group read, and the rewrite must keep it.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // Read-only: refused, the file as it was.
    ::chmod(path.c_str(), 0444);
    // Taken after chmod 0444, to show the refused save changed nothing.
    const std::string before = ReadFile(path);
    b.as<CirclePGParams>().copies = 9;
    EXPECT_EQ(SaveLastSetting(b.data(), kRecordLast), kFileError);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"VERTiGON4_PST_Circle.txt"});

    // Through a link: the target is rewritten, the link stays.
    ::chmod(path.c_str(), 0644);
    // The file is moved elsewhere and a symbolic link to it is put at the preset path.
    fs::create_directories(root_ / "elsewhere");
    const fs::path target = root_ / "elsewhere" / "circle.txt";
    fs::rename(path, target);
    fs::create_symlink(target, path);
    EXPECT_EQ(SaveLastSetting(b.data(), kRecordLast), kNoErr);
    EXPECT_TRUE(fs::is_symlink(path));
    // The target holds the new text, and reading through the link yields the same bytes.
    EXPECT_NE(ReadFile(target.string()), before);
    EXPECT_EQ(ReadFile(path), ReadFile(target.string()));
}

// A 3D path block with variant 8, while its header still names the Rotate file, cannot be saved.
// Both the file and its preset names are kept.
TEST_F(PresetLibraryTest, ThreeDPathSaveOfAnotherVariantFailsAndKeepsThePresets) {
    Block b(k3DPathType);
    std::string path = MakeFile(b, {"first", "second"});
    std::string before = ReadFile(path);
    b.as<_3DTFilterParams>().variant = 8; // header still names the Rotate file
    EXPECT_NE(SaveLastSetting(b.data(), kRecordLast), kNoErr);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Names(b), (std::vector<std::string>{"first", "second"}));
}

// Covers four preset types against four file states: missing, foreign header, header with only a
// Default record, and a directory at the path. In each case LoadLastSettingOrDefaults succeeds and
// resets the block to the type's defaults. Only the missing file gets created; the others stay as
// they were.
TEST_F(PresetLibraryTest, ADamagedOrUnreadableFileIsNeverOverwritten) {
    const PresetType* types[] = {&kFractalizeType, &kCircleType, &kRoughToolType, &kPrefsType};
    enum Case { Missing, DamagedHeader, OnlyDefault, Unreadable };
    // A fixed tick makes any default derived from the tick equal in `b` and `other`. The empty
    // source set at the end restores the normal tick.
    platform::SetTickSource([] { return 4242u; }); // default seeds alike
    for (const PresetType* type : types) {
        for (Case c : {Missing, DamagedHeader, OnlyDefault, Unreadable}) {
            // The case is shown as its enum number.
            SCOPED_TRACE(std::string(type->feature) + " case " + std::to_string(c));
            Block b(*type);
            std::string path = PresetFilePath(b.data());
            fs::remove_all(path);
            std::string before;
            if (c == DamagedHeader)
                before = "<SOMETHING ELSE>\tx\r\n$\tDefault Setting\r\n$\tLast Setting\r\n";
            if (c == OnlyDefault)
                before = std::string(kPresetHeader) + "\tx\r\n$\tDefault Setting\r\nA\t1\r\n";
            if (!before.empty())
                WriteFile(path, before);
            if (c == Unreadable)
                fs::create_directories(path); // exists, but cannot be opened as a file
            // Non-default values in the block: the defaults must come back.
            std::memset(static_cast<char*>(b.data()) + sizeof(ParamHeader), 0x11,
                        type->blockSize - sizeof(ParamHeader));
            // `other` holds fresh defaults. Both blocks are serialised the same way, so equal text
            // means equal settings.
            Block other(*type);
            ASSERT_EQ(LoadLastSettingOrDefaults(b.data()), kNoErr);
            std::string wrote;
            WritePresetRecord(wrote, b.data(), false);
            std::string expected;
            WritePresetRecord(expected, other.data(), false);
            EXPECT_EQ(wrote, expected);
            // Only the missing file is created, and it is created with a valid header.
            if (c == Missing)
                EXPECT_EQ(CheckPresetHeader(path), kNoErr) << "created";
            else if (c == Unreadable)
                EXPECT_TRUE(fs::is_directory(path));
            else
                EXPECT_EQ(ReadFile(path), before) << "left byte for byte";
            // A later save fails through the header check and writes nothing.
            if (c != Missing) {
                // For the other states the header check fails, so the save fails and the file
                // bytes, or the directory, stay as they were.
                EXPECT_NE(SaveLastSetting(b.data(), kRecordLast), kNoErr);
                if (c != Unreadable) {
                    EXPECT_EQ(ReadFile(path), before);
                }
            }
            // Removed so the next case starts with nothing at the path.
            fs::remove_all(path);
        }
    }
    platform::SetTickSource({});
}

// Import from and export to another preset folder.
TEST_F(PresetLibraryTest, ImportAndExport) {
    Block b(kCircleType);
    MakeFile(b, {"mine"});
    // Another preset folder with three presets.
    std::string other = (root_ / "other").string() + "/";
    fs::create_directories(other);
    {
        // The current folder is swapped for the duration of this block only, so MakeFile builds
        // the other folder's Circle file.
        std::string saved = CurrentPresetFolder().folder;
        CurrentPresetFolder().folder = other;
        Block o(kCircleType);
        MakeFile(o, {"x", "y", "z"});
        CurrentPresetFolder().folder = saved;
    }
    // The Folder answer picks the source folder. The callback is offered the source's user names
    // and picks indices 2 and 0. They are appended after "mine" in source order, "x" then "z".
    host_.user().queue({Answer::Kind::Folder, other});
    std::vector<std::string> offered;
    ASSERT_EQ(ImportPresets(b.data(),
                            [&](const std::vector<std::string>& names, std::vector<int>& picked) {
                                offered = names;
                                picked = {2, 0};
                                return kNoErr;
                            }),
              kNoErr);
    EXPECT_EQ(LastAlert(), "インポート元の 'VERTiGON6 User Settings 2013' または 'VERTiGON6 User "
                           "Settings' フォルダを選択してください。");
    EXPECT_EQ(offered, (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(Names(b), (std::vector<std::string>{"mine", "x", "z"}));

    // From the current file: "spSt"; from a folder without the file: "!imP".
    host_.user().queue({Answer::Kind::Folder, folder_});
    EXPECT_EQ(ImportPresets(b.data(), {}), FourCC("spSt"));
    host_.user().queue({Answer::Kind::Folder, root_.string()});
    EXPECT_EQ(ImportPresets(b.data(), {}), FourCC("!imP"));
    EXPECT_EQ(LastAlert(), "インポート元としてプリセットファイル VERTiGON4_PST_Circle.txt "
                           "を含むフォルダ（ VERTiGON6 User Settings など）を選択してください。");
    // The chooser cancelled: silent.
    std::size_t alerts = host_.user().alerts().size();
    // With no answer queued, the chooser is cancelled. The result is "!sGf" and one new alert, the
    // prompt itself.
    EXPECT_EQ(ImportPresets(b.data(), {}), FourCC("!sGf"));
    EXPECT_EQ(host_.user().alerts().size(), alerts + 1) << "only the prompt";

    host_.user().queue({Answer::Kind::Folder, other});
    // The file holds "mine", "x" and "z". Index 7 matches no record, so only "mine" and "z" are
    // appended after the destination's x, y, z.
    ASSERT_EQ(ExportPresets(b.data(), {0, 7, 2}), kNoErr);
    EXPECT_EQ(LastAlert(),
              "エクスポート先の 'VERTiGON6 User Settings 2013' フォルダを選択してください。");
    std::vector<std::string> names;
    ASSERT_EQ(ListPresetNames(other + "VERTiGON4_PST_Circle.txt", names), kNoErr);
    EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "z", "mine", "z"}));
    host_.user().queue({Answer::Kind::Folder, folder_});
    // Export to the current folder gives "spSt"; export to a folder without the file gives the
    // same kind of alert as import.
    EXPECT_EQ(ExportPresets(b.data(), {0}), FourCC("spSt"));
    host_.user().queue({Answer::Kind::Folder, root_.string()});
    ExportPresets(b.data(), {0});
    EXPECT_EQ(LastAlert(), "エクスポート先としてプリセットファイル VERTiGON4_PST_Circle.txt "
                           "を含むフォルダ（ VERTiGON6 User Settings など）を選択してください。");
}

TEST_F(PresetLibraryTest, OnePresetMaximumForAddImportAndExport) {
    Block b(kCircleType);
    std::string path = MakeFile(b, {});
    std::string record;
    // A complete user record named "p", which is appended kMaxUserPresets times after the file's
    // Default and Last records to fill the library.
    SetHeaderText(b.header().presetName, "p");
    WritePresetRecord(record, b.data(), true);
    std::string full = ReadFile(path);
    for (int i = 0; i < kMaxUserPresets; ++i)
        full += record;
    WriteFile(path, full);
    EXPECT_EQ(Names(b).size(), static_cast<std::size_t>(kMaxUserPresets));
    // Add and import are both refused with kFileError and the limit alert, and the file stays byte
    // for byte.
    EXPECT_EQ(AddPreset(b.data(), kMaxUserPresets), kFileError);
    EXPECT_EQ(LastAlert(), "これ以上プリセットを追加できません。");
    EXPECT_EQ(ImportPresets(b.data(), {}), kFileError);
    EXPECT_EQ(LastAlert(), "これ以上プリセットを追加できません。");
    EXPECT_EQ(ReadFile(path), full);

    // Export 5 presets into a destination with 3 free slots.
    std::string dest = (root_ / "dest").string() + "/";
    fs::create_directories(dest);
    // The two leading records take the Default and Last places, and kMaxUserPresets - 3 user
    // records follow, so three slots are free.
    std::string destBytes =
        std::string(kPresetHeader) + "\tVERTiGON4_PST_Circle.txt\r\n" + record + record;
    for (int i = 0; i < kMaxUserPresets - 3; ++i)
        destBytes += record;
    WriteFile(dest + "VERTiGON4_PST_Circle.txt", destBytes);
    host_.user().queue({Answer::Kind::Folder, dest});
    // Export still returns kNoErr but warns with the limit alert. Exactly three records are added,
    // which is what the size check counts.
    EXPECT_EQ(ExportPresets(b.data(), {0, 1, 2, 3, 4}), kNoErr);
    EXPECT_EQ(LastAlert(),
              "プリセット数が限界を超えますので一部またはすべてインポートできません。");
    std::vector<std::string> names;
    ListPresetNames(dest + "VERTiGON4_PST_Circle.txt", names);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kMaxUserPresets));
    EXPECT_EQ(ReadFile(dest + "VERTiGON4_PST_Circle.txt").size(),
              destBytes.size() + 3 * record.size());
}

// With room for three more presets, importing five gives a single limit alert. The first three
// picked, "a" to "c", land at the end.
TEST_F(PresetLibraryTest, ImportOverTheLimitTakesTheFirstThatFit) {
    Block b(kCircleType);
    std::string path = MakeFile(b, {});
    std::string record;
    SetHeaderText(b.header().presetName, "p");
    WritePresetRecord(record, b.data(), true);
    std::string full = ReadFile(path);
    for (int i = 0; i < kMaxUserPresets - 3; ++i)
        full += record;
    WriteFile(path, full);
    std::string other = (root_ / "other").string() + "/";
    fs::create_directories(other);
    CurrentPresetFolder().folder = other;
    Block o(kCircleType);
    MakeFile(o, {"a", "b", "c", "d", "e"});
    CurrentPresetFolder().folder = folder_;
    host_.user().queue({Answer::Kind::Folder, other});
    int shown = 0;
    ASSERT_EQ(ImportPresets(b.data(),
                            [](const std::vector<std::string>&, std::vector<int>& picked) {
                                picked = {0, 1, 2, 3, 4};
                                return kNoErr;
                            }),
              kNoErr);
    for (const std::string& a : host_.user().alerts())
        shown += a == "プリセット数が限界を超えますので一部またはすべてインポートできません。";
    EXPECT_EQ(shown, 1);
    std::vector<std::string> names = Names(b);
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kMaxUserPresets));
    // The imported names fill indices kMaxUserPresets - 3 to kMaxUserPresets - 1.
    EXPECT_EQ(names[kMaxUserPresets - 3], "a");
    EXPECT_EQ(names[kMaxUserPresets - 1], "c");
}

TEST_F(PresetLibraryTest, OversizeRecordsAreRefused) {
    Block b(kCircleType);
    std::string path = MakeFile(b, {"a"});
    // A record whose body line is 40 KiB long, appended after the "a" record.
    std::string bytes = ReadFile(path) + "$\tbig\r\n" + std::string(40 * 1024, 'x') + "\r\n";
    WriteFile(path, bytes);
    std::string record;
    // The oversize record 1 is refused and `record` is left empty. Record 0 still reads, and
    // record 2 lies past the end.
    EXPECT_EQ(ReadPresetFileRecord(path, record, 1), kFileError);
    EXPECT_TRUE(record.empty());
    EXPECT_EQ(ReadPresetFileRecord(path, record, 0), kNoErr);
    EXPECT_EQ(ReadPresetFileRecord(path, record, 2), kEndOfFile);
}

TEST_F(PresetLibraryTest, FirstUseSeedsFromTheShippedDefaults) {
    fs::path plugin = root_ / "plugin";
    // The shipped defaults folder is written beside a plugin path that points into the temporary
    // root.
    ASSERT_EQ(WriteDefaultSettingsFolder(plugin.string() + "/" + kDefaultSettingsFolderName + "/"),
              kNoErr);
    host_.plugin()->path = (plugin / "vertigon_plugin.so").string();
    // With the preset folder gone and the current folder cleared, PreparePresetFolder recreates
    // the folder and copies each shipped file byte for byte.
    fs::remove_all(folder_);
    CurrentPresetFolder().folder.clear();
    ASSERT_EQ(PreparePresetFolder(host_.plugin()), kNoErr);
    EXPECT_EQ(CurrentPresetFolder().folder, folder_);
    for (const char* file : kPresetFiles) {
        EXPECT_EQ(CheckPresetHeader(folder_ + file), kNoErr) << file;
        EXPECT_EQ(ReadFile(folder_ + file),
                  ReadFile(plugin.string() + "/" + kDefaultSettingsFolderName + "/" + file));
    }
    Block b(kTrailType);
    EXPECT_EQ(LoadPresetRecord(b.data(), kRecordLast), kNoErr);
    // A file with user presets is kept on the next start; a broken one is
    // repaired from the shipped copy.
    host_.user().queue({Answer::Kind::Text, "keep"});
    ASSERT_EQ(AddPreset(b.data(), 0), kNoErr);
    // "garbage" has no valid header, so the next PreparePresetFolder replaces it from the shipped
    // copy, while the Trail file with its "keep" preset is left alone.
    WriteFile(folder_ + "VERTiGON4_PST_Neon.txt", "garbage");
    ASSERT_EQ(PreparePresetFolder(host_.plugin()), kNoErr);
    EXPECT_EQ(Names(b), (std::vector<std::string>{"keep"}));
    EXPECT_EQ(CheckPresetHeader(folder_ + "VERTiGON4_PST_Neon.txt"), kNoErr);
}

TEST_F(PresetLibraryTest, PreviousVersionPresetsAreOfferedAndCopiedWhole) {
    fs::path plugin = root_ / "plugin";
    ASSERT_EQ(WriteDefaultSettingsFolder(plugin.string() + "/" + kDefaultSettingsFolderName + "/"),
              kNoErr);
    host_.plugin()->path = (plugin / "vertigon_plugin.so").string();
    // A previous-version Border file of about 1 MB of valid records.
    std::string previous = (root_ / "profile").string() + "/" + kPreviousPresetFolderName + "/";
    fs::create_directories(previous);
    Block b(kBorderType);
    std::string record;
    SetHeaderText(b.header().presetName, "old");
    WritePresetRecord(record, b.data(), true);
    std::string big = std::string(kPresetHeader) + "\tVERTiGON4_PST_Border.txt\r\n";
    // Records are added until the file reaches at least 1 MiB.
    while (big.size() < 1024 * 1024)
        big += record;
    WriteFile(previous + kBorderPresetFile, big);
    fs::remove_all(folder_);
    host_.user().queue({Answer::Kind::Yes, {}});
    ASSERT_EQ(PreparePresetFolder(host_.plugin()), kNoErr);
    EXPECT_EQ(ReadFile(folder_ + kBorderPresetFile), big) << "byte-identical copy";
    // The second-to-last alert is the carry-over question, and the last one starts with the notice
    // about the previous folder.
    const auto& alerts = host_.user().alerts();
    ASSERT_GE(alerts.size(), 2u);
    EXPECT_EQ(
        alerts[alerts.size() - 2],
        "前バージョン VERTiGON5 のプリセット（ユーザ設定）を継続使用しますか？。\n［VERTiGON6］");
    EXPECT_EQ(alerts.back().rfind("前バージョンのプリセットフォルダ「VERTiGON5 User Settings」", 0),
              0u);
    EXPECT_EQ(CheckPresetHeader(folder_ + "VERTiGON4_PST_Circle.txt"), kNoErr)
        << "the rest from the shipped defaults";
}

TEST_F(PresetLibraryTest, LongAndMissingProfileFolders) {
    // 120 Japanese characters (two folders of 60): 360 bytes of UTF-8
    // before the folder name.
    std::string deep;
    // "深" is 3 bytes in UTF-8, so each 60-character folder name is 180 bytes.
    for (int i = 0; i < 60; ++i)
        deep += "深";
    fs::path profile = root_ / deep / deep;
    fs::create_directories(profile);
    ::setenv("USERPROFILE", profile.c_str(), 1);
    std::string path;
    int flag = 1;
    // The preset folder is created under the deep profile. Its path must stay valid UTF-8 and must
    // work for creating and reading a preset file.
    ASSERT_EQ(LocatePresetFolder(kPresetFolderName, path, flag), kNoErr);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(IsValidUtf8(path));
    CurrentPresetFolder().folder = path;
    Block b(kCircleType);
    EXPECT_EQ(CreatePresetFile(b.data()), kNoErr);
    EXPECT_EQ(LoadPresetRecord(b.data(), kRecordLast), kNoErr);

    // A chosen folder 290 bytes deep works for export.
    std::string chosen = root_.string();
    // Appends 11-byte segments until the path is at least 290 bytes long.
    while (chosen.size() < 290)
        chosen += "/abcdefghij";
    fs::create_directories(chosen);
    CurrentPresetFolder().folder = chosen + "/";
    Block o(kCircleType);
    MakeFile(o, {});
    CurrentPresetFolder().folder = path;
    host_.user().queue({Answer::Kind::Text, "e"});
    ASSERT_EQ(AddPreset(b.data(), 0), kNoErr);
    host_.user().queue({Answer::Kind::Folder, chosen});
    EXPECT_EQ(ExportPresets(b.data(), {0}), kNoErr);

    // A profile "folder" that is a file: the folder cannot be created.
    WriteFile((root_ / "plainfile").string(), "x");
    ::setenv("USERPROFILE", (root_ / "plainfile").c_str(), 1);
    // A regular file stands where the profile folder should be. The call fails with kFileError,
    // and the alert starts with the failed path followed by errno.
    flag = 1;
    EXPECT_EQ(LocatePresetFolder(kPresetFolderName, path, flag), kFileError);
    EXPECT_EQ(LastAlert().rfind("VERTiGON6は " + (root_ / "plainfile").string() +
                                    "/VERTiGON6 User Settings/ にプリセット・フォルダを作成する"
                                    "ことができませんでした。\n[errno:",
                                0),
              0u)
        << LastAlert();

    // Without USERPROFILE the profile is the data folder of XDG (under
    // HOME when XDG_DATA_HOME is not set); a variable set to nothing counts
    // as unset; with none of them the folder error is shown, nothing guessed.
    const char* names[] = {"USERPROFILE", "XDG_DATA_HOME", "HOME"};
    // The three variables are kept so they can be restored or unset after the cases.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i]))
            saved[i] = v;
    const std::string r = root_.string();
    struct Case {
        const char* profile;
        const char* data;
        const char* home;
        std::string folder; // empty: the error
    };
    // Each case sets USERPROFILE, XDG_DATA_HOME and HOME: nullptr unsets, "" sets an empty value,
    // and other values are prefixed with the root. For example, unset, "/d", "/h" gives r +
    // "/d/vertigon/" because XDG_DATA_HOME wins over HOME. A set USERPROFILE is used directly,
    // with no subfolder.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, ""},
        {"", "", "", ""},
        {nullptr, nullptr, "/h", r + "/h/.local/share/vertigon/"},
        {nullptr, "/d", "/h", r + "/d/vertigon/"},
        {"", "", "/h", r + "/h/.local/share/vertigon/"},
        {"/p", "/d", "/h", r + "/p/"},
    };
    for (const Case& c : cases) {
        const char* values[] = {c.profile, c.data, c.home};
        for (int i = 0; i < 3; ++i) {
            if (values[i] == nullptr)
                ::unsetenv(names[i]);
            else
                ::setenv(names[i], (*values[i] != '\0' ? r + values[i] : "").c_str(), 1);
        }
        SCOPED_TRACE(c.folder);
        const std::size_t alerts = host_.user().alerts().size();
        // A successful locate must show no alert, which is checked by comparing the alert count.
        flag = 0;
        if (c.folder.empty()) {
            EXPECT_EQ(LocatePresetFolder(kPresetFolderName, path, flag), kFileError);
            EXPECT_EQ(LastAlert(), "Preset Folder Error: not such environment variable");
        } else {
            EXPECT_EQ(LocatePresetFolder(kPresetFolderName, path, flag), kNoErr);
            EXPECT_EQ(path, c.folder + kPresetFolderName + "/");
            EXPECT_EQ(host_.user().alerts().size(), alerts);
        }
    }
    // Puts each variable back as it was before the cases.
    for (int i = 0; i < 3; ++i)
        if (saved[i])
            ::setenv(names[i], saved[i]->c_str(), 1);
        else
            ::unsetenv(names[i]);
}

} // namespace
} // namespace vtg

namespace vtg {
namespace {

// A file with the older header is read. Its 600-byte name comes back as 510 bytes of valid UTF-8
// (170 whole characters), and record 0 loads copies = 5. Exporting from it is refused with "!tgt"
// and the generic error alert.
TEST_F(PresetLibraryTest, OlderFilesAreReadNeverExported) {
    Block b(kCircleType);
    std::string path = PresetFilePath(b.data());
    std::string longName;
    for (int i = 0; i < 200; ++i)
        longName += "名"; // 600 bytes
    // The older header is followed directly by CRLF, with no tab or file name.
    WriteFile(path, std::string(kOlderPresetHeader) +
                        "\r\n$\tDefault Setting\r\nA\t3\r\n$\tLast "
                        "Setting\r\nA\t4\r\n$\t" +
                        longName + "\r\nA\t5\r\n");
    EXPECT_EQ(CheckPresetHeader(path), kNoErr);
    EXPECT_EQ(CurrentPresetFolder().headerVersion, kHeaderVersionOlder);
    std::vector<std::string> names = Names(b);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].size(), 510u);
    EXPECT_TRUE(IsValidUtf8(names[0]));
    ASSERT_EQ(LoadPresetRecord(b.data(), 0), kNoErr);
    EXPECT_EQ(b.as<CirclePGParams>().copies, 5);
    EXPECT_EQ(ExportPresets(b.data(), {0}), FourCC("!tgt"));
    EXPECT_EQ(LastAlert(), "その他のエラーです。\n!tgt");
}

} // namespace
} // namespace vtg

namespace vtg {
namespace {

// With no folder located, LoadLastSettingOrDefaults returns kFileError yet still resets the block
// to the defaults.
TEST_F(PresetLibraryTest, NothingIsWrittenBeforeTheFolderIsLocated) {
    CurrentPresetFolder().folder.clear();
    Block b(kCircleType);
    b.as<CirclePGParams>().copies = 3;
    EXPECT_EQ(LoadLastSettingOrDefaults(b.data()), kFileError);
    EXPECT_EQ(b.as<CirclePGParams>().copies, 12) << "the defaults";
    // These relative paths check that nothing was written into the working directory.
    EXPECT_FALSE(fs::exists("VERTiGON4_PST_Circle.txt"));
    EXPECT_FALSE(fs::exists("VERTiGON4_PST_Circle.txtTm"));
    std::string path;
    int flag = 0;
    // Locating afterwards sets the current folder to the fixture's folder.
    ASSERT_EQ(LocatePresetFolder(kPresetFolderName, path, flag), kNoErr);
    EXPECT_EQ(CurrentPresetFolder().folder, folder_);
}

} // namespace
} // namespace vtg
