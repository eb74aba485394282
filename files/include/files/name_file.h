// The name file: names of tithis, naksatras, months and signs, read once at start-up.
#pragma once

#include <optional>
#include <string>

#include "data/fault.h"
#include "events/names.h"

namespace tithi {

// Fills `names` from the name file at `path` (68 items, see the reader). Returns nullopt
// when every slot was filled, FileNotFound when the file cannot be opened or read, or
// InputPastEndOfFile when it holds fewer than 68 items (then `names` is left as it was).
std::optional<Fault> LoadNameFile(const std::string& path, NameTables& names);

}  // namespace tithi
