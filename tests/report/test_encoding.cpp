// The exports' text pieces: the code page tables against the C library's converter, the
// report's UTF-8 form, CSV fields, ISO 8601 and iCalendar date-times, escaping and folding.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "report/encoding.h"

namespace tithi {
namespace {

// `bytes` converted from `from` to UTF-8 by iconv(3); "" when the conversion is missing.
std::string Iconv(const char* from, const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  std::string in = bytes;
  std::string out(bytes.size() * 4 + 16, '\0');
  char* inp = in.data();
  char* outp = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const std::size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) return "";
  out.resize(out.size() - outLeft);
  return out;
}

// The C library's converters judge codes 128..255 of both code pages (its codes below 128
// are the ASCII controls, which the table shows as glyphs, as the screen does).
TEST(CodePages, UpperHalvesAgreeWithTheCLibrary) {
  const struct {
    const char* iconvName;
    CodePage page;
  } pages[] = {{"CP437", CodePage::Cp437}, {"CP866", CodePage::Cp866}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.iconvName);
    for (int code = 128; code < 256; ++code) {
      const std::string byte(1, static_cast<char>(code));
      const std::string expected = Iconv(p.iconvName, byte);
      if (expected.empty()) GTEST_SKIP() << "iconv has no " << p.iconvName;
      EXPECT_EQ(CodePageToUtf8(byte, p.page), expected) << "code " << code;
    }
  }
}

TEST(CodePages, ReportBytesBecomeUtf8Text) {
  // A header cell with its NUL, a border, the degree sign, a code page 866 weekday, CR LF.
  const std::string report = std::string("\xB3Time\0\xB3", 7) + "\r\n\xDA\xC4\xBF 23\xF8\r\n";
  EXPECT_EQ(ReportToUtf8(report, CodePage::Cp437), "│Time │\n┌─┐ 23°\n");
  EXPECT_EQ(ReportToUtf8("\x82\xE1 \xC4\r\n", CodePage::Cp866), "Вс ─\n");
  EXPECT_EQ(ReportToUtf8("\x82\xE1", CodePage::Cp437), "éß");
  EXPECT_EQ(ReportToUtf8("a\rb\n", CodePage::Cp437), "a\rb\n");  // lone ends stay
}

TEST(Csv, FieldsAreQuotedOnlyWhenTheyMustBe) {
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {"Pratipat", "Pratipat"},
      {"", ""},
      {"Purva Phalguni  Fier", "Purva Phalguni  Fier"},
      {"Govinda, 510", "\"Govinda, 510\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
  EXPECT_EQ(TrimRight("Visnu      "), "Visnu");
  EXPECT_EQ(TrimRight("   "), "");
}

TEST(DateTimes, IsoAndIcalendarForms) {
  const struct {
    std::int64_t unix;
    std::int32_t offset;
    const char* utc;
    const char* local;
    const char* ics;
  } cases[] = {
      {857870100, 19800, "1997-03-09T01:15:00Z", "1997-03-09T06:45:00+05:30", "19970309T011500Z"},
      {0, 0, "1970-01-01T00:00:00Z", "1970-01-01T00:00:00+00:00", "19700101T000000Z"},
      {-1, 0, "1969-12-31T23:59:59Z", "1969-12-31T23:59:59+00:00", "19691231T235959Z"},
      {1552212000, -25200, "2019-03-10T10:00:00Z", "2019-03-10T03:00:00-07:00", "20190310T100000Z"},
      {951782399, 20700, "2000-02-28T23:59:59Z", "2000-02-29T05:44:59+05:45", "20000228T235959Z"},
      // 1800-01-01 0 h UT, local mean time of Manila, 15:56:08 behind.
      {-5364662400, -57368, "1800-01-01T00:00:00Z", "1799-12-31T08:03:52-15:56:08",
       "18000101T000000Z"},
      {4102444799, 39600, "2099-12-31T23:59:59Z", "2100-01-01T10:59:59+11:00", "20991231T235959Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsoUtc(c.unix), c.utc);
    EXPECT_EQ(IsoLocal(c.unix, c.offset), c.local);
    EXPECT_EQ(IcsUtc(c.unix), c.ics);
  }
}

TEST(Icalendar, TextIsEscaped) {
  EXPECT_EQ(IcsText("Govinda, 510; a\\b"), "Govinda\\, 510\\; a\\\\b");
  EXPECT_EQ(IcsText("one\r\ntwo\nthree"), "one\\ntwo\\nthree");
}

// Unfolds content lines as a reader does: a CR LF followed by a blank is removed.
std::string Unfold(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "\r\n ") == 0) {
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

TEST(Icalendar, LongLinesAreFoldedAtWholeCharacters) {
  const std::vector<std::string> lines = {
      "",
      "SUMMARY:Pratipat",
      std::string(75, 'a'),
      std::string(76, 'a'),
      "DESCRIPTION:" + std::string(200, 'x'),
      // Two-octet characters, so that octet 75 falls inside one of them.
      "SUMMARY:" + std::string(40 * 2, '\0'),
  };
  for (std::string line : lines) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
      if (line[i] == '\0') line.replace(i, 2, "\xD0\x92");  // Cyrillic Ve
    SCOPED_TRACE(line);
    std::string out;
    AppendIcsLine(out, line);
    EXPECT_EQ(Unfold(out), line + "\r\n");
    // Every physical line is at most 75 octets and starts on a character's first byte.
    std::size_t begin = 0;
    while (begin < out.size()) {
      const std::size_t end = out.find("\r\n", begin);
      ASSERT_NE(end, std::string::npos);
      EXPECT_LE(end - begin, 75u);
      if (end > begin) {
        EXPECT_NE(static_cast<unsigned char>(out[begin]) & 0xC0, 0x80u);
      }
      if (begin > 0 && end > begin + 1) {
        EXPECT_EQ(out[begin], ' ');
        EXPECT_NE(static_cast<unsigned char>(out[begin + 1]) & 0xC0, 0x80u);
      }
      begin = end + 2;
    }
  }
}

}  // namespace
}  // namespace tithi
