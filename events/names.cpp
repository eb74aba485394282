// Name-table slots.
#include "events/names.h"

#include <algorithm>

namespace tithi {

// Cuts longer text and pads shorter text with blanks, so the slot holds exactly `width` bytes.
std::string FitSlot(std::string_view text, int width) {
  std::string slot(
      text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(width))));
  slot.resize(static_cast<std::size_t>(width), ' ');
  return slot;
}

}  // namespace tithi
