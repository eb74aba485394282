// UTF-8, CSV, ISO 8601 and iCalendar text pieces of the exports.
#include "report/encoding.h"

#include <cstdio>

namespace tithi {

void AppendUtf8(std::string& out, char32_t ch) {
  const auto byte = [&out](std::uint32_t value) { out += static_cast<char>(value & 0xFF); };
  const std::uint32_t c = ch;
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | (c >> 6));
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | (c >> 12));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | (c >> 18));
    byte(0x80 | ((c >> 12) & 0x3F));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

std::string CodePageToUtf8(std::string_view bytes, CodePage page) {
  const auto& table = UnicodeTable(page);
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char b : bytes) AppendUtf8(out, table[static_cast<unsigned char>(b)]);
  return out;
}

std::string ReportToUtf8(std::string_view report, CodePage page) {
  const auto& table = UnicodeTable(page);
  std::string out;
  out.reserve(report.size() * 2);
  for (std::size_t i = 0; i < report.size(); ++i) {
    const char b = report[i];
    if (b == '\r' && i + 1 < report.size() && report[i + 1] == '\n') continue;  // CR of CR LF
    if (b == '\r' || b == '\n') {
      out += b;
    } else {
      AppendUtf8(out, table[static_cast<unsigned char>(b)]);
    }
  }
  return out;
}

std::string_view TrimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

CivilSeconds CivilFromUnixSeconds(std::int64_t seconds) {
  // Whole days and the second of the day, rounding toward minus infinity.
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    days -= 1;
  }
  // Days since 1970-01-01 to a proleptic Gregorian date, by 400-year eras counted from
  // 0000-03-01 (the year taken to begin in March, so that the leap day comes last).
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;  // 0..146096
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // 0..399
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;  // 0..11, March first
  CivilSeconds civil{};
  civil.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  civil.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  civil.year = static_cast<int>(yearOfEra + era * 400 + (civil.month <= 2 ? 1 : 0));
  civil.hour = static_cast<int>(rest / 3600);
  civil.minute = static_cast<int>(rest / 60 % 60);
  civil.second = static_cast<int>(rest % 60);
  return civil;
}

namespace {

// "YYYY-MM-DDThh:mm:ss" of `seconds`.
std::string IsoDateTime(std::int64_t seconds) {
  const CivilSeconds c = CivilFromUnixSeconds(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  return text;
}

}  // namespace

std::string IsoUtc(std::int64_t unixSeconds) {
  return IsoDateTime(unixSeconds) + "Z";
}

std::string IsoLocal(std::int64_t unixSeconds, std::int32_t offsetSeconds) {
  const std::int32_t magnitude = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
  char offset[16];
  if (magnitude % 60 == 0) {
    std::snprintf(offset, sizeof offset, "%c%02d:%02d", offsetSeconds < 0 ? '-' : '+',
                  magnitude / 3600, magnitude / 60 % 60);
  } else {
    std::snprintf(offset, sizeof offset, "%c%02d:%02d:%02d", offsetSeconds < 0 ? '-' : '+',
                  magnitude / 3600, magnitude / 60 % 60, magnitude % 60);
  }
  return IsoDateTime(unixSeconds + offsetSeconds) + offset;
}

std::string IcsUtc(std::int64_t unixSeconds) {
  const CivilSeconds c = CivilFromUnixSeconds(unixSeconds);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  return text;
}

std::string IcsText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\n";
    } else {
      out += c;
    }
  }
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

}  // namespace tithi
