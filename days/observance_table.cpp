// The value names of the observance table.
#include "days/observance_table.h"

#include <array>
#include <utility>

namespace tithi {

namespace {

// The value `text` names in `names`; nullopt for any other text.
template <typename Value, std::size_t N>
std::optional<Value> ValueNamed(const std::array<std::pair<Value, std::string_view>, N>& names,
                                std::string_view text) {
  // Rows are tried in order and compared byte for byte, so case and surrounding spaces count:
  // "Noon" or "noon " gives nullopt where "noon" matches.
  for (const auto& [value, name] : names)
    if (name == text) return value;
  return std::nullopt;
}

// The name of `value` in `names` ("" when absent, which the tables below rule out).
template <typename Value, std::size_t N>
std::string_view NameOf(const std::array<std::pair<Value, std::string_view>, N>& names,
                        Value value) {
  // The view returned points into a string literal, so callers may keep it for the life of the
  // program.
  for (const auto& [v, name] : names)
    if (v == value) return name;
  // An enumerator added without a table row still compiles and ends up here.
  return "";
}

// The count must change with the rows: too small fails to compile, while too large adds a
// zero-valued row with an empty name, which empty text would then match.
constexpr std::array<std::pair<ObservanceFast, std::string_view>, 7> FastNames = {{
    {ObservanceFast::None, "none"},
    {ObservanceFast::Noon, "noon"},
    {ObservanceFast::Sunset, "sunset"},
    {ObservanceFast::Moonrise, "moonrise"},
    {ObservanceFast::Midnight, "midnight"},
    {ObservanceFast::Full, "full"},
    {ObservanceFast::Vow, "vow"},
}};
// "sunset" and "moonrise" are also fast names, so the parser called decides which enum such a text
// becomes.
constexpr std::array<std::pair<DayTime, std::string_view>, 10> DayTimeNames = {{
    {DayTime::Sunrise, "sunrise"},
    {DayTime::Pratah, "pratah"},
    {DayTime::Sangava, "sangava"},
    {DayTime::Madhyahna, "madhyahna"},
    {DayTime::Aparahna, "aparahna"},
    {DayTime::Sayahna, "sayahna"},
    {DayTime::Sunset, "sunset"},
    {DayTime::Pradosa, "pradosa"},
    {DayTime::Nisitha, "nisitha"},
    {DayTime::Moonrise, "moonrise"},
}};
constexpr std::array<std::pair<SmartaPrefer, std::string_view>, 2> PreferNames = {{
    {SmartaPrefer::First, "first"},
    {SmartaPrefer::Later, "later"},
}};
constexpr std::array<std::pair<IntercalaryRule, std::string_view>, 3> IntercalaryNames = {{
    {IntercalaryRule::Nija, "nija"},
    {IntercalaryRule::AdhikaIfExists, "adhika-if-exists"},
    {IntercalaryRule::Both, "both"},
}};

}  // namespace

// Naming and parsing read the same table, so a listed value survives the round trip: Vow gives
// "vow", which parses back to Vow.
std::string_view ObservanceFastName(ObservanceFast value) { return NameOf(FastNames, value); }
std::string_view DayTimeName(DayTime value) { return NameOf(DayTimeNames, value); }
std::string_view SmartaPreferName(SmartaPrefer value) { return NameOf(PreferNames, value); }
std::string_view IntercalaryRuleName(IntercalaryRule value) {
  return NameOf(IntercalaryNames, value);
}
// Test the optional itself: "none" yields a present ObservanceFast::None, unknown text yields
// nullopt.
std::optional<ObservanceFast> ParseObservanceFast(std::string_view text) {
  return ValueNamed(FastNames, text);
}
std::optional<DayTime> ParseDayTime(std::string_view text) {
  return ValueNamed(DayTimeNames, text);
}
std::optional<SmartaPrefer> ParseSmartaPrefer(std::string_view text) {
  return ValueNamed(PreferNames, text);
}
std::optional<IntercalaryRule> ParseIntercalaryRule(std::string_view text) {
  return ValueNamed(IntercalaryNames, text);
}

// Degrees, north latitude before east longitude; swapping the two numbers would still compile.
ObservancePlace PuriPlace() { return {"puri", 19.80, 85.82, "Asia/Kolkata"}; }

}  // namespace tithi
