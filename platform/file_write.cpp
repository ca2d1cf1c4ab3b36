#include "platform/file_write.hpp"

#include "platform/file_lock.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {
namespace {

FileWriteFault gFault;

int Fault(const char* step) {
    return gFault ? gFault(step) : 0;
}

std::string Reason(int error) {
    return std::strerror(error);
}

// Writes all bytes to an open descriptor; 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
    if (int e = Fault("write"))
        return e;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Names the system resolves to an already open stream: written directly.
// Other names under /dev are what they are: a device is written directly
// (it is not a regular file), a file in /dev/shm is replaced like any other.
bool IsStreamName(const std::string& path) {
    return StartsWith(path, "/dev/std") || StartsWith(path, "/dev/fd/") ||
           StartsWith(path, "/proc/");
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A link in a sticky folder that everyone may write to (/tmp) is followed
// only when it is the caller's own or the folder owner's, as the system
// itself follows such links: another user's link there must not make the
// caller replace or create a file where that user could not.
bool MayFollow(const std::string& link, const struct stat& linkStat) {
    if (linkStat.st_uid == ::geteuid())
        return true;
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || folder.st_uid == linkStat.st_uid;
}

// Follows symbolic links to the file they name (which may not exist yet).
// False with errno for a loop or an unreadable link, and with `refused` set
// for a link not to be followed; `direct` is set when the chain reaches a
// stream name.
bool ResolveLinks(std::string& path, bool& direct, bool& refused) {
    for (int hops = 0; hops < 40; ++hops) {
        if (IsStreamName(path)) {
            direct = true;
            return true;
        }
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        if (!MayFollow(path, st)) {
            errno = EACCES;
            refused = true;
            return false;
        }
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        std::string target(buffer.data(), static_cast<std::size_t>(n));
        if (target.empty() || target[0] != '/')
            target = FolderOf(path) + "/" + target;
        path = target;
    }
    errno = ELOOP;
    return false;
}

// The user may write to a file of this mode: the system's answer, and for
// the administrator (whom the system lets write anything) only while some
// write bit is set, as an editor asks before it overwrites a read-only file.
bool MayWrite(const std::string& path, const struct stat& st) {
    if (::geteuid() == 0)
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return ::access(path.c_str(), W_OK) == 0;
}

// Removes the caller's own temporary files of this pattern whose process
// has ended; another user's are theirs to clear, whatever their name says.
void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const int fd = ::dirfd(dir);
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        long pid = 0;
        const std::string name = entry->d_name;
        if (!IsTemporaryName(name, &pid))
            continue;
        if (pid == static_cast<long>(::getpid()))
            continue; // this process's own, in use
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (pid <= 0 || pid > 0x3FFFFFFF ||
            (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
            stale.push_back(name);
    }
    for (const std::string& name : stale)
        ::unlinkat(fd, name.c_str(), 0);
    ::closedir(dir);
}

std::string WriteDirect(const std::string& shown, const std::string& path, int fd,
                        std::string_view bytes) {
    bool opened = false;
    if (fd < 0) {
        // Appending keeps a shell's redirection ("> f" truncated it already,
        // ">> f" appends); pipes and devices take it as any write.
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return shown + ": cannot open for writing: " + Reason(errno);
        opened = true;
    }
    int e = WriteAll(fd, bytes);
    if (opened && ::close(fd) != 0 && e == 0)
        e = errno;
    if (e != 0)
        return shown + ": cannot write: " + Reason(e);
    return {};
}

// Flushes a folder's entries (the rename) to the disk.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool IsTemporaryName(const std::string& name, long* pid) {
    // "." NAME ".vtg-" PID "-" XXXXXX
    if (name.size() < 2 || name[0] != '.')
        return false;
    const std::size_t tag = name.rfind(".vtg-");
    if (tag == std::string::npos || tag < 2)
        return false;
    const std::string rest = name.substr(tag + 5);
    const std::size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || rest.size() - dash - 1 != 6)
        return false;
    long value = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9' || value > 0x3FFFFFFF)
            return false;
        value = value * 10 + (rest[i] - '0');
    }
    if (pid != nullptr)
        *pid = value;
    return true;
}

std::vector<std::string>& UnreportedFailures() {
    static std::vector<std::string> failures;
    return failures;
}

void NoteUnreportedWriteFailure(const std::string& message) {
    UnreportedFailures().push_back(message);
}

std::vector<std::string> TakeUnreportedWriteFailures() {
    return std::exchange(UnreportedFailures(), {});
}

std::size_t UnreportedWriteFailureCount() {
    return UnreportedFailures().size();
}

void SetFileWriteFault(FileWriteFault fault) {
    gFault = std::move(fault);
}

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)) {}

FileReplacement::~FileReplacement() {
    abandon();
}

void FileReplacement::fail(const char* what, int error) {
    abandon();
    error_ = path_ + ": " + what + ": " + Reason(error);
}

void FileReplacement::abandon() {
    if (fd_ >= 0 && !direct_)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
    held_.clear();
}

// Finds what the name stands for and, for a file to replace, makes its
// temporary file; false with error_ set when it cannot be written.
bool FileReplacement::open() {
    opened_ = true;
    if (path_.empty()) {
        error_ = "cannot write a file without a name";
        return false;
    }
    if (path_ == "-") {
        direct_ = true;
        fd_ = STDOUT_FILENO;
        return true;
    }
    target_ = path_;
    bool refused = false;
    if (!ResolveLinks(target_, direct_, refused)) {
        error_ = path_ + (refused ? ": cannot follow the link: it belongs to another user in a "
                                    "shared folder (" +
                                        Reason(EACCES) + ")"
                                  : ": cannot follow the link: " + Reason(errno));
        return false;
    }
    if (direct_)
        return true;

    struct stat st {};
    exists_ = ::stat(target_.c_str(), &st) == 0;
    if (!exists_ && errno != ENOENT) {
        error_ = path_ + ": cannot write: " + Reason(errno);
        return false;
    }
    if (exists_ && S_ISDIR(st.st_mode)) {
        error_ = path_ + ": cannot write: " + Reason(EISDIR);
        return false;
    }
    if (exists_ && !S_ISREG(st.st_mode)) {
        direct_ = true; // a pipe, a device, a socket
        return true;
    }
    if (exists_ && !MayWrite(target_, st)) {
        error_ = path_ + ": cannot write: the file is read-only (" + Reason(EACCES) + ")";
        return false;
    }
    mode_ = st.st_mode & 07777;
    uid_ = st.st_uid;
    gid_ = st.st_gid;

    const std::string folder = FolderOf(target_);
    RemoveStaleTemporaries(folder);
    std::string temp = folder + "/." + BaseName(target_) + ".vtg-" +
                       std::to_string(static_cast<long>(::getpid())) + "-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error_ = path_ + ": cannot create a temporary file in " + folder + ": " + Reason(errno);
        return false;
    }
    temp_ = name.data();
    return true;
}

bool FileReplacement::write(std::string_view bytes) {
    if (!error_.empty() || (!opened_ && !open()))
        return false;
    if (direct_) {
        held_.append(bytes);
        return true;
    }
    if (int e = WriteAll(fd_, bytes); e != 0) {
        fail("cannot write", e);
        return false;
    }
    return true;
}

std::string FileReplacement::commit() {
    if (!error_.empty() || (!opened_ && !open()))
        return error_;
    if (direct_) {
        if (fd_ == STDOUT_FILENO)
            std::fflush(stdout); // what the program printed comes first
        error_ = WriteDirect(fd_ == STDOUT_FILENO ? "standard output" : path_, target_, fd_, held_);
        held_.clear();
        fd_ = -1;
        return error_;
    }
    if (fd_ < 0)
        return error_ = path_ + ": cannot write: " + Reason(EBADF);
    if (exists_) {
        // The owner first: changing it clears the set-id bits the mode restores.
        if (::fchown(fd_, static_cast<uid_t>(uid_), static_cast<gid_t>(gid_)) != 0)
            (void)::fchown(fd_, static_cast<uid_t>(-1), static_cast<gid_t>(gid_));
        ::fchmod(fd_, static_cast<mode_t>(mode_));
    } else {
        ::fchmod(fd_, NewFileMode());
    }
    int e = Fault("sync");
    if (e == 0 && ::fsync(fd_) != 0)
        e = errno;
    if (::close(fd_) != 0 && e == 0)
        e = errno;
    fd_ = -1;
    if (e != 0) {
        fail("cannot write", e);
        return error_;
    }
    e = Fault("rename");
    if (e == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0)
        e = errno;
    if (e != 0) {
        fail("cannot replace the file", e);
        return error_;
    }
    temp_.clear();
    SyncFolder(FolderOf(target_));
    return {};
}

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
    FileReplacement file(path);
    file.write(bytes);
    return file.commit();
}

} // namespace platform
