// Two-way tables between the values of an enumeration and their names: one constexpr table
// per enumeration prints a value and parses a name, so the two can never disagree.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tithi {

// One value of `Enum` and its name.
template <typename Enum>
struct NamedValue {
  Enum value;
  std::string_view name;
};

// A table that lists every value of `Enum` once, in declaration order (value i in row i).
template <typename Enum, std::size_t N>
using NameTable = std::array<NamedValue<Enum>, N>;

// Whether row i of `table` holds the value numbered i, for every row: checked by a
// static_assert beside each table, so that NameOf needs no fallback.
template <typename Enum, std::size_t N>
constexpr bool ListsValuesInOrder(const NameTable<Enum, N>& table) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(table[i].value) != i) return false;
  return true;
}

// The name of `value` in `table` (which ListsValuesInOrder). Constant time.
template <typename Enum, std::size_t N>
constexpr std::string_view NameOf(const NameTable<Enum, N>& table, Enum value) {
  return table[static_cast<std::size_t>(value)].name;
}

// The value named exactly `name` in `table`; nullopt for any other text. Linear in N.
template <typename Enum, std::size_t N>
constexpr std::optional<Enum> ValueNamed(const NameTable<Enum, N>& table, std::string_view name) {
  for (const NamedValue<Enum>& row : table)
    if (row.name == name) return row.value;
  return std::nullopt;
}

}  // namespace tithi
