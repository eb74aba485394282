// The report's fixed lines, the row sort and the period table writer.
#include "events/report.h"

#include <cmath>
#include <cstdint>

namespace tithi {

namespace {
// Code page 437 box characters.
constexpr char kVertical = '\xB3';
constexpr char kHorizontal = '\xC4';

// Column widths between the seven separators of every line.
constexpr int kColumnWidths[] = {19, 12, 23, 6, 6, 6};

// A border: `left`, the columns filled with horizontal lines joined by `join`, `right`.
DayRow Border(char left, char join, char right) {
  // Seven border characters and 72 of column fill make 79, the length of the column header.
  std::string line(1, left);
  bool first = true;
  for (const int width : kColumnWidths) {
    if (!first) line += join;
    line.append(static_cast<std::size_t>(width), kHorizontal);
    first = false;
  }
  line += right;
  return ToDayRow(line);
}

ReportLines MakeReportLines() {
  ReportLines lines;
  lines.TopBorder = Border('\xDA', '\xC2', '\xBF');
  lines.MiddleBorder = Border('\xC3', '\xC5', '\xB4');
  lines.BottomBorder = Border('\xC0', '\xC1', '\xD9');
  using namespace std::string_literals;
  // The pieces stay separate because a hex escape would swallow following hex digits, such as the
  // "Da" of "Date". Each NUL is added as a char, since inside a literal it would end the text; it
  // fills the last cell of its column.
  const std::string header = "\xB3"s + "Date          Time" + '\0' + "\xB3" + "Tithi  Paksa" +
                             "\xB3" + " # Naksatra        Char" + "\xB3" + "Group" + '\0' + "\xB3" +
                             "Rasi  " + "\xB3" + "Sankr." + "\xB3";
  lines.ColumnHeader = ToDayRow(header);
  return lines;
}
}  // namespace

DayRow ToDayRow(std::string_view text) {
  DayRow row;
  row.fill(' ');
  // Cutting to the row's size keeps the copy inside the array; shorter text leaves the blanks
  // already filled in.
  text = text.substr(0, std::min<std::size_t>(text.size(), row.size()));
  std::copy(text.begin(), text.end(), row.begin());
  return row;
}

// `width` must not be negative: cast to an unsigned size it becomes huge, and the resize throws.
std::string FitSlot(std::string_view text, int width) {
  std::string slot(
      text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(width))));
  slot.resize(static_cast<std::size_t>(width), ' ');
  return slot;
}

const ReportLines& StandardReportLines() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const ReportLines lines = MakeReportLines();
  return lines;
}

void InitReportRows(RowBuffers& rows, const ReportLines& lines) {
  rows.ReportRows[3] = lines.TopBorder;
  rows.ReportRows[4] = lines.ColumnHeader;
  rows.ReportRows[5] = lines.MiddleBorder;
}

void SortRowsByTime(RowBuffers& rows) {
  // `RowCount` is the index just past the last event row; with no events it equals `FirstEventRow`
  // and both loops are skipped.
  const int last = rows.RowCount - 1;
  for (int i = FirstEventRow; i <= last; ++i) rows.SortIndex[i] = static_cast<int16>(i);
  // Exchange sort on the index; strict comparison keeps equal instants in stored order.
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int i = FirstEventRow; i <= last - 1; ++i) {
      // Only the index moves; times and rows stay where they were stored. Times 5, 3, 4 in rows a,
      // b, c give the order b, c, a.
      if (rows.EventTimes[rows.SortIndex[i + 1]] < rows.EventTimes[rows.SortIndex[i]]) {
        std::swap(rows.SortIndex[i], rows.SortIndex[i + 1]);
        exchanged = true;
      }
    }
  }
}

// Needs the index from SortRowsByTime, run after the last event was stored.
void WritePeriodTable(RowBuffers& rows, const DayRow& bottomBorder, ReportOutput& output) {
  for (int i = FirstEventRow; i <= rows.RowCount - 1; ++i) {
    rows.ReportRows[i] = rows.EventRows[rows.SortIndex[i]];
  }
  // The border takes the slot right after the last event, so `RowCount` itself is the last line
  // written below.
  rows.ReportRows[rows.RowCount] = bottomBorder;
  std::string block;
  block.reserve(static_cast<std::size_t>(rows.RowCount + 2) * (DayRowWidth + 2));
  // Row 0 is not written.
  for (int i = 1; i <= rows.RowCount; ++i) {
    block.append(View(rows.ReportRows[i]));
    block += "\r\n";
  }
  block += "\r\n\r\n";
  output.Append(block);
}

std::string AyanamsaText(double ayanamsa) {
  // Whole arc-seconds, halves to even; then degrees, minutes and seconds by truncating
  // integer division.
  const std::int32_t s = static_cast<std::int32_t>(std::nearbyint(ayanamsa * 3600));
  // Rounding before the split carries into minutes and degrees, so 60 seconds cannot appear:
  // 23.99999 gives 86400, hence 24, 0 and 0, while 23.5 gives 84600, hence 23, 30 and 0.
  const std::int32_t r = s % 3600;
  const int16 degrees = static_cast<int16>(s / 3600);
  const int16 minutes = static_cast<int16>(r / 60);
  const int16 seconds = static_cast<int16>(r % 60);
  const std::string degreeText = NumberText(degrees);
  // Keeps the last two characters of the degrees, so `NumberText` must return at least two.
  return degreeText.substr(degreeText.size() - 2) + '\xF8' + ZeroPad("0", minutes, 2) + "'" +
         ZeroPad("0", seconds, 2) + '"';
}

}  // namespace tithi
