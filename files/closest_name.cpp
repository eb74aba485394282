// The closest of a list of names.
#include "files/closest_name.h"

#include <algorithm>

namespace tithi {

std::size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the distance table is enough: after pass i, row[j] is the distance from the first i
  // bytes of `a` to the first j of `b`. It starts at i = 0, where j insertions are needed.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before the overwrite, since the next column needs the previous pass's value as its
      // diagonal.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string_view ClosestName(std::string_view text, const std::vector<std::string_view>& names) {
  std::string_view best;
  std::size_t bestDistance = 0;
  for (const std::string_view name : names) {
    const std::size_t distance = EditDistance(text, name);
    if (best.empty() || distance < bestDistance) {
      best = name;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace tithi
