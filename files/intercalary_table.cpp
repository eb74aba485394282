// Reading and writing the intercalary-month table file.
#include <bit>
#include <cstdint>
#include <cstdio>

#include "files/intercalary_table.h"

namespace tithi {

IntercalaryTable ReadIntercalaryTable(const std::string& path) {
  IntercalaryTable table{};
  std::FILE* file = std::fopen(path.c_str(), "rb");  // read-only: never creates the file
  if (file == nullptr) return table;
  unsigned char bytes[IntercalaryRecords * 4] = {};
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  for (std::size_t r = 0; r * 4 + 4 <= got; ++r) {
    const std::uint32_t bits = std::uint32_t{bytes[r * 4]} | std::uint32_t{bytes[r * 4 + 1]} << 8 |
                               std::uint32_t{bytes[r * 4 + 2]} << 16 |
                               std::uint32_t{bytes[r * 4 + 3]} << 24;
    table[r] = std::bit_cast<float>(bits);
  }
  return table;
}

bool WriteIntercalaryTable(const std::string& path, const IntercalaryTable& table) {
  unsigned char bytes[IntercalaryRecords * 4];
  for (std::size_t r = 0; r < table.size(); ++r) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(table[r]);
    for (int b = 0; b < 4; ++b) bytes[r * 4 + b] = static_cast<unsigned char>(bits >> (8 * b));
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
  return std::fclose(file) == 0 && ok;
}

}  // namespace tithi
