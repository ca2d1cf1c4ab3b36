/*
 * Keeps each feature's presets as text files in the user's preset folder, and reads, adds,
 * updates, deletes, moves, imports and exports their records. A file is a header line followed by
 * records that each start with "$" TAB. The first two records are the default and last settings
 * and user presets follow, so preset n sits at record n+2. Operations that change a file take the
 * folder's lock, load the whole file into a FileImage, edit its records and rewrite it through
 * ReplaceFile. PresetFilePath stays empty until LocatePresetFolder or PreparePresetFolder has set
 * the folder.
 */
#include "params/preset_library.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "core/error_alert.hpp"
#include "core/error_codes.hpp"
#include "core/suite_set.hpp"
#include "core/text_util.hpp"
#include "params/live_params.hpp"
#include "params/preset_text.hpp"
#include "platform/file_lock.hpp"
#include "platform/file_read.hpp"
#include "platform/file_write.hpp"
#include "platform/system.hpp"

namespace vtg {

const char* const kPresetHeader = "<VERTiGON6 v6.0 Preset Settings>";
const char* const kOlderPresetHeader =
    "<VERTiGON4 v4.2 Produced by QUORLOW SOFTWARE DEVELOPMENT Corp. (C)2007>";

// One file name per feature; copying between folders and writing the default settings folder both
// walk this list in order.
const char* const kPresetFiles[37] = {
    "VERTiGON4_PST_Fractalize.txt",  "VERTiGON5_PST_WarpEffect.txt", "VERTiGON5_PST_WaveEffect.txt",
    "VERTiGON5_PST_LensEffect.txt",  "VERTiGON4_PST_WarpTool.txt",   "VERTiGON4_PST_WaveTool.txt",
    "VERTiGON4_PST_LensTool.txt",    "VERTiGON4_PST_CraftTool.txt",  "VERTiGON4_PST_RoughTool.txt",
    "VERTiGON4_PST_BroomTool.txt",   "VERTiGON4_PST_TrailTool.txt",  "VERTiGON4_PST_3DRotate.txt",
    "VERTiGON4_PST_3DTwist.txt",     "VERTiGON4_PST_3DArc.txt",      "VERTiGON4_PST_3DScrew.txt",
    "VERTiGON4_PST_3DTwirl.txt",     "VERTiGON4_PST_3DWaveHV.txt",   "VERTiGON4_PST_3DWaveZ.txt",
    "VERTiGON4_PST_3DWaveR.txt",     "VERTiGON4_PST_3DSphere.txt",   "VERTiGON4_PST_3DTorus.txt",
    "VERTiGON4_PST_3DSpiral.txt",    "VERTiGON4_PST_3DCylinder.txt", "VERTiGON4_PST_Border.txt",
    "VERTiGON4_PST_Circle.txt",      "VERTiGON4_PST_Cutout.txt",     "VERTiGON4_PST_Emboss.txt",
    "VERTiGON4_PST_Explosion.txt",   "VERTiGON4_PST_Frame.txt",      "VERTiGON4_PST_Galaxy.txt",
    "VERTiGON4_PST_Generation.txt",  "VERTiGON5_PST_SymbolPath.txt", "VERTiGON4_PST_Neon.txt",
    "VERTiGON4_PST_Reflections.txt", "VERTiGON4_PST_Shadow.txt",     "VERTiGON4_PST_Tiling.txt",
    "VERTiGON4_PST_Trail.txt",
};

namespace {

namespace fs = std::filesystem;

constexpr ErrorCode kFileError = -1;
constexpr ErrorCode kImportNotFound = FourCC("!imP");
constexpr ErrorCode kSameFile = FourCC("spSt");
constexpr ErrorCode kChooserCancelled = FourCC("!sGf");
constexpr ErrorCode kOlderExport = FourCC("!tgt");

constexpr const char* kDefaultRecordName = "Default Setting";
constexpr const char* kLastRecordName = "Last Setting";

constexpr const char* kBrokenFileMessage =
    "プリセットファイルが見つからないか壊れている可能性があります。ホストアプリケーションを再起動"
    "するとプリセットファイルを初期化できます。\n解決しなければヘルプの「プリセットファイル」のペー"
    "ジをお読みください。［VERTiGON6］";
constexpr const char* kWriteFailedMessage = "プリセットファイルに書き込めませんでした。\n";
constexpr const char* kTooLargeFileMessage =
    "プリセットファイル %s は読み込める大きさ（%s）を超えています。";
constexpr const char* kNotRegularFileMessage =
    "プリセットファイル %s は通常のファイルではありません。";
constexpr ErrorCode kPresetFileTooLarge = FourCC("!pBg");
constexpr ErrorCode kPresetFileNotRegular = FourCC("!pRg");
constexpr const char* kNoMorePresetsMessage = "これ以上プリセットを追加できません。";
constexpr const char* kImportOverLimitMessage =
    "プリセット数が限界を超えますので一部またはすべてインポートできません。";
constexpr const char* kWrongImportFolderMessage =
    "インポート元としてプリセットファイル %s を含むフォルダ（ %s など）を選択してください。";
constexpr const char* kWrongExportFolderMessage =
    "エクスポート先としてプリセットファイル %s を含むフォルダ（ %s など）を選択してください。";
constexpr const char* kImportPrompt = "インポート元の 'VERTiGON6 User Settings 2013' または "
                                      "'VERTiGON6 User Settings' フォルダを選択してください。";
constexpr const char* kExportPrompt =
    "エクスポート先の 'VERTiGON6 User Settings 2013' フォルダを選択してください。";
constexpr const char* kAddMessage = "現在の設定を次の名前で保存します。";
constexpr const char* kUpdateMessage = "選択中のプリセットを、次の名前と現在の設定で更新します。";
constexpr const char* kNameLabel = "名前：";
constexpr const char* kDeleteMessage = "選択されているプリセットを削除します。（復元できません！）";
constexpr const char* kFolderReadError = "Preset Folder Error: read error";
constexpr const char* kFolderNoVariable = "Preset Folder Error: not such environment variable";
constexpr const char* kFolderCreateError =
    "VERTiGON6は %s にプリセット・フォルダを作成することができませんでした。\n[errno:%d]";
constexpr const char* kPreviousQuestion =
    "前バージョン VERTiGON5 のプリセット（ユーザ設定）を継続使用しますか？。\n［VERTiGON6］";
constexpr const char* kPreviousInformation =
    "前バージョンのプリセットフォルダ「VERTiGON5 User Settings」のファイルを、ホームディレクトリの "
    "VERTiGON6 のプリセットフォルダ「VERTiGON6 User Settings」へ複製しました。\n前バージョンのもの"
    "は残っていますがこのバージョンでは使用されません。\n［VERTiGON6］";

constexpr std::size_t kOlderNameBytes = 510;
constexpr std::size_t kNameSlotBytes = 1530;
constexpr std::size_t kChosenPathBytes = 4096;
constexpr std::size_t kPromptBytes = 1024;

// A file may begin with this UTF-8 byte-order mark; HeaderVersion skips it before matching a
// header.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// --- messages ------------------------------------------------------------------

void Show(const std::string& text) {
    // With no user interface every message is dropped.
    if (sUser != nullptr)
        sUser->ErrorAlert(text.c_str());
}

// Splices a and b in place of the format's first and second "%s"; each format passed here holds
// exactly two.
std::string Format2(const char* format, std::string_view a, std::string_view b) {
    std::string out;
    std::string_view f(format);
    std::size_t first = f.find("%s");
    std::size_t second = f.find("%s", first + 2);
    out.append(f.substr(0, first));
    out.append(a);
    out.append(f.substr(first + 2, second - first - 2));
    out.append(b);
    out.append(f.substr(second + 2));
    return out;
}

// The system's reason when the last rewrite of a preset file failed: the
// alert names it instead of calling the file missing or broken. Cleared
// whenever a file is read afresh.
std::string& LastWriteFailure() {
    static std::string failure;
    return failure;
}

void ShowBrokenFile() {
    // std::exchange both shows the stored reason and clears it, so the next alert for an unrelated
    // failure falls back to the broken-file message.
    if (!LastWriteFailure().empty())
        Show(kWriteFailedMessage + std::exchange(LastWriteFailure(), {}));
    else
        Show(kBrokenFileMessage);
}

// --- bytes on disk ---------------------------------------------------------------

fs::path FsPath(const std::string& utf8) {
    // Building the path from a u8string makes the filesystem take the bytes as UTF-8 whatever the
    // locale.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // An error while checking counts as the file not existing.
    return fs::exists(FsPath(path), ec);
}

// Reads a whole preset file: a regular file of at most kMaxPresetFileBytes
// (a link to a device or a pipe is not read; one that never ends would
// take all memory, one without a writer would block for ever).
ErrorCode ReadWholeFile(const std::string& path, std::string& out) {
    switch (platform::ReadRegularFile(path, kMaxPresetFileBytes, out)) {
    case platform::ReadResult::Read:
        return kNoErr;
    case platform::ReadResult::TooLarge:
        return kPresetFileTooLarge;
    case platform::ReadResult::NotRegular:
        return kPresetFileNotRegular;
    case platform::ReadResult::Failed:
        return kFileError;
    default:
        return kCannotOpen;
    }
}

// Rewrites a preset file with the system's crash-safe writer; on any
// failure `path` is left as it was. The "Tm" file an earlier version used as
// its temporary name is cleared first.
ErrorCode ReplaceFile(const std::string& path, std::string_view bytes) {
    std::remove((path + "Tm").c_str());
    const std::string error = platform::WriteWholeFile(path, bytes);
    // Stored even when empty, so a successful write clears the reason an earlier failure left.
    LastWriteFailure() = error;
    if (error.empty())
        return kNoErr;
    // Callers answer with a code (and an alert where there is a user to
    // see it); the system's reason goes to the program's warnings.
    platform::NoteUnreportedWriteFailure(error);
    return kFileError;
}

// The header version of a file's first bytes, or 0 for a foreign header.
int HeaderVersion(std::string_view bytes) {
    // A file starting with the mark followed by the current header gives kHeaderVersionCurrent;
    // any other first line gives 0.
    if (bytes.starts_with(kUtf8Bom))
        bytes.remove_prefix(kUtf8Bom.size());
    if (bytes.starts_with(kPresetHeader))
        return kHeaderVersionCurrent;
    if (bytes.starts_with(kOlderPresetHeader))
        return kHeaderVersionOlder;
    return 0;
}

// A preset file split at every "$" TAB pair: the bytes before the first
// record (byte-order mark and header line) and the records.
struct FileImage {
    std::string prefix;
    std::vector<std::string> records;
    int version = 0;

    // The first two records are the default and last settings; a file with fewer than two records
    // counts 0 user presets rather than a negative number.
    int userCount() const { return std::max(0, static_cast<int>(records.size()) - 2); }
    std::string bytes() const {
        std::string out = prefix;
        for (const std::string& r : records)
            out += r;
        return out;
    }
};

void SplitRecords(std::string_view bytes, FileImage& image) {
    image.records.clear();
    // Each record keeps its leading "$" TAB and runs up to the next one, so prefix plus records
    // gives back the bytes unchanged. For example "H\r\n$\tA\r\n$\tB" splits into prefix "H\r\n"
    // and records "$\tA\r\n" and "$\tB"; a file with no "$" TAB is all prefix and no records.
    std::size_t start = bytes.find("$\t");
    image.prefix =
        std::string(bytes.substr(0, start == std::string_view::npos ? bytes.size() : start));
    while (start != std::string_view::npos) {
        std::size_t next = bytes.find("$\t", start + 2);
        std::size_t end = next == std::string_view::npos ? bytes.size() : next;
        image.records.emplace_back(bytes.substr(start, end - start));
        start = next;
    }
}

ErrorCode LoadImage(const std::string& path, FileImage& image) {
    LastWriteFailure().clear();
    std::string bytes;
    ErrorCode err = ReadWholeFile(path, bytes);
    if (err != kNoErr)
        return err;
    image.version = HeaderVersion(bytes);
    if (image.version == 0)
        return kFileError;
    // Each successful load records the file's header version in the shared folder state.
    CurrentPresetFolder().headerVersion = image.version;
    SplitRecords(bytes, image);
    return kNoErr;
}

std::string RecordName(std::string_view record) {
    // Skips the leading "$" TAB and stops at the first CR or LF: "$\tLast Setting\r\n..." gives
    // "Last Setting"; a record shorter than two bytes gives an empty name.
    std::string_view name = record.substr(std::min<std::size_t>(2, record.size()));
    std::size_t end = name.find_first_of("\r\n");
    if (end != std::string_view::npos)
        name = name.substr(0, end);
    return std::string(name);
}

// Older files hold names and records in the platform encoding; on this
// platform that encoding is UTF-8, so only the length is bounded.
std::string CutUtf8(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, Utf8Prefix(text, limit)));
}

const ParamHeader& Header(const void* block) {
    return *static_cast<const ParamHeader*>(block);
}
ParamHeader& Header(void* block) {
    return *static_cast<ParamHeader*>(block);
}

std::string FileName(const void* block) {
    const ParamHeader& h = Header(block);
    // strnlen bounds the read, so header text that fills all kPresetTextSize bytes with no
    // terminator still gives at most that many bytes.
    return std::string(h.presetFile, strnlen(h.presetFile, kPresetTextSize));
}

std::string HeaderLine(std::string_view fileName) {
    std::string line = kPresetHeader;
    line += '\t';
    line += fileName;
    line += "\r\n";
    return line;
}

// The bytes of a new file for a block: header, "Default Setting", "Last
// Setting". A type without fields gives two empty records.
ErrorCode NewFileBytes(void* block, std::string& bytes) {
    // The block's preset name is overwritten with each record name in turn, so on return it holds
    // the last-setting name.
    bytes = HeaderLine(FileName(block));
    std::string record;
    for (const char* name : {kDefaultRecordName, kLastRecordName}) {
        SetHeaderText(Header(block).presetName, name);
        WritePresetRecord(record, block, true);
        // An empty record is accepted only for a file name that no preset type owns; that file
        // then gets records made of just the "$" TAB name line.
        if (record.empty()) {
            if (FindPresetType(FileName(block)) != nullptr)
                return kFileError; // the block refused its own file
            record = std::string("$\t") + name + "\r\n";
        }
        bytes += record;
    }
    return kNoErr;
}

bool SamePath(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    // weakly_canonical resolves links and ".." in the parts that exist, so two spellings of one
    // file compare equal; if either call fails, the plain strings are compared instead.
    fs::path ca = fs::weakly_canonical(FsPath(a), ec1);
    fs::path cb = fs::weakly_canonical(FsPath(b), ec2);
    if (ec1 || ec2)
        return a == b;
    return ca == cb;
}

// The folder chooser: the chosen folder with a trailing '/'.
ErrorCode ChooseFolder(const char* prompt, std::string& folder) {
    if (sUser == nullptr)
        return kChooserCancelled;
    // The zeroed buffer still reads as a terminated string if the chooser writes nothing into it.
    std::unique_ptr<char[]> buffer(new char[kChosenPathBytes]());
    ErrorCode err = sUser->ChooseFolder(prompt, buffer.get(), kChosenPathBytes);
    if (err == kUserStopped)
        return kChooserCancelled;
    if (err == kBufferTooSmallErr)
        return kCannotOpen; // a folder too deep to name is not opened
    if (err != kNoErr)
        return err;
    folder = buffer.get();
    // The trailing '/' lets callers append a file name directly; an empty answer becomes "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return kNoErr;
}

ErrorCode AskName(const char* message, const std::string& proposal, std::string& name) {
    if (sUser == nullptr)
        return kUserCancelled;
    std::string title = std::string(message) + "\n" + kNameLabel;
    std::unique_ptr<char[]> buffer(new char[kPromptBytes]());
    ErrorCode err = sUser->PromptName(title.c_str(), proposal.c_str(), buffer.get(), kPromptBytes);
    if (err == kUserStopped)
        return kUserCancelled;
    // kBufferTooSmallErr is not a failure here: the name is taken from whatever the buffer holds
    // and is then bounded by StoredPresetName.
    if (err != kNoErr && err != kBufferTooSmallErr)
        return err;
    name = StoredPresetName(buffer.get());
    return kNoErr;
}

bool AskYesNo(const char* text) {
    if (sUser == nullptr)
        return false;
    int32_t answer = 0;
    // Only a successful alert answered with 1 counts as yes; with no user interface the answer is
    // no.
    return sUser->YesNoAlert(text, &answer) == kNoErr && answer == 1;
}

// The record text of the block for a preset file, with its name.
ErrorCode BlockRecord(const void* block, std::string& record) {
    WritePresetRecord(record, block, true);
    // An empty record means the writer refused the block, and it is reported as a file error.
    return record.empty() ? kFileError : kNoErr;
}

// Holds the preset folder's lock from reading a file to renaming its new
// version into place, so that processes changing one file at once each
// start from what the previous one wrote.
platform::FolderLock LockFileFolder(const std::string& path) {
    return platform::FolderLock(platform::FolderOf(path));
}

// Appends records to a preset file through the rewrite path.
ErrorCode AppendRecords(const std::string& path, const std::vector<std::string>& records) {
    // The lock covers both the load and the rewrite, so records another process appended in
    // between are not lost.
    platform::FolderLock lock = LockFileFolder(path);
    FileImage image;
    ErrorCode err = LoadImage(path, image);
    if (err != kNoErr)
        return err;
    // New records go after the existing ones, so the user presets already there keep their
    // numbers.
    for (const std::string& r : records)
        image.records.push_back(r);
    return ReplaceFile(path, image.bytes());
}

} // namespace

PresetFolderState& CurrentPresetFolder() {
    static PresetFolderState state;
    return state;
}

ErrorCode ProfileFolder(std::string& out) {
    // The system names the profile folder; without one nothing is guessed.
    std::optional<std::string> value = platform::UserProfileFolder();
    if (!value) {
        Show(kFolderNoVariable);
        return kFileError;
    }
    if (value->empty() || !IsValidUtf8(*value)) {
        Show(kFolderReadError);
        return kFileError;
    }
    out = *value;
    // Trailing slashes are dropped but a lone "/" is kept, so callers can append "/" and a folder
    // name.
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return kNoErr;
}

std::string StoredPresetName(std::string_view name) {
    std::string out(name.substr(0, Utf8Prefix(name, kMaxPresetNameBytes)));
    // A TAB, CR or LF inside a name would split the file's records and the
    // list of names: every control character becomes a blank.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return out;
}

ErrorCode CheckPresetHeader(const std::string& path) {
    std::error_code ec;
    // A directory at the path is reported as unopenable instead of being read.
    if (fs::is_directory(FsPath(path), ec))
        return kCannotOpen;
    std::string head;
    // Only the first 128 bytes are read, which is enough to hold either header line together with
    // the byte-order mark.
    if (platform::ReadRegularFile(path, 128, head, false) != platform::ReadResult::Read)
        return kCannotOpen;
    int version = HeaderVersion(head);
    if (version == 0)
        return kFileError;
    CurrentPresetFolder().headerVersion = version;
    return kNoErr;
}

ErrorCode ReadPresetFileRecord(const std::string& path, std::string& out, int n) {
    out.clear();
    FileImage image;
    ErrorCode err = LoadImage(path, image);
    if (err != kNoErr)
        return err;
    if (n < -2)
        return kEndOfFile;
    // n counts user presets from 0, and -2 and -1 name the default and last records; n = 0, for
    // example, reads record 2.
    std::size_t index = static_cast<std::size_t>(n + 2);
    if (index >= image.records.size())
        return kEndOfFile;
    // Records are fields read by key: a cut one could change meaning.
    if (image.records[index].size() > kMaxRecordBytes)
        return kFileError;
    out = image.records[index];
    return kNoErr;
}

ErrorCode ListPresetNames(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    FileImage image;
    ErrorCode err = LoadImage(path, image);
    if (err != kNoErr)
        return err;
    // Names from files with the older header get the shorter byte bound.
    std::size_t limit = image.version == kHeaderVersionOlder ? kOlderNameBytes : kNameSlotBytes;
    // Starting at record 2 lists only user presets, and at most kMaxUserPresets of them.
    for (std::size_t i = 2; i < image.records.size() && names.size() < kMaxUserPresets; ++i)
        names.push_back(CutUtf8(RecordName(image.records[i]), limit));
    return kNoErr;
}

ErrorCode ListPresetNames(const void* block, std::vector<std::string>& names) {
    return ListPresetNames(PresetFilePath(block), names);
}

std::string PresetFilePath(const void* block) {
    // No folder located yet: no path, so that nothing lands in the working
    // folder.
    if (CurrentPresetFolder().folder.empty())
        return {};
    return CurrentPresetFolder().folder + FileName(block);
}

ErrorCode LoadPresetRecord(void* block, int n) {
    std::string record;
    ErrorCode err = ReadPresetFileRecord(PresetFilePath(block), record, n);
    if (err != kNoErr)
        return err;
    // A record that the block's type cannot read is reported as a file error.
    return ReadPresetRecord(record, block, n) ? kNoErr : kFileError;
}

ErrorCode LoadPresetRecordWithAlert(void* block, int n) {
    ErrorCode err = LoadPresetRecord(block, n);
    if (err != kNoErr)
        ShowBrokenFile();
    return err;
}

ErrorCode SaveLastSetting(void* block, int n) {
    // No record lies below -2.
    if (n < -2)
        return kFileError;
    // The last-setting record always carries its fixed name, whatever name the block held.
    if (n == kRecordLast)
        SetHeaderText(Header(block).presetName, kLastRecordName);
    std::string record;
    ErrorCode err = BlockRecord(block, record);
    if (err != kNoErr)
        return err;
    std::string path = PresetFilePath(block);
    // The record is built before the lock is taken, so only the load and the rewrite run under it.
    platform::FolderLock lock = LockFileFolder(path);
    FileImage image;
    err = LoadImage(path, image);
    if (err != kNoErr)
        return err;
    std::size_t index = static_cast<std::size_t>(n + 2);
    if (index >= image.records.size())
        return kEndOfFile; // the record is gone: nothing is written
    if (image.records[index] == record)
        return kNoErr; // unchanged: the file is not rewritten
    image.records[index] = record;
    return ReplaceFile(path, image.bytes());
}

ErrorCode CreatePresetFile(void* block) {
    std::string path = PresetFilePath(block);
    if (path.empty())
        return kFileError;
    platform::FolderLock lock = LockFileFolder(path);
    // The existence check runs under the lock, so of two processes creating the same file only one
    // writes; an existing file is left as it is and reported as an error.
    if (Exists(path))
        return kFileError;
    std::string bytes;
    ErrorCode err = NewFileBytes(block, bytes);
    if (err != kNoErr)
        return err;
    return ReplaceFile(path, bytes);
}

ErrorCode WritePresetFileInto(const std::string& folder, void* block) {
    if (folder.empty())
        return kFileError;
    std::string bytes;
    ErrorCode err = NewFileBytes(block, bytes);
    if (err != kNoErr)
        return err;
    // No lock and no existence check here: a file of that name already in the folder is replaced.
    return ReplaceFile(folder + FileName(block), bytes);
}

ErrorCode LoadLastSettingOrDefaults(void* block) {
    // The last setting is tried first; defaults are applied only when it cannot be loaded.
    if (LoadPresetRecord(block, kRecordLast) == kNoErr)
        return kNoErr;
    const PresetType* type = FindPresetType(FileName(block));
    if (type == nullptr)
        return kFileError;
    if (type == &k3DPathType) {
        auto& p = *static_cast<_3DTFilterParams*>(block);
        // The variant comes from the file name; a negative result falls back to variant 0.
        int variant = ThreeDVariantOfFile(FileName(block));
        p.variant = static_cast<int16_t>(variant < 0 ? 0 : variant);
        Set3DVariantDefaults(p, p.variant);
    } else {
        type->setDefaults(block);
    }
    // An existing file that could not be read stays as it is.
    if (PresetFilePath(block).empty())
        return kFileError;
    if (Exists(PresetFilePath(block)))
        return kNoErr;
    // Only a missing file is created, with the defaults just set written as both of its records.
    return CreatePresetFile(block);
}

// --- user presets ------------------------------------------------------------------

void ShowBrokenPresetFile() {
    ShowBrokenFile();
}

ErrorCode AddPreset(void* block, int count, std::string* newName) {
    std::string path = PresetFilePath(block);
    FileImage image;
    ErrorCode err = LoadImage(path, image);
    if (err != kNoErr) {
        ShowBrokenFile();
        return err;
    }
    // The limit is checked before asking for a name, so a full file never prompts.
    if (image.userCount() >= kMaxUserPresets) {
        Show(kNoMorePresetsMessage);
        return kFileError;
    }
    char proposal[32];
    // The proposal is numbered one past count: a count of 3 proposes "Preset #4".
    std::snprintf(proposal, sizeof proposal, "Preset #%hd", static_cast<short>(count + 1));
    std::string name;
    err = AskName(kAddMessage, proposal, name);
    if (err != kNoErr)
        return err;
    SetHeaderText(Header(block).presetName, name);
    std::string record;
    err = BlockRecord(block, record);
    // AppendRecords reloads the file under the lock, so presets another process added since the
    // first load are kept.
    if (err == kNoErr)
        err = AppendRecords(path, {record});
    if (err != kNoErr) {
        ShowBrokenFile();
        return err;
    }
    if (newName != nullptr)
        *newName = name;
    return kNoErr;
}

ErrorCode UpdatePreset(void* block, int n) {
    std::vector<std::string> names;
    // The proposal starts as the block's own name; an index that names a listed preset replaces it
    // with that preset's stored name.
    std::string proposal(Header(block).presetName,
                         strnlen(Header(block).presetName, kPresetTextSize));
    if (ListPresetNames(block, names) == kNoErr && n >= 0 &&
        static_cast<std::size_t>(n) < names.size())
        proposal = names[static_cast<std::size_t>(n)];
    std::string name;
    ErrorCode err = AskName(kUpdateMessage, proposal, name);
    if (err != kNoErr)
        return err;
    SetHeaderText(Header(block).presetName, name);
    // The record at n is replaced; if another process removed it meanwhile, kEndOfFile comes back
    // and the broken-file alert is shown.
    err = SaveLastSetting(block, n);
    if (err != kNoErr)
        ShowBrokenFile();
    return err;
}

ErrorCode DeletePresets(void* block, const std::vector<int>& presets) {
    if (!AskYesNo(kDeleteMessage))
        return kUserCancelled;
    std::string path = PresetFilePath(block);
    platform::FolderLock lock = LockFileFolder(path);
    FileImage image;
    ErrorCode err = LoadImage(path, image);
    if (err == kNoErr) {
        std::vector<std::string> kept;
        for (std::size_t i = 0; i < image.records.size(); ++i) {
            int n = static_cast<int>(i) - 2;
            // "Default Setting" and "Last Setting" are always kept.
            bool drop = n >= 0 && std::find(presets.begin(), presets.end(), n) != presets.end();
            if (!drop)
                kept.push_back(std::move(image.records[i]));
        }
        image.records = std::move(kept);
        err = ReplaceFile(path, image.bytes());
    }
    if (err != kNoErr)
        ShowBrokenFile();
    return err;
}

ErrorCode MovePreset(void* block, int from, int to) {
    std::string path = PresetFilePath(block);
    platform::FolderLock lock = LockFileFolder(path);
    FileImage image;
    ErrorCode err = LoadImage(path, image);
    if (err == kNoErr) {
        int count = image.userCount();
        // Both indexes must name existing user presets. With three presets, moving 0 to 2 takes
        // out record 2 and inserts it as record 4, so the other two move up one place.
        if (from < 0 || to < 0 || from >= count || to >= count) {
            err = kEndOfFile;
        } else if (from != to) {
            auto first = image.records.begin() + 2;
            std::string moved = std::move(first[from]);
            // Erasing before inserting means `to` counts positions in the list without the moved
            // record.
            image.records.erase(first + from);
            image.records.insert(image.records.begin() + 2 + to, std::move(moved));
            err = ReplaceFile(path, image.bytes());
        }
    }
    if (err != kNoErr)
        ShowBrokenFile();
    return err;
}

ErrorCode ExportPresets(void* block, const std::vector<int>& presets) {
    std::string source = PresetFilePath(block);
    FileImage sourceImage;
    ErrorCode err = LoadImage(source, sourceImage);
    // A file with the older header cannot be exported, and no folder is asked for.
    if (err == kNoErr && sourceImage.version == kHeaderVersionOlder)
        err = kOlderExport;
    std::string folder;
    if (err == kNoErr)
        err = ChooseFolder(kExportPrompt, folder);
    // Built even after a failure, but used only while err is still kNoErr.
    std::string destination = folder + FileName(block);
    if (err == kNoErr && SamePath(destination, source))
        err = kSameFile;
    FileImage target;
    if (err == kNoErr) {
        // The destination file must already exist with a valid header; otherwise the user is told
        // which folder to pick.
        err = LoadImage(destination, target);
        if (err != kNoErr) {
            Show(Format2(kWrongExportFolderMessage, FileName(block), kPresetFolderName));
            return err;
        }
    }
    if (err == kNoErr) {
        // Presets are copied in the order given: ones that are gone or too large are skipped, and
        // copying stops with the over-limit message once the target's free slots are used.
        int free = std::max(0, kMaxUserPresets - target.userCount());
        std::vector<std::string> records;
        bool overLimit = false;
        for (int n : presets) {
            std::size_t index = static_cast<std::size_t>(n + 2);
            if (n < 0 || index >= sourceImage.records.size() ||
                sourceImage.records[index].size() > kMaxRecordBytes)
                continue; // a preset that is gone is skipped
            if (static_cast<int>(records.size()) >= free) {
                overLimit = true;
                break;
            }
            records.push_back(sourceImage.records[index]);
        }
        if (overLimit)
            Show(kImportOverLimitMessage);
        if (!records.empty())
            err = AppendRecords(destination, records);
    }
    // Cancelling the folder chooser raises no alert.
    if (err != kNoErr && err != kUserCancelled && err != kChooserCancelled)
        ShowErrorAlert(err);
    return err;
}

ErrorCode ImportPresets(void* block, const ImportPicker& pick) {
    std::string current = PresetFilePath(block);
    FileImage currentImage;
    ErrorCode err = LoadImage(current, currentImage);
    if (err != kNoErr) {
        ShowBrokenFile();
        return err;
    }
    // Free slots are counted in the current file before any folder is asked for.
    int free = std::max(0, kMaxUserPresets - currentImage.userCount());
    if (free == 0) {
        Show(kNoMorePresetsMessage);
        return kFileError;
    }
    std::string folder;
    err = ChooseFolder(kImportPrompt, folder);
    if (err != kNoErr) {
        if (err != kChooserCancelled)
            ShowErrorAlert(err);
        return err;
    }
    std::string source = folder + FileName(block);
    FileImage sourceImage;
    err = LoadImage(source, sourceImage);
    if (err == kPresetFileTooLarge) {
        // The limit is shown in whole megabytes: a limit of 8,388,608 bytes, for example, shifts
        // down to "8 MB".
        Show(Format2(kTooLargeFileMessage, source,
                     std::to_string(kMaxPresetFileBytes >> 20) + " MB"));
        return err;
    }
    if (err == kPresetFileNotRegular) {
        std::string text = kNotRegularFileMessage;
        // The message holds a single "%s", which is replaced by the path.
        Show(text.replace(text.find("%s"), 2, source));
        return err;
    }
    if (err != kNoErr) {
        Show(Format2(kWrongImportFolderMessage, FileName(block), kPresetFolderName));
        return kImportNotFound;
    }
    if (SamePath(source, current)) {
        ShowErrorAlert(kSameFile);
        return kSameFile;
    }
    std::vector<std::string> names;
    std::size_t limit =
        sourceImage.version == kHeaderVersionOlder ? kOlderNameBytes : kNameSlotBytes;
    for (std::size_t i = 2; i < sourceImage.records.size() && names.size() < kMaxUserPresets; ++i)
        names.push_back(CutUtf8(RecordName(sourceImage.records[i]), limit));
    std::vector<int> picked;
    // With no picker the import counts as cancelled.
    err = pick ? pick(names, picked) : kUserCancelled;
    if (err != kNoErr)
        return err;
    std::sort(picked.begin(), picked.end());
    // Sorting and removing duplicates imports each picked preset once, in the order it has in the
    // source file.
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    // When more are picked than there are free slots, only the lowest indexes are kept.
    if (static_cast<int>(picked.size()) > free) {
        Show(kImportOverLimitMessage);
        picked.resize(static_cast<std::size_t>(free));
    }
    std::vector<std::string> records;
    for (int n : picked) {
        std::size_t index = static_cast<std::size_t>(n + 2);
        if (n < 0 || index >= sourceImage.records.size())
            break; // an empty record ends the import
        const std::string& r = sourceImage.records[index];
        if (r.size() > kMaxRecordBytes)
            break;
        records.push_back(sourceImage.version == kHeaderVersionOlder ? CutUtf8(r, kMaxRecordBytes)
                                                                     : r);
    }
    if (!records.empty())
        err = AppendRecords(current, records);
    if (err != kNoErr)
        ShowBrokenFile();
    return err;
}

// --- the folder --------------------------------------------------------------------

ErrorCode LocatePresetFolder(const char* name, std::string& path, int& flag) {
    std::string profile;
    ErrorCode err = ProfileFolder(profile);
    if (err != kNoErr)
        return err;
    // A profile "/home/u" and a name "X" give "/home/u/X/".
    path = profile + "/" + name + "/";
    // The user's preset folder is where every preset file is looked up.
    if (std::strcmp(name, kPresetFolderName) == 0)
        CurrentPresetFolder().folder = path;
    // The flag goes in as a request to create the folder and comes out as 0 when the folder's
    // Border preset file has a valid header, and as 1 otherwise.
    bool create = flag != 0;
    flag = CheckPresetHeader(path + kBorderPresetFile) == kNoErr ? 0 : 1;
    if (create && flag != 0) {
        std::error_code ec;
        fs::create_directories(FsPath(path), ec);
        std::error_code probe;
        // A creation error counts only when no directory stands at the path afterwards, for
        // example when another process has not made it meanwhile.
        if (ec && !fs::is_directory(FsPath(path), probe)) {
            char number[16];
            std::snprintf(number, sizeof number, "%d", ec.value());
            std::string text = kFolderCreateError;
            text.replace(text.find("%s"), 2, path);
            text.replace(text.find("%d"), 2, number);
            Show(text);
            return kFileError;
        }
    }
    return kNoErr;
}

namespace {

// Copies every valid preset file of `from` whose counterpart in `to` is
// missing or has no valid header. With `stopAtMissing` a missing or invalid
// source ends the copying.
ErrorCode CopyPresetFiles(const std::string& from, const std::string& to, bool stopAtMissing) {
    // The files are tried in kPresetFiles order; with stopAtMissing the first file that the source
    // lacks or whose header is invalid leaves every later one uncopied.
    for (const char* file : kPresetFiles) {
        std::string source = from + file;
        std::string destination = to + file;
        std::string bytes;
        if (ReadWholeFile(source, bytes) != kNoErr || HeaderVersion(bytes) == 0) {
            if (stopAtMissing)
                return kNoErr;
            continue;
        }
        ErrorCode check = CheckPresetHeader(destination);
        // A destination that exists but cannot be opened is left alone.
        if (check == kNoErr || (check == kCannotOpen && Exists(destination)))
            continue;
        ErrorCode err = ReplaceFile(destination, bytes);
        if (err != kNoErr)
            return err;
    }
    return kNoErr;
}

} // namespace

ErrorCode PreparePresetFolder(PluginRef plugin) {
    if (sFolders == nullptr)
        return kFileError;
    std::unique_ptr<char[]> buffer(new char[kChosenPathBytes]());
    if (sFolders->GetPluginFolder(plugin, buffer.get(), kChosenPathBytes) != kNoErr)
        return kNoErr; // no shipped defaults can be found: nothing is copied
    std::string defaults = std::string(buffer.get()) + "/" + kDefaultSettingsFolderName + "/";
    std::error_code ec;
    if (!fs::is_directory(FsPath(defaults), ec))
        return kNoErr;

    std::string folder;
    // A flag of 1 asks LocatePresetFolder to create the folder when needed.
    int flag = 1;
    ErrorCode err = LocatePresetFolder(kPresetFolderName, folder, flag);
    if (err != kNoErr)
        return err;
    CurrentPresetFolder().folder = folder;
    // Processes starting together seed the folder one after the other; the
    // later ones find it ready.
    platform::FolderLock lock(folder);
    // Checked again under the lock, because another process may have seeded the folder while this
    // one waited.
    flag = CheckPresetHeader(folder + kBorderPresetFile) == kNoErr ? 0 : 1;

    if (flag != 0) {
        // A new user: offer the previous version's presets.
        std::string previous;
        // A flag of 0 only checks the previous folder and never creates it.
        int previousFlag = 0;
        bool found =
            LocatePresetFolder(kPreviousPresetFolderName, previous, previousFlag) == kNoErr &&
            previousFlag == 0;
        // If the profile holds no previous folder with a valid Border file, the documents folder
        // is tried.
        if (!found &&
            sFolders->GetFolder(kFolderUserDocuments, buffer.get(), kChosenPathBytes) == kNoErr) {
            previous = std::string(buffer.get()) + "/" + kPreviousPresetFolderName + "/";
            found = CheckPresetHeader(previous + kBorderPresetFile) == kNoErr;
        }
        if (found && AskYesNo(kPreviousQuestion)) {
            // The previous version's files are copied first, and CopyPresetFiles skips
            // destinations that already have a valid header, so these take precedence over the
            // shipped defaults.
            if (CopyPresetFiles(previous, folder, false) == kNoErr)
                Show(kPreviousInformation);
        }
    }
    // The shipped defaults then fill only the files still missing or invalid, stopping at the
    // first one the defaults folder lacks.
    return CopyPresetFiles(defaults, folder, true);
}

ErrorCode WriteDefaultSettingsFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(FsPath(folder), ec);
    if (ec)
        return kFileError;
    for (const char* file : kPresetFiles) {
        const PresetType* type = FindPresetType(file);
        std::size_t size = type != nullptr ? type->blockSize : sizeof(ParamHeader);
        // A file with no type gets a block just large enough for the header; the zeroed storage is
        // rounded up to whole max_align_t units, so 100 bytes with 16-byte units take 7 units, 112
        // bytes.
        std::unique_ptr<std::max_align_t[]> storage(
            new std::max_align_t[size / sizeof(std::max_align_t) + 1]());
        void* block = storage.get();
        if (type != nullptr)
            InitParamBlock(*type, block);
        // The list's own name replaces the type's file name, so each 3D variant file is written
        // under its own name.
        SetHeaderText(Header(block).presetFile, file);
        if (type == &k3DPathType) {
            auto& p = *static_cast<_3DTFilterParams*>(block);
            // The 3D variant is taken from the file name and its defaults are set before the file
            // is written.
            p.variant = static_cast<int16_t>(ThreeDVariantOfFile(file));
            Set3DVariantDefaults(p, p.variant);
        }
        ErrorCode err = WritePresetFileInto(folder, block);
        if (err != kNoErr)
            return err;
    }
    return kNoErr;
}

} // namespace vtg
