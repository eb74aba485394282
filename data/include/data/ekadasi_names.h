// The names of the Ekadasis by month and paksa.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tithi {

// One month slot of the name file's order (1 Visnu .. 12 Govinda, 13 Purusottama, the
// intercalary month) with its two Ekadasis. The ordinary months run full moon to full moon,
// dark paksa first; the Purusottama month runs new moon to new moon, so its bright Ekadasi
// (Padmini) comes in its first paksa and its dark one (Parama) in its second.
struct EkadasiNameRow {
  std::string_view month;
  std::string_view dark;    // the Ekadasi of the dark paksa (tithi 11)
  std::string_view bright;  // the Ekadasi of the bright paksa (tithi 26)
};

// Row i holds month slot i + 1.
inline constexpr std::array<EkadasiNameRow, 13> EkadasiNames = {{
    {"Visnu", "Papamocani", "Kamada"},
    {"Madhusudana", "Varuthini", "Mohini"},
    {"Trivikrama", "Apara", "Pandava Nirjala"},
    {"Vamana", "Yogini", "Sayana"},
    {"Sridhara", "Kamika", "Pavitropana"},
    {"Hrsikesa", "Annada", "Parsva"},
    {"Padmanabha", "Indira", "Pasankusa"},
    {"Damodara", "Rama", "Utthana"},
    {"Kesava", "Utpanna", "Moksada"},
    {"Narayana", "Saphala", "Putrada"},
    {"Madhava", "Sat-tila", "Bhaimi"},
    {"Govinda", "Vijaya", "Amalaki"},
    {"Purusottama", "Parama", "Padmini"},
}};

// The Ekadasi of month slot `monthSlot` (1..13, the name file's order, 13 Purusottama) in the
// bright paksa when `brightPaksa`, else the dark one; nullopt for a slot outside 1..13.
constexpr std::optional<std::string_view> EkadasiName(int monthSlot, bool brightPaksa) {
  if (monthSlot < 1 || monthSlot > static_cast<int>(EkadasiNames.size())) return std::nullopt;
  const EkadasiNameRow& row = EkadasiNames[static_cast<std::size_t>(monthSlot - 1)];
  return brightPaksa ? row.bright : row.dark;
}

}  // namespace tithi
