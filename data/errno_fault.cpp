// errno values as faults.
#include "data/errno_fault.h"

#include <cerrno>

namespace tithi {

// Sorts errno values into faults with one switch, where `use` splits the values that mean
// different things for reading and writing.
Fault ErrnoFault(int e, FileUse use, Fault otherwise) {
  const bool reading = use == FileUse::Reading;
  switch (e) {
    // ENOTDIR counts as missing too: with a plain file "a", reading "a/b" gives FileNotFound and
    // writing it PathNotFound.
    case ENOENT:
    case ENOTDIR:
      return reading ? Fault::FileNotFound : Fault::PathNotFound;
    case EACCES:
    case EPERM:
      return Fault::PermissionDenied;
    case EROFS:
    case ETXTBSY:
      return reading ? otherwise : Fault::PermissionDenied;
    case ENXIO:  // a socket, or a FIFO opened without blocking on some systems
    case ENODEV:
      return reading ? Fault::NotRegularFile : otherwise;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return reading ? otherwise : Fault::DiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return reading ? otherwise : Fault::BadFileName;
    case EEXIST:
      return reading ? otherwise : Fault::FileExists;
    case EISDIR:
      return reading ? Fault::NotRegularFile : Fault::PathFileAccessError;
    // The process's own limit (EMFILE) and the system-wide one (ENFILE) give one fault, whatever
    // the use.
    case EMFILE:
    case ENFILE:
      return Fault::TooManyFiles;
    case EIO:
      return Fault::DeviceIoError;
    default:
      return otherwise;
  }
}

}  // namespace tithi
