// The text report of a LunarCalendar.
#include "calendar/local_time.h"
#include "calendar/number_text.h"
#include "report/text_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "calendar/gaurabda.h"

namespace tithi {

namespace {
// Code page 437 box characters.
constexpr char kVertical = '\xB3';
constexpr char kHorizontal = '\xC4';

// Column widths between the seven separators of every line.
constexpr int kColumnWidths[] = {19, 12, 23, 6, 6, 6};
// Positions (0-based) of the separators and columns of an event row.
constexpr int kSeparators[] = {0, 20, 33, 57, 64, 71, 78};
constexpr int kTimeColumn = 1;        // 19 characters
constexpr int kTithiColumn = 21;      // 11-character name and the paksa letter
constexpr int kNaksatraColumn = 34;   // number (2), blank, 20-character name
constexpr int kRasiColumn = 65;       // 6 characters
constexpr int kSankrantiColumn = 72;  // 6 characters
constexpr int kTithiNameWidth = 11;
constexpr int kNaksatraNameWidth = 20;
constexpr int kRasiNameWidth = 6;

// A border of the report's table.
DayRow Border(char left, char join, char right) {
  return ToDayRow(BoxBorder(kColumnWidths, left, join, right));
}

ReportLines MakeReportLines() {
  ReportLines lines;
  lines.TopBorder = Border('\xDA', '\xC2', '\xBF');
  lines.MiddleBorder = Border('\xC3', '\xC5', '\xB4');
  lines.BottomBorder = Border('\xC0', '\xC1', '\xD9');
  using namespace std::string_literals;
  const std::string header = "\xB3"s + "Date          Time" + '\0' + "\xB3" + "Tithi  Paksa" +
                             "\xB3" + " # Naksatra        Char" + "\xB3" + "Group" + '\0' + "\xB3" +
                             "Rasi  " + "\xB3" + "Sankr." + "\xB3";
  lines.ColumnHeader = ToDayRow(header);
  return lines;
}

// Copies the first `width` bytes of `slot` into `row` from position `at` on.
template <std::size_t N>
void Put(DayRow& row, int at, const std::array<char, N>& slot, int width) {
  std::copy_n(slot.begin(), width, row.begin() + at);
}

void AppendLine(std::string& out, const DayRow& row) {
  out.append(View(row));
  out += "\r\n";
}
}  // namespace

std::string BoxBorder(std::span<const int> widths, char left, char join, char right) {
  std::string line(1, left);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (i > 0) line += join;
    line.append(static_cast<std::size_t>(widths[i]), kHorizontal);
  }
  line += right;
  return line;
}

DayRow ToDayRow(std::string_view text) {
  DayRow row;
  row.fill(' ');
  text = text.substr(0, std::min<std::size_t>(text.size(), row.size()));
  std::copy(text.begin(), text.end(), row.begin());
  return row;
}

const ReportLines& StandardReportLines() {
  static const ReportLines lines = MakeReportLines();
  return lines;
}

std::string AyanamsaText(double ayanamsa) {
  // Whole arc-seconds, halves to even; then degrees, minutes and seconds by truncating
  // integer division.
  const std::int32_t s = static_cast<std::int32_t>(std::nearbyint(ayanamsa * 3600));
  const std::int32_t r = s % 3600;
  const int16 degrees = static_cast<int16>(s / 3600);
  const int16 minutes = static_cast<int16>(r / 60);
  const int16 seconds = static_cast<int16>(r % 60);
  const std::string degreeText = NumberText(degrees);
  return degreeText.substr(degreeText.size() - 2) + '\xF8' + ZeroPad("0", minutes, 2) + "'" +
         ZeroPad("0", seconds, 2) + '"';
}

DayRow ZoneLine(const Period& period) {
  // The form's hours (negative East: the negated offset, exact) as number text, or a named
  // zone's name; cut at column 60 either way.
  const std::string zoneText =
      period.zoneName.empty() ? NumberText(-period.utcOffsetHours) : period.zoneName;
  const std::string zone = ("     Time Zone = " + zoneText + std::string(60, ' ')).substr(0, 60);
  return ToDayRow(zone + "Ayanamsa: " + AyanamsaText(period.ayanamsa));
}

DayRow EventRow(const Event& e) {
  DayRow row;
  row.fill(' ');
  for (const int column : kSeparators) row[static_cast<std::size_t>(column)] = kVertical;
  WriteLocalFields(e.local, row.data() + kTimeColumn);
  switch (e.kind) {
    case EventKind::Tithi:
      Put(row, kTithiColumn, e.name, kTithiNameWidth);
      row[kTithiColumn + kTithiNameWidth] = e.paksa;
      break;
    case EventKind::Naksatra:
      // The number right-aligned in two characters, a blank, the name.
      row[kNaksatraColumn] = e.index >= 10 ? static_cast<char>('0' + e.index / 10) : ' ';
      row[kNaksatraColumn + 1] = static_cast<char>('0' + e.index % 10);
      Put(row, kNaksatraColumn + 3, e.name, kNaksatraNameWidth);
      if (e.rasi != 0) Put(row, kRasiColumn, e.rasiName, kRasiNameWidth);
      break;
    case EventKind::Rasi:
      Put(row, kRasiColumn, e.name, kRasiNameWidth);
      break;
    case EventKind::Sankranti:
      Put(row, kSankrantiColumn, e.name, kRasiNameWidth);
      break;
    case EventKind::Yoga:
    case EventKind::Karana:
      break;  // the report has no column for them (AppendPeriodTable leaves them out)
  }
  return row;
}

void AppendPeriodTable(const Month& month, const Period& period, std::string& out) {
  const ReportLines& lines = StandardReportLines();
  const auto& name =
      period.kind == PeriodKind::IntercalaryMonth ? month.intercalaryName : month.monthName;
  AppendLine(out, ToDayRow(HeadingText(std::string(name.data(), name.size()), month.gaurabdaYear)));
  AppendLine(out, ZoneLine(period));
  AppendLine(out, lines.TopBorder);
  AppendLine(out, lines.ColumnHeader);
  AppendLine(out, lines.MiddleBorder);
  // The four classical kinds only; the yogas and karanas are the exports'.
  for (const Event& e : period.events)
    if (e.kind != EventKind::Yoga && e.kind != EventKind::Karana) AppendLine(out, EventRow(e));
  AppendLine(out, lines.BottomBorder);
  out += "\r\n\r\n";
}

std::string RenderTextReport(const LunarCalendar& calendar) {
  std::string out;
  std::size_t periods = 0;
  for (const Month& month : calendar.months) periods += month.periods.size();
  out.reserve(periods * 6400);
  for (const Month& month : calendar.months)
    for (const Period& period : month.periods) AppendPeriodTable(month, period, out);
  return out;
}

}  // namespace tithi
