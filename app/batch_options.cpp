// The batch mode's options: the command line split with CLI11, then each value checked with
// the form's rules.
#include "app/batch_options.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/input_rules.h"
#include "data/fault.h"
#include "files/regular_file.h"
#include "app/option_values.h"
#include "files/time_zone.h"
#include "data/name_table.h"
#include "days/fast_rules.h"
#include "report/day_exports.h"

namespace tithi {

namespace {

// The most a configuration file may hold: 64 KiB (a few lines are expected).
constexpr std::size_t ConfigFileMaxBytes = 64 * 1024;

// The value options, by name without "--".
constexpr const char* ValueOptions[] = {
    "date",      "tz",        "months",     "output",     "names",
    "table",     "ephemeris", "format",     "place",      "places",
    "sunrise",   "vedha",     "parana-end", "harivasara", "naksatra-mahadvadasi",
    "week-start", "places-run", "next",     "list-places", "config", "year",
    "month",      "from",       "to",         "alarm", "observance-rule", "janmastami-vrddhi",
    "caturmasya"};

// The parser of the names of `table` (a table of static storage): ValueNamed in it.
template <typename Value, std::size_t Size>
auto ValueNamedIn(const NameTable<Value, Size>& table) {
  return [&table](std::string_view text) { return ValueNamed(table, text); };
}

// The names of `table` joined by ", ": "upper-limb, centre".
template <typename Value, std::size_t Size>
std::string ChoicesOf(const NameTable<Value, Size>& table) {
  std::string choices;
  for (const NamedValue<Value>& entry : table)
    choices += (choices.empty() ? "" : ", ") + std::string(entry.name);
  return choices;
}

// The usage error of the arguments CLI11 left over, `extras` in their order: the first
// unknown option (a text beginning with "--", named without its "=" value) or argument (any
// other, and everything after "--" ends the options); nullopt when there are none.
std::optional<std::string> ExtraArgumentError(const std::vector<std::string>& extras) {
  bool optionsEnded = false;
  for (const std::string& extra : extras) {
    if (!optionsEnded && extra == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && extra.starts_with("--"))
      return "unknown option \"" + extra.substr(0, extra.find('=')) + "\"";
    return "unexpected argument \"" + extra + "\"";
  }
  return std::nullopt;
}

// Splits `arguments` (the program's, without its name, "--name=" already split) into
// options with CLI11, as SplitOptions describes.
OptionSet SplitArgumentList(const std::vector<std::string>& arguments) {
  OptionSet parsed;
  CLI::App app;
  app.allow_extras();
  app.set_help_flag();
  OptionValues values;
  std::map<std::string, CLI::Option*> options;
  for (const char* option : ValueOptions)
    options[option] = app.add_option("--" + std::string(option), values[option])
                          ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_flag("-h,--help", parsed.help);
  app.add_flag("-V,--version", parsed.version);
  app.add_flag("--days", parsed.days);
  app.add_flag("--today", parsed.today);
  app.add_flag("--zone-mismatch", parsed.zoneMismatch);
  app.add_flag("--no-config", parsed.noConfig);
  app.add_option("--observances", parsed.observanceFiles)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_flag("--no-builtin-observances", parsed.noBuiltinObservances);
  app.add_flag("--list-observances", parsed.listObservances);
  // CLI11 takes its arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ArgumentMismatch&) {
    // Only the last argument can miss its value (an option takes the next one, whatever
    // it is); an earlier fault comes first.
    std::vector<std::string> before(arguments.begin(), arguments.end() - 1);
    parsed = SplitArgumentList(before);
    if (!parsed.usageError) parsed.usageError = "option \"" + arguments.back() + "\" needs a value";
    return parsed;
  } catch (const CLI::ParseError&) {
    // A flag given a value ("--help=x"): not an option the program has.
    for (const std::string& argument : arguments)
      if (argument.starts_with("--help=") || argument.starts_with("--version=") ||
          argument.starts_with("--days=") || argument.starts_with("--today=") ||
          argument.starts_with("--zone-mismatch=") || argument.starts_with("--no-config="))
        parsed.usageError = "unknown option \"" + argument.substr(0, argument.find('=')) + "\"";
    if (!parsed.usageError) parsed.usageError = "the arguments cannot be read";
    return parsed;
  }
  parsed.usageError = ExtraArgumentError(app.remaining());
  for (const auto& [name, option] : options)
    if (option->count() > 0) parsed.values[name] = values[name];
  parsed.places = options["place"]->results();
  return parsed;
}

// The refusal of a --tz or --months value that is not a plain decimal.
std::string NotANumber(const std::string& value) {
  return "\"" + value + "\" is not a number";
}

// Whether `text` holds anything but blanks after its third number (the year): "01.03.1997x"
// and "1.3.1997.5" do. Numbers are runs of digits, as ParseNumbers reads them.
bool TextAfterYear(std::string_view text) {
  int numbers = 0;
  bool inNumber = false;
  std::size_t end = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (inNumber && !digit && ++numbers == 3) {
      end = i;
      break;
    }
    inNumber = digit;
  }
  return text.find_first_not_of(' ', end) != std::string_view::npos;
}

// The warning for a date the form accepts but the calendar does not have (31.02.1997): the
// calculation takes it as the day that many days after the month's first, as the form
// does; nullopt for a date of the calendar.
std::optional<std::string> DateTakenAsWarning(int16 day, int16 month, int16 year) {
  const CivilDate taken = CalendarDate(JulianDay(year, month, static_cast<double>(day)));
  if (taken.day == day && taken.month == month && taken.year == year) return std::nullopt;
  char text[96];
  std::snprintf(text, sizeof text,
                "%02d.%02d.%04d is not a date of the calendar; taken as %02d.%02d.%04d", day, month,
                year, taken.day, taken.month, taken.year);
  return std::string(text);
}

// The number of `text[from, from + digits)`, all of them digits; nullopt otherwise.
std::optional<int> DigitsAt(std::string_view text, std::size_t from, std::size_t digits) {
  if (text.size() < from + digits) return std::nullopt;
  int value = 0;
  const char* begin = text.data() + from;
  const auto [end, error] = std::from_chars(begin, begin + digits, value);
  if (error != std::errc() || end != begin + digits || *begin == '+' || *begin == '-')
    return std::nullopt;
  return value;
}

// The Gregorian date of `text` written YYYY-MM-DD (ISO 8601), within 1800..2099; nullopt for
// any other text or a date the calendar does not have (2027-02-30).
std::optional<LocalDate> IsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto y = DigitsAt(text, 0, 4), m = DigitsAt(text, 5, 2), d = DigitsAt(text, 8, 2);
  if (!y || !m || !d || *y < 1800 || *y > 2099) return std::nullopt;
  const date::year_month_day ymd{date::year{*y}, date::month{static_cast<unsigned>(*m)},
                                 date::day{static_cast<unsigned>(*d)}};
  if (!ymd.ok()) return std::nullopt;
  return LocalDateOf(date::sys_days{ymd});
}

// Lunar months computed for a range of `spanDays` days that opens `leadDays` before its
// first: enough whatever the lengths of the months (29.27 to 29.84 days), the first of
// them possibly opening a whole month before the range.
int MonthsCovering(int spanDays, int leadDays) {
  constexpr double ShortestMonthDays = 29.27;
  constexpr double LongestMonthDays = 29.84;
  return static_cast<int>(std::ceil((spanDays + leadDays + 1 + LongestMonthDays) / ShortestMonthDays));
}

// Days the calculation of a range opens before its first date, for the paksa whose parana
// falls on that date.
constexpr int RangeLeadDays = 3;

// The checks of one set of values, each writing what it takes, refuses or warns of into
// the arguments being read; run in the order CheckOptions lists them, which is the order
// of the refusals.
class OptionChecks {
 public:
  OptionChecks(const OptionValues& values, BatchArguments& read, const ZoneSource& zones)
      : values_(values), read_(read), zones_(zones) {}

  // Whether the places are several (RunsOverPlaces, with read_.places and placesRun set).
  bool ManyPlaces() const { return read_.places.size() > 1 || Given("places-run").has_value(); }

  // The value given for option `name`, or nullopt when it was not given.
  std::optional<std::string> Given(const char* name) const {
    const auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }

  // --date: the first month's date, with a warning for a day the month does not have.
  void Date() {
    const auto date = Given("date");
    if (!date) return;
    const DateCheck check = CheckDate(ParseNumbers(*date));
    if (check.error) return Refuse("date", PlainMessage(RefusalMessage(*check.error)));
    if (TextAfterYear(*date))
      return Refuse("date", PlainMessage(RefusalMessage(InputRefusal::DateOutOfRange)));
    CalculationInputs& inputs = read_.inputs;
    inputs.StartDay = check.day;
    inputs.StartMonth = check.month;
    inputs.StartYear = check.year;
    if (const std::optional<std::string> warning =
            DateTakenAsWarning(inputs.StartDay, inputs.StartMonth, inputs.StartYear))
      read_.warnings.push_back("--date: " + *warning);
  }

  // --tz: hours checked with the form's rule, or a zone name kept for the look-up.
  void Zone() {
    const auto zone = Given("tz");
    if (!zone) return;
    read_.givenZoneText = *zone;
    const ZoneValue value = ClassifyZoneValue(*zone);
    switch (value.kind) {
      case ZoneValueKind::ZoneName:
        read_.zoneName = *zone;  // looked up with the run, in the system's zone database
        return;
      case ZoneValueKind::NotAZoneName:
        // "New Delhi", "São Paulo": looked up as a place with the run.
        if (value.mayNamePlace) {
          read_.zoneName = *zone;
          return;
        }
        return Refuse("tz", UnknownZoneText(*zone, zones_.Names()));
      case ZoneValueKind::NotANumber:
        return Refuse("tz", NotANumber(*zone));
      case ZoneValueKind::Hours:
        break;
    }
    read_.inputs.TimeZone = value.hours;
    if (const auto error = CheckTimeZone(read_.inputs.TimeZone))
      Refuse("tz", PlainMessage(RefusalMessage(*error)));
  }

  // --months, rounded as the form rounds its field (halves to even).
  void Months() {
    const auto months = Given("months");
    if (!months) return;
    if (!PlainDecimalValue(*months)) return Refuse("months", NotANumber(*months));
    // The day calendar counts whole lunar months: a fraction there is a mistake, not a
    // number to round.
    const double asked = *PlainDecimalValue(*months);
    if (read_.days && std::floor(asked) != asked)
      return Refuse("months", "\"" + *months + "\" is not a whole number of lunar months");
    read_.inputs.MonthCount = MonthCountFor(*months);
    if (const auto error = CheckMonthCount(read_.inputs.MonthCount))
      Refuse("months", PlainMessage(RefusalMessage(*error)));
  }

  // --year, --month, or --from with --to: the dates the day calendar shows, in place of
  // --date and --months. The calculation opens a few days before the range and covers it
  // with its margins; the cut to the range is the day calendar's.
  void Range() {
    const auto year = Given("year"), month = Given("month"), from = Given("from"), to = Given("to");
    const int given = (year ? 1 : 0) + (month ? 1 : 0) + (from || to ? 1 : 0);
    if (given == 0) return;
    const char* name = year ? "year" : month ? "month" : from ? "from" : "to";
    if (!read_.days) return Refuse(name, "belongs to the day calendar: give --days too");
    if (given > 1) return Refuse(name, "give one of --year, --month or --from with --to");
    for (const char* other : {"date", "months"})
      if (Given(other))
        return Refuse(name, "cannot be given with --" + std::string(other) +
                                ": the range names the dates shown");
    std::optional<DateRange> range;
    if (year) {
      const auto y = year->size() == 4 ? DigitsAt(*year, 0, 4) : std::nullopt;
      if (!y || *y < 1800 || *y > 2099)
        return Refuse("year", "\"" + *year + "\" is not a year 1800..2099 (--year 2027)");
      range = DateRange{IsoDate(*year + "-01-01").value(), IsoDate(*year + "-12-31").value()};
    } else if (month) {
      const auto first = month->size() == 7 ? IsoDate(*month + "-01") : std::nullopt;
      if (!first) {
        const bool count = month->find('-') == std::string::npos && PlainDecimalValue(*month);
        return Refuse("month", "\"" + *month + "\" is not a month of a year, YYYY-MM (--month 2027-01)" +
                                   (count ? "; a number of lunar months is --months" : ""));
      }
      const date::year_month_day ymd{SysDaysOf(*first)};
      range = DateRange{*first, LocalDateOf(date::sys_days{ymd.year() / ymd.month() / date::last})};
    } else {
      if (!from || !to) return Refuse(from ? "from" : "to", "needs --from and --to together");
      const auto first = IsoDate(*from), last = IsoDate(*to);
      if (!first) return Refuse("from", "\"" + *from + "\" is not a date YYYY-MM-DD, 1800..2099");
      if (!last) return Refuse("to", "\"" + *to + "\" is not a date YYYY-MM-DD, 1800..2099");
      if (SysDaysOf(*last) < SysDaysOf(*first)) return Refuse("to", "comes before --from");
      range = DateRange{*first, *last};
    }
    const int spanDays = static_cast<int>((SysDaysOf(range->last) - SysDaysOf(range->first)).count());
    const int months = MonthsCovering(spanDays, RangeLeadDays);
    if (months > 99) return Refuse(name, "the range needs more than 99 lunar months");
    const date::sys_days lead = std::max(SysDaysOf(range->first) - date::days{RangeLeadDays},
                                         SysDaysOf(IsoDate("1800-01-01").value()));
    const LocalDate start = LocalDateOf(lead);
    CalculationInputs& inputs = read_.inputs;
    inputs.StartDay = static_cast<int16>(start.day);
    inputs.StartMonth = static_cast<int16>(start.month);
    inputs.StartYear = static_cast<int16>(start.year);
    inputs.MonthCount = static_cast<int16>(months);
    read_.range = range;
  }

  // --alarm HH:MM: a reminder at that local time the evening before each fast, in the
  // calendar file of the day calendar.
  void Alarm() {
    const auto alarm = Given("alarm");
    if (!alarm) return;
    if (!read_.days) return Refuse("alarm", "belongs to the day calendar: give --days too");
    if (read_.format != ExportFormat::Ics)
      return Refuse("alarm", "sets a reminder in the calendar file: give --format ics too");
    const auto hours = alarm->size() == 5 && (*alarm)[2] == ':' ? DigitsAt(*alarm, 0, 2) : std::nullopt;
    const auto minutes = hours ? DigitsAt(*alarm, 3, 2) : std::nullopt;
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
      return Refuse("alarm", "\"" + *alarm + "\" is not a time HH:MM, 00:00..23:59 (--alarm 19:00)");
    read_.alarmMinutes = *hours * 60 + *minutes;
  }

  // --format, then what the format asks of the other options.
  void Format() {
    if (const auto name = Given("format")) {
      if (const std::optional<ExportFormat> named = ExportFormatNamed(*name)) {
        read_.format = *named;
      } else {
        Refuse("format", "Unknown format: " + *name + " (choices: " + ExportFormatChoices() + ")");
      }
    }
    // An iCalendar object needs one component at least (RFC 5545, 3.6): no months, no file.
    if (read_.format == ExportFormat::Ics && read_.inputs.MonthCount == 0)
      Refuse("months", "0 months give no event, and an iCalendar file must hold one");
  }

  // The day calendar's options, each checked against its choices; they belong to --days.
  void DayOptions() {
    read_.place = Given("place");
    read_.placesFile = Given("places");
    Choose("sunrise", ValueNamedIn(SunriseDefinitionNames), read_.sunrise,
           ChoicesOf(SunriseDefinitionNames));
    Choose("vedha", ValueNamedIn(VedhaNames), read_.fasts.vedha, ChoicesOf(VedhaNames));
    Choose("parana-end", ValueNamedIn(ParanaEndNames), read_.fasts.paranaEnd,
           ChoicesOf(ParanaEndNames));
    Choose("harivasara", ValueNamedIn(HarivasaraNames), read_.fasts.harivasara,
           ChoicesOf(HarivasaraNames));
    Choose("naksatra-mahadvadasi", ValueNamedIn(NaksatraMahadvadasiNames),
           read_.fasts.naksatraMahadvadasi, ChoicesOf(NaksatraMahadvadasiNames));
    Choose("week-start", ValueNamedIn(WeekStartNames), read_.weekStart, ChoicesOf(WeekStartNames));
    Choose("observance-rule", ValueNamedIn(ObservanceRuleSetNames), read_.observances.rule,
           ChoicesOf(ObservanceRuleSetNames));
    Choose("janmastami-vrddhi", ValueNamedIn(JanmastamiVrddhiNames),
           read_.observances.janmastamiVrddhi, ChoicesOf(JanmastamiVrddhiNames));
    Choose("caturmasya", ValueNamedIn(CaturmasyaStartNames), read_.observances.caturmasya,
           ChoicesOf(CaturmasyaStartNames));
    for (const char* name : {"place", "places", "places-run"})
      if (Given(name) && !read_.days && !(read_.listPlaces && name == std::string("places")))
        Refuse(name, "belongs to the day calendar: give --days too");
    if (read_.days && !read_.place && !Given("places-run"))
      Refuse("days", "needs --place LAT,LON (degrees, north and east positive) or --place NAME");
    if (read_.format == ExportFormat::Html && !read_.days)
      Refuse("format", "html is the day calendar's month grid: give --days too");
  }

  // --places-run FILE, and what a run over several places asks of --output: a folder (a
  // name ending in "/") or nothing, as each place's calendar goes to a file of its own.
  void Places() {
    read_.placesRun = Given("places-run");
    if (read_.placesRun && read_.placesRun->empty())
      Refuse("places-run", "the file name is empty");
    if (read_.placesRun && !read_.places.empty())
      Refuse("places-run", "give the places either with --place or in the file, not both");
    if (!ManyPlaces()) return;
    const std::optional<std::string> output = Given("output");
    if (!output) return;
    if (IsStandardOutput(*output))
      return Refuse("output", "\"-\" takes one calendar; with several places each is written to "
                              "a file of its own (name a folder ending in \"/\", or none)");
    if (output->empty() || output->back() != '/')
      return Refuse("output", "\"" + *output + "\": with several places name a folder ending in "
                              "\"/\" (each place's file is named after the place)");
    read_.outputFolder = *output;
  }

  // --next N: how many fasts, a whole number 1..MaxNextFasts.
  void Next() {
    const auto count = Given("next");
    if (!count) return;
    read_.answer = DayAnswer::Next;
    const std::optional<double> value = PlainDecimalValue(*count);
    if (!value || *value != static_cast<double>(static_cast<int>(*value)) || *value < 1 ||
        *value > MaxNextFasts)
      return Refuse("next", "\"" + *count + "\" is not a count of fasts 1.." +
                                std::to_string(MaxNextFasts));
    read_.nextCount = static_cast<int>(*value);
  }

  // --list-places TEXT: the beginning of a name, not empty.
  void ListPlaces() {
    read_.listPlaces = Given("list-places");
    if (read_.listPlaces && read_.listPlaces->find_first_not_of(' ') == std::string::npos)
      Refuse("list-places", "the text is empty: give the beginning of a place's name");
  }

  // --output: the report file for the format (DAYS or T by default), or standard output.
  void Output() {
    if (ManyPlaces()) return;  // a file for each place, named by Places()
    const std::string output = Given("output").value_or(read_.days ? "DAYS" : "T");
    read_.toStandardOutput = IsStandardOutput(output);
    if (read_.toStandardOutput) return;
    if (const std::optional<std::string> path = ExportPathFor(output, read_.format)) {
      read_.inputs.OutputFileName = *path;
    } else {
      Refuse("output", PlainMessage(RefusalMessage(InputRefusal::FileNameBlank)));
    }
  }

  // --ephemeris; the day calendar's default is the precise method.
  void Ephemeris() {
    if (read_.days && !read_.ephemerisGiven) read_.ephemeris = EphemerisKind::Precise;
    const auto name = Given("ephemeris");
    if (!name) return;
    if (const std::optional<EphemerisKind> named = EphemerisKindNamed(*name)) {
      read_.ephemeris = *named;
    } else {
      Refuse("ephemeris", UnknownEphemerisText(*name));
    }
  }

 private:
  // Records the refusal of option `name` with `message`.
  void Refuse(const char* name, const std::string& message) {
    read_.refusals.push_back("--" + std::string(name) + ": " + message);
  }

  // A day-calendar option `name` read with `parse` into `into`; refused without --days or
  // for a value that is none of `choices`.
  template <typename Parse, typename Value>
  void Choose(const char* name, Parse parse, Value& into, const std::string& choices) {
    const auto value = Given(name);
    if (!value) return;
    if (!read_.days) return Refuse(name, "belongs to the day calendar: give --days too");
    if (const auto parsed = parse(*value)) {
      into = *parsed;
    } else {
      Refuse(name, "unknown value \"" + *value + "\" (choices: " + choices + ")");
    }
  }

  const OptionValues& values_;
  BatchArguments& read_;
  const ZoneSource& zones_;  // the names a refused --tz value is offered from
};

}  // namespace

OptionSet SplitOptions(int argc, const char* const* argv) {
  // "--name=" with nothing after the "=" is the option with an empty value, as the next
  // argument "" would be (CLI11 would take it for a missing value).
  std::vector<std::string> arguments;
  bool ended = false;  // after "--", nothing is an option
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    ended = ended || argument == "--";
    // "--next" takes a count only when one follows ("--next 3"); alone it is one fast.
    if (!ended && argument == "--next") {
      const bool count = i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9';
      arguments.emplace_back(argument);
      arguments.emplace_back(count ? argv[++i] : "1");
      continue;
    }
    bool split = false;
    for (const char* option : ValueOptions)
      if (!split && (argument == "--" + std::string(option) + "=" || argument == "--observances=")) {
        arguments.emplace_back(argument.substr(0, argument.size() - 1));
        arguments.emplace_back();
        split = true;
      }
    if (!split) arguments.emplace_back(argument);
  }
  return SplitArgumentList(arguments);
}

BatchArguments CheckOptions(const OptionValues& values, bool days,
                            const std::vector<std::string>& places, const ZoneSource& zones) {
  BatchArguments read;
  read.places = places;
  if (read.places.empty() && values.contains("place")) read.places = {values.at("place")};
  OptionChecks checks(values, read, zones);
  read.namesFile = checks.Given("names");
  read.tableFile = checks.Given("table");
  read.days = days;
  read.dateGiven = checks.Given("date").has_value() || checks.Given("year") ||
                   checks.Given("month") || checks.Given("from") || checks.Given("to");
  read.zoneGiven = checks.Given("tz").has_value();
  read.ephemerisGiven = checks.Given("ephemeris").has_value();
  read.formatGiven = checks.Given("format").has_value();
  // The form's initial inputs stand for options not given; each given one is checked with
  // the form's rule, and every refusal is kept.
  checks.Next();
  checks.ListPlaces();
  checks.Date();
  checks.Zone();
  checks.Months();
  checks.Range();
  checks.Format();
  checks.DayOptions();
  checks.Places();
  checks.Output();
  checks.Ephemeris();
  checks.Alarm();
  return read;
}

namespace {

// The default configuration file as a message names it.
std::string ConfigPathText() {
  const std::string path = DefaultConfigPath();
  return path.empty() ? "~/.config/tithi/config" : path;
}

}  // namespace

BatchArguments CheckOptionSet(const OptionSet& split, const ZoneSource& zones) {
  const bool answer = split.today || split.values.contains("next");
  BatchArguments read = CheckOptions(split.values, split.days || answer, split.places, zones);
  read.help = split.help;
  read.version = split.version;
  read.usageError = split.usageError;
  read.zoneMismatch = split.zoneMismatch;
  if (split.today) read.answer = DayAnswer::Today;
  read.observanceFiles = split.observanceFiles;
  read.noBuiltinObservances = split.noBuiltinObservances;
  read.listObservances = split.listObservances;
  // The observance files belong to the day calendar and to its table's list.
  if (!read.days && !answer && !read.listObservances) {
    if (!read.observanceFiles.empty())
      read.refusals.push_back("--observances: belongs to the day calendar: give --days too");
    if (read.noBuiltinObservances)
      read.refusals.push_back("--no-builtin-observances: belongs to the day calendar: give --days too");
  }
  // The answers and the listing are each a run of their own.
  const int modes = (split.days ? 1 : 0) + (split.today ? 1 : 0) +
                    (split.values.contains("next") ? 1 : 0) +
                    (split.values.contains("list-places") ? 1 : 0);
  if (modes > 1)
    read.refusals.push_back(
        "--days, --next, --today and --list-places ask for different runs: give one of them");
  if (answer)
    for (const char* name : {"output", "format", "months"})
      if (split.values.contains(name))
        read.refusals.push_back("--" + std::string(name) + ": " +
                                (split.today ? "--today" : "--next") +
                                " writes its answer on standard output: leave --" + name + " out");
  if (answer && !read.place)  // CheckOptions named --days, which was not given
    for (std::string& refusal : read.refusals)
      if (refusal.starts_with("--days: needs --place"))
        refusal = std::string(split.today ? "--today" : "--next") +
                  ": needs --place LAT,LON or --place NAME (or a place in the configuration "
                  "file, " + ConfigPathText() + ")";
  return read;
}

BatchArguments ReadBatchArguments(int argc, const char* const* argv, const ZoneSource& zones) {
  return CheckOptionSet(SplitOptions(argc, argv), zones);
}

namespace {

// The line (1-based) of the first "key = ..." line of `key` in the configuration `bytes`,
// or 0 when none holds it. CLI11 keeps no lines, so they are found here.
int ConfigLineOf(std::string_view bytes, std::string_view key) {
  int line = 0;
  for (std::size_t begin = 0; begin <= bytes.size();) {
    ++line;
    std::size_t end = bytes.find('\n', begin);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view text = bytes.substr(begin, end - begin);
    const std::size_t first = text.find_first_not_of(" \t");
    if (first != std::string_view::npos) {
      text.remove_prefix(first);
      if (text.starts_with(key)) {
        const std::size_t after = text.find_first_not_of(" \t", key.size());
        if (after != std::string_view::npos && (text[after] == '=' || text[after] == ':'))
          return line;
      }
    }
    begin = end + 1;
  }
  return 0;
}

// "FILE:LINE: " of `key` in the file, or "FILE: " when its line is not found.
std::string ConfigPlace(const std::string& path, std::string_view bytes, std::string_view key) {
  const int line = ConfigLineOf(bytes, key);
  return path + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": ";
}

// The first key of the file's lines that is none of ConfigKeys, with its line, or nullopt.
std::optional<std::pair<std::string, int>> UnknownConfigKey(std::string_view bytes) {
  int line = 0;
  for (std::size_t begin = 0; begin < bytes.size();) {
    ++line;
    std::size_t end = bytes.find('\n', begin);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view text = bytes.substr(begin, end - begin);
    begin = end + 1;
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || text[first] == '#' || text[first] == ';') continue;
    text.remove_prefix(first);
    const std::size_t stop = text.find_first_of("=: \t\r");
    const std::string key(text.substr(0, stop));
    bool known = false;
    for (const char* name : ConfigKeys) known = known || key == name;
    if (!known) return std::pair{key, line};
  }
  return std::nullopt;
}

}  // namespace

std::string DefaultConfigPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/tithi/config";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/tithi/config";
  return "";
}

ConfigRead ReadConfigFile(const std::string& path, bool mayBeMissing) {
  ConfigRead read;
  std::string bytes;
  if (const std::optional<Fault> error = ReadRegularFile(path, ConfigFileMaxBytes, bytes)) {
    if (mayBeMissing && *error == Fault::FileNotFound) return read;
    read.fileFault = true;
    read.refusals.push_back(path + ": " + std::string(FaultText(*error)));
    return read;
  }
  if (const auto unknown = UnknownConfigKey(bytes)) {
    read.refusals.push_back(path + ":" + std::to_string(unknown->second) + ": unknown key \"" +
                            unknown->first + "\" (the keys: place, places, tz, sunrise, vedha, "
                            "parana-end, harivasara, naksatra-mahadvadasi, week-start, ephemeris)");
    return read;
  }
  CLI::App app;
  app.set_config("--config", path, "", true);
  app.allow_config_extras(CLI::config_extras_mode::error);
  std::map<std::string, CLI::Option*> options;
  OptionValues values;
  for (const char* key : ConfigKeys)
    options[key] = app.add_option("--" + std::string(key), values[key])
                       ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  try {
    app.parse(std::vector<std::string>{});
  } catch (const CLI::ParseError& error) {
    read.refusals.push_back(path + ": " + error.what());
    return read;
  }
  for (const auto& [key, option] : options)
    if (option->count() > 0) read.values[key] = values[key];
  // Each value checked as the day calendar's option of its name; a place is looked up with
  // the run, but an empty one is refused here, where its line is known.
  const auto place = read.values.find("place");
  if (place != read.values.end() && place->second.find_first_not_of(" \t") == std::string::npos)
    read.refusals.push_back(ConfigPlace(path, bytes, "place") +
                            "place: the place is empty: give a name or LATITUDE,LONGITUDE");
  const BatchArguments checked = CheckOptions(read.values, true);
  for (const std::string& refusal : checked.refusals) {
    const std::size_t colon = refusal.find(':');
    const std::string key = refusal.substr(2, colon - 2);
    if (!read.values.contains(key)) continue;  // not of a value of the file
    read.refusals.push_back(ConfigPlace(path, bytes, key) + key + refusal.substr(colon));
  }
  return read;
}

OptionValues WithConfig(const OptionValues& commandLine, const OptionValues& config) {
  OptionValues merged = config;
  // The file's place and zone go together; a place, a zone or a file of places given on the
  // command line takes the place of both.
  if (commandLine.contains("place") || commandLine.contains("tz") ||
      commandLine.contains("places-run")) {
    merged.erase("place");
    merged.erase("tz");
  }
  for (const auto& [name, value] : commandLine) merged[name] = value;
  return merged;
}

std::string_view SunriseDefinitionName(SunriseDefinition definition) {
  return NameOf(SunriseDefinitionNames, definition);
}

std::string UnknownEphemerisText(const std::string& name) {
  return "unknown method \"" + name + "\"; the methods are \"" +
         std::string(EphemerisKindName(EphemerisKind::Classical)) + "\" and \"" +
         std::string(EphemerisKindName(EphemerisKind::Precise)) + "\"";
}

std::optional<EphemerisKind> InteractiveEphemeris(int argc, const char* const* argv) {
  const OptionSet split = SplitOptions(argc, argv);
  if (split.help || split.version || split.days || split.usageError || split.values.size() != 1)
    return std::nullopt;
  const auto it = split.values.find("ephemeris");
  if (it == split.values.end()) return std::nullopt;
  return EphemerisKindNamed(it->second);
}

}  // namespace tithi
