// The fault of a failed file operation, from its errno value: one map for reading data
// files and writing the report.
#pragma once

#include "data/fault.h"

namespace tithi {

// What the failed operation was doing, which decides the faults a missing file or an odd
// kind of file gives.
enum class FileUse {
  Reading,  // opening or reading a data file: a missing file is FileNotFound, a socket or
            // device NotRegularFile
  Writing,  // creating, writing, syncing, naming or renaming the report: a missing folder
            // is PathNotFound, a folder at the name PathFileAccessError
};

// The fault of errno value `errnoValue` (> 0) in an operation of kind `use`;
// `otherwise` for a value without a fault of its own.
Fault ErrnoFault(int errnoValue, FileUse use, Fault otherwise);

}  // namespace tithi
