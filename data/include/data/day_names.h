// The names of the yogas and karanas, built in (the name file has no slots for them), in
// ASCII transliteration without diacritics.
#pragma once

#include <array>
#include <string_view>

namespace tithi {

// Yoga k (1..27) spans the sum of the Sun's and the Moon's sidereal longitudes from
// (k - 1) x 13 deg 20' to k x 13 deg 20'. Slot 0 unused.
inline constexpr std::array<std::string_view, 28> YogaNames = {
    "",         "Viskambha", "Priti",   "Ayusman",   "Saubhagya", "Sobhana", "Atiganda",
    "Sukarman", "Dhrti",     "Sula",    "Ganda",     "Vrddhi",    "Dhruva",  "Vyaghata",
    "Harsana",  "Vajra",     "Siddhi",  "Vyatipata", "Variyan",   "Parigha", "Siva",
    "Siddha",   "Sadhya",    "Subha",   "Sukla",     "Brahma",    "Indra",   "Vaidhrti"};

// The eleven karana names: the fixed one before the movable seven (Kimstughna), the seven
// movable ones in their order, and the three fixed ones after them.
inline constexpr std::array<std::string_view, 11> KaranaNames = {
    "Kimstughna", "Bava",   "Balava",    "Kaulava", "Taitila", "Gara",
    "Vanija",     "Visti",  "Sakuni",    "Catuspada", "Naga"};

// The name of karana `karana` (1..60, karana k spanning elongations (k - 1) x 6 to k x 6
// degrees): 1 Kimstughna; 2..57 the movable seven in turn (Bava at 2, 9, ..., 51); 58 Sakuni,
// 59 Catuspada, 60 Naga. "" outside 1..60.
constexpr std::string_view KaranaName(int karana) {
  if (karana < 1 || karana > 60) return "";
  if (karana == 1) return KaranaNames[0];
  if (karana >= 58) return KaranaNames[static_cast<std::size_t>(karana - 58 + 8)];
  return KaranaNames[static_cast<std::size_t>((karana - 2) % 7 + 1)];
}

}  // namespace tithi
