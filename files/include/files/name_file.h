// The name file: names of tithis, naksatras, months and signs, read once at start-up.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/fault.h"
#include "events/names.h"

namespace tithi {

// The most a name file is read: its first 64 KiB (the shipped files hold under 2 KiB); the
// rest is ignored.
inline constexpr std::size_t NameFileMaxBytes = 64 * 1024;

// Fills `names` from the name file at `path` (68 items, see ParseNameFile). Only a regular
// file is read, and only its first NameFileMaxBytes bytes. Returns nullopt when every slot
// was filled, or the fault of ReadRegularFile (FileNotFound, PermissionDenied,
// NotRegularFile, ...), or InputPastEndOfFile when it holds fewer than 68 items; after a
// fault `names` is left as it was.
std::optional<Fault> LoadNameFile(const std::string& path, NameTables& names);

// Fills `names` from the bytes of a name file: 68 items separated by commas or line ends
// (CR LF, CR, LF), NULs dropped, the content ending at the first end-of-file mark (1Ah).
// Returns nullopt, or InputPastEndOfFile (then `names` is left as it was).
std::optional<Fault> ParseNameFile(std::string_view bytes, NameTables& names);

}  // namespace tithi
