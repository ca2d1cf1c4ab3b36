// file_read.hpp - reading a regular file with a size limit: a device, pipe
// or file that never ends is refused instead of read for ever.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

enum class ReadResult {
    Read,       // `out` holds the file (or its first `limit` bytes)
    CannotOpen, // missing, unreadable or a folder (errno in `error`)
    NotRegular, // a pipe, device or socket: not opened for reading
    TooLarge,   // over `limit` bytes while the whole file was asked for
    Failed,     // a read failed (errno in `error`)
};

// Reads the regular file at `path` into `out`. With `whole`, a file over
// `limit` bytes is refused before anything is read (and when it grows past
// it while being read); without, only its first `limit` bytes are read. A
// pipe is opened without waiting for a writer, so it never blocks.
ReadResult ReadRegularFile(const std::string& path, std::size_t limit, std::string& out,
                           bool whole = true, int* error = nullptr);

} // namespace platform
