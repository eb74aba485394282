// The closest of a list of names to a text mistyped: for the messages that offer a correction.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tithi {

// The Levenshtein distance of byte texts `a` and `b`: the fewest insertions, deletions and
// substitutions of one byte that turn one into the other (0..max of their sizes), in
// O(|a| |b|) steps. Reference: V. I. Levenshtein, Soviet Physics Doklady 10 (1966) 707.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The name of `names` closest to `text` by EditDistance (the first of equals); "" for an
// empty list.
std::string_view ClosestName(std::string_view text, const std::vector<std::string_view>& names);

}  // namespace tithi
