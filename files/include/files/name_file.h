// The name file: names of tithis, naksatras, months and signs, read once at start-up.
#pragma once

#include <string>

#include "events/period.h"

namespace tithi {

// Fills `names` from the name file at `path` (68 items, see the reader). Returns "" when
// every slot was filled, "File not found" when the file cannot be opened, or "Input past
// end of file" when it holds fewer than 68 items.
std::string LoadNameFile(const std::string& path, NameTables& names);

}  // namespace tithi
