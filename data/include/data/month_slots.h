// The month slots of the name file: 1 Visnu .. 12 Govinda, 13 Purusottama (the intercalary
// month), the numbering of the day calendar, the exports and the observance table.
#pragma once

namespace tithi {

// The name slot of the intercalary month (the twelve months are 1..12).
inline constexpr int IntercalaryMonthSlot = 13;

}  // namespace tithi
