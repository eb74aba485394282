// UTF-8, CSV, ISO 8601 and iCalendar text pieces of the exports.
#include "report/encoding.h"

#include <chrono>

namespace tithi {

namespace {

// The UTF-8 bytes of every byte of a code page.
using Utf8Table = std::array<Utf8Bytes, 256>;

// The table of the code page whose characters are `unicode`, at compile time.
constexpr Utf8Table MakeUtf8Table(const std::array<char32_t, 256>& unicode) {
  Utf8Table table{};
  for (std::size_t code = 0; code < 256; ++code) table[code] = EncodeUtf8(unicode[code]);
  return table;
}

constexpr Utf8Table kUtf8Of437 = MakeUtf8Table(Cp437Unicode);
constexpr Utf8Table kUtf8Of866 = MakeUtf8Table(Cp866Unicode);

// The table of code page `page`.
const Utf8Table& Utf8TableOf(CodePage page) {
  return page == CodePage::Cp866 ? kUtf8Of866 : kUtf8Of437;
}

// Appends the bytes of one character.
void Append(std::string& out, const Utf8Bytes& utf8) {
  out.append(utf8.bytes.data(), utf8.size);
}

}  // namespace

void AppendCodePageUtf8(std::string& out, std::string_view bytes, CodePage page) {
  const Utf8Table& table = Utf8TableOf(page);
  std::size_t i = 0;
  while (i < bytes.size()) {
    // A run of printable ASCII, the same in both code pages and in UTF-8, goes in one piece.
    std::size_t end = i;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] < 0x7F) ++end;
    out.append(bytes.substr(i, end - i));
    if (end == bytes.size()) break;
    Append(out, table[static_cast<unsigned char>(bytes[end])]);
    i = end + 1;
  }
}

std::string CodePageToUtf8(std::string_view bytes, CodePage page) {
  std::string out;
  out.reserve(bytes.size() * 2);
  AppendCodePageUtf8(out, bytes, page);
  return out;
}

std::string ReportToUtf8(std::string_view report, CodePage page) {
  const Utf8Table& table = Utf8TableOf(page);
  std::string out;
  out.reserve(report.size() * 2);
  for (std::size_t i = 0; i < report.size(); ++i) {
    const char b = report[i];
    if (b == '\r' && i + 1 < report.size() && report[i + 1] == '\n') continue;  // CR of CR LF
    if (b == '\r' || b == '\n') {
      out += b;
    } else {
      Append(out, table[static_cast<unsigned char>(b)]);
    }
  }
  return out;
}

std::string_view TrimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

void AppendCsvField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(text);
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string CsvField(std::string_view text) {
  std::string out;
  AppendCsvField(out, text);
  return out;
}

CivilSeconds CivilFromUnixSeconds(std::int64_t seconds) {
  using namespace std::chrono;
  // Whole days (rounded toward minus infinity) and the second of the day; the date of the
  // day from the standard library's proleptic Gregorian calendar.
  const sys_seconds instant{std::chrono::seconds{seconds}};
  const sys_days day = floor<days>(instant);
  const year_month_day date{day};
  const hh_mm_ss<std::chrono::seconds> time{instant - day};
  CivilSeconds civil{};
  civil.year = static_cast<int>(date.year());
  civil.month = static_cast<int>(static_cast<unsigned>(date.month()));
  civil.day = static_cast<int>(static_cast<unsigned>(date.day()));
  civil.hour = static_cast<int>(time.hours().count());
  civil.minute = static_cast<int>(time.minutes().count());
  civil.second = static_cast<int>(time.seconds().count());
  return civil;
}

namespace {

// Writes `value` (0..10^width - 1) as `width` digits with leading zeros at `at`; returns
// the position after them.
char* PutDigits(char* at, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return at + width;
}

// Appends `value` (0..10^width - 1) as `width` (at most 8) digits with leading zeros.
void AppendDigits(std::string& out, int value, int width) {
  char digits[8];
  out.append(digits, static_cast<std::size_t>(PutDigits(digits, value, width) - digits));
}

// Appends the date and time of `seconds`, "YYYY-MM-DDThh:mm:ss" (`extended`) or
// "YYYYMMDDThhmmss", in one piece.
void AppendDateTime(std::string& out, std::int64_t seconds, bool extended) {
  const CivilSeconds c = CivilFromUnixSeconds(seconds);
  char text[20];
  char* p = text;
  const auto separator = [&p, extended](char ch) {
    if (extended) *p++ = ch;
  };
  p = PutDigits(p, c.year, 4);
  separator('-');
  p = PutDigits(p, c.month, 2);
  separator('-');
  p = PutDigits(p, c.day, 2);
  *p++ = 'T';
  p = PutDigits(p, c.hour, 2);
  separator(':');
  p = PutDigits(p, c.minute, 2);
  separator(':');
  p = PutDigits(p, c.second, 2);
  out.append(text, static_cast<std::size_t>(p - text));
}

}  // namespace

void AppendIsoUtc(std::string& out, std::int64_t unixSeconds) {
  AppendDateTime(out, unixSeconds, true);
  out += 'Z';
}

std::string IsoUtc(std::int64_t unixSeconds) {
  std::string out;
  AppendIsoUtc(out, unixSeconds);
  return out;
}

void AppendIsoLocal(std::string& out, std::int64_t unixSeconds, std::int32_t offsetSeconds) {
  AppendDateTime(out, unixSeconds + offsetSeconds, true);
  const std::int32_t magnitude = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
  out += offsetSeconds < 0 ? '-' : '+';
  AppendDigits(out, magnitude / 3600, 2);
  out += ':';
  AppendDigits(out, magnitude / 60 % 60, 2);
  if (magnitude % 60 != 0) {
    out += ':';
    AppendDigits(out, magnitude % 60, 2);
  }
}

std::string IsoLocal(std::int64_t unixSeconds, std::int32_t offsetSeconds) {
  std::string out;
  AppendIsoLocal(out, unixSeconds, offsetSeconds);
  return out;
}

void AppendIcsUtc(std::string& out, std::int64_t unixSeconds) {
  AppendDateTime(out, unixSeconds, false);
  out += 'Z';
}

std::string IcsUtc(std::int64_t unixSeconds) {
  std::string out;
  AppendIcsUtc(out, unixSeconds);
  return out;
}

void AppendIcsText(std::string& out, std::string_view text) {
  const auto special = [](char c) {
    return c == '\\' || c == ';' || c == ',' || c == '\r' || c == '\n';
  };
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && !special(text[end])) ++end;
    out.append(text.substr(i, end - i));
    if (end == text.size()) break;
    const char c = text[end];
    i = end + 1;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
      out += "\\n";
    } else {
      out += '\\';
      out += c;
    }
  }
}

std::string IcsText(std::string_view text) {
  std::string out;
  AppendIcsText(out, text);
  return out;
}

void AppendIcsLine(std::string& out, std::string_view line) {
  constexpr std::size_t kMaxOctets = 75;
  if (line.empty()) {
    out += "\r\n";
    return;
  }
  std::size_t room = kMaxOctets;  // octets the current physical line may still take
  std::size_t start = 0;
  // Each pass takes the longest run of whole characters that fits; a line of n octets
  // needs at most n passes, so the count of passes is bounded by the line's length.
  for (std::size_t pass = 0; start < line.size() && pass <= line.size(); ++pass) {
    std::size_t end = start + room;
    if (end >= line.size()) {
      end = line.size();
    } else {
      // Step back to the first byte of a UTF-8 character (never a continuation byte).
      while (end > start && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    }
    out.append(line.substr(start, end - start));
    out += "\r\n";
    start = end;
    if (start < line.size()) out += ' ';
    room = kMaxOctets - 1;
  }
}

IcsWriter::IcsWriter(std::string& out, std::string_view version, std::string_view stampLine)
    : out_(out), stampLine_(stampLine) {
  AppendIcsLine(out_, "BEGIN:VCALENDAR");
  AppendIcsLine(out_, "VERSION:2.0");
  Property("PRODID:-//tithi//Vaishnava lunar calendar ", std::string(version) + "//EN");
  AppendIcsLine(out_, "CALSCALE:GREGORIAN");
}

void IcsWriter::Property(std::string_view name, std::string_view value, bool text) {
  line_.assign(name);
  if (text)
    AppendIcsText(line_, value);
  else
    line_.append(value);
  AppendIcsLine(out_, line_);
}

void IcsWriter::Event(const IcsEvent& event) {
  AppendIcsLine(out_, "BEGIN:VEVENT");
  Property("UID:", event.uid);
  AppendIcsLine(out_, stampLine_);
  Property("DTSTART", event.start);
  if (!event.end.empty()) Property("DTEND", event.end);
  Property("SUMMARY:", event.summary, true);
  Property("DESCRIPTION:", event.description, true);
  Property("CATEGORIES:", event.category);
  AppendIcsLine(out_, "TRANSP:TRANSPARENT");
  if (!event.alarmTrigger.empty()) {
    AppendIcsLine(out_, "BEGIN:VALARM");
    AppendIcsLine(out_, "ACTION:DISPLAY");
    Property("TRIGGER", event.alarmTrigger);
    Property("DESCRIPTION:", event.alarmText, true);
    AppendIcsLine(out_, "END:VALARM");
  }
  AppendIcsLine(out_, "END:VEVENT");
}

void IcsWriter::CalendarText(std::string_view name, std::string_view text) {
  Property(name, text, true);
}

void IcsWriter::End() {
  AppendIcsLine(out_, "END:VCALENDAR");
}

}  // namespace tithi
