// file_write.hpp - writing a whole file so that no failure leaves the old
// one damaged: the one writer of every document, picture, recording and
// preferences file of the host and the program.
//
// A regular file (or a new one) is written to a unique temporary file in
// its folder, flushed to the disk and renamed over it; the folder is then
// flushed too, so either the old or the new file survives a crash or a full
// disk. Through a symbolic link the link's target is written (in the
// target's folder) and the link stays. Pipes, devices, "-" (standard
// output) and the /dev/std* and /proc/self/fd names are written directly.
// A replaced file keeps its mode and owner; a file the user may not write
// to (mode 444) is refused and left as it was. Temporary files of this
// pattern that a killed process left behind are removed at the next write
// into their folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writes `bytes` to `path`; an empty text on success, else one line naming
// the file and the system's reason ("out.svg: cannot write: No space left
// on device").
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

// A file written in pieces, replaced as WriteWholeFile replaces it: a
// regular file's pieces go to the temporary file as they come, so a large
// file never has to be held whole; a stream or device gets everything at
// commit(), so that a writer that gives up leaves nothing half written
// there. Each write() is one "write" step of the fault hook; nothing is
// opened before the first write() (or commit()). The named file changes only
// when commit() succeeds; a replacement destroyed uncommitted leaves the old
// file and no temporary.
class FileReplacement {
public:
    explicit FileReplacement(std::string path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Adds bytes; false once anything failed (error() says what; later
    // pieces are dropped).
    bool write(std::string_view bytes);
    // Flushes, renames over the file and returns an empty text, or returns
    // what failed (as WriteWholeFile words it); the old file then stays.
    std::string commit();
    // Drops what was written: the old file stays, the temporary goes.
    void abandon();
    const std::string& error() const { return error_; }

private:
    bool open();
    void fail(const char* what, int error);

    std::string path_;   // as the caller named it
    std::string target_; // the file replaced (links followed)
    std::string temp_;   // the temporary file, while it exists
    std::string held_;   // what a stream or device gets at commit
    std::string error_;
    int fd_ = -1;
    bool opened_ = false;
    bool direct_ = false; // a stream or device: written directly
    bool exists_ = false;
    unsigned mode_ = 0, uid_ = 0, gid_ = 0; // of the file replaced
};

// Failures of writes whose callers cannot report them on the spot (the
// plug-in rewriting a preset file while it shuts down, the preferences
// store): kept here and printed by the program as warnings before it exits,
// so that no failed write passes unseen.
void NoteUnreportedWriteFailure(const std::string& message);
std::vector<std::string> TakeUnreportedWriteFailures();
// How many are kept: a caller that runs a step of work compares it before
// and after to learn that a write failed on the way.
std::size_t UnreportedWriteFailureCount();

// The temporary name's pattern: "." + the file's name + ".vtg-" + the
// writing process's id + "-" + six random characters.
bool IsTemporaryName(const std::string& name, long* pid = nullptr);

// Tests: called at each step ("write", "sync", "rename") of a replacement;
// a non-zero result fails that step with that errno.
using FileWriteFault = std::function<int(const char* step)>;
void SetFileWriteFault(FileWriteFault fault); // an empty one removes it

} // namespace platform
