// Reading a data file safely: only a regular file is read, and only up to a limit, so that
// a FIFO, a device or a huge file given as a data file neither hangs nor exhausts memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "data/fault.h"

namespace tithi {

// Reads at most `maxBytes` bytes of the file at `path` into `bytes` (replaced). The file is
// opened without blocking (a FIFO without a writer does not wait) and read only when fstat
// calls it a regular file (symbolic links are followed to what they name). Returns nullopt,
// or FileNotFound (missing file or folder of the path), PermissionDenied, NotRegularFile
// (a folder, FIFO, device or socket), DeviceIoError (reading failed); `bytes` is then "".
std::optional<Fault> ReadRegularFile(const std::string& path, std::size_t maxBytes,
                                     std::string& bytes);

}  // namespace tithi
