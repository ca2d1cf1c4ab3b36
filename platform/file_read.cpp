// file_read.cpp - bounded reading of regular files.
#include "platform/file_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

ReadResult ReadRegularFile(const std::string& path, std::size_t limit, std::string& out, bool whole,
                           int* error) {
    out.clear();
    int ignored = 0;
    // Binding e to a local when error is null lets every return path set it without a check. It is
    // reset so that a success reports 0.
    int& e = error != nullptr ? *error : ignored;
    e = 0;
    // Non-blocking, so that opening a pipe with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        e = errno;
        return ReadResult::CannotOpen;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        e = errno;
        ::close(fd);
        return ReadResult::CannotOpen;
    }
    // A folder is reported as CannotOpen with EISDIR. Pipes, devices and sockets return NotRegular
    // with the error left at 0.
    if (S_ISDIR(st.st_mode)) {
        e = EISDIR;
        ::close(fd);
        return ReadResult::CannotOpen;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::NotRegular;
    }
    // A negative size reported by fstat is taken as 0.
    const std::size_t size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    if (whole && size > limit) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    // One byte beyond the limit tells a file that grew past it.
    const std::size_t most = whole ? limit + 1 : limit;
    // Example: limit 100, whole, stat size 40: the buffer is 41 bytes and most is 101, and reads
    // of 40 then 0 bytes stop at the end. Had the file grown to 150 bytes, the buffer would grow
    // to 101, have would reach 101, and the check below would return TooLarge.
    out.resize(std::min(size, limit) + (whole ? 1 : 0));
    std::size_t have = 0;
    ReadResult result = ReadResult::Read;
    while (have < most) {
        // A full buffer grows by doubling, to at least 4096 bytes and never past most.
        if (have == out.size())
            out.resize(std::min(most, std::max<std::size_t>(out.size() * 2, 4096)));
        const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            e = errno;
            result = ReadResult::Failed;
            break;
        }
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A failed read leaves out empty, never partly filled.
    out.resize(result == ReadResult::Read ? have : 0);
    if (result == ReadResult::Read && whole && have > limit) {
        out.clear();
        return ReadResult::TooLarge;
    }
    return result;
}

} // namespace platform
