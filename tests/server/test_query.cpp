// The query turned into batch options: the names and values a request may give, and the
// refusals of what it may not; the escaping of what the page shows.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/batch_options.h"
#include "server/query.h"

namespace tithi::server {
namespace {

using Query = std::vector<std::pair<std::string, std::string>>;

// Checks the path from a web request to the batch program: name and value pairs become either an
// argument list or the text of a refusal, held in one variant. Accepted queries are compared with
// the exact list, refused ones by a part of their text. Values that look like options are also
// sent through the real batch reader, to see that both sides agree on where a value ends. The
// escaping of text for pages and links is checked separately.
struct Mapped {
  Query query;
  std::vector<std::string> tail;  // the options after "--days --format ics --output -"
};

// The order of the options is the mapper's and not the request's: vedha given first comes out
// last, and caturmasya given after from and to comes out before them. A switch set to on becomes a
// bare option, and off adds nothing.
TEST(QueryToOptions, MapsParametersToTheBatchOptions) {
  const std::vector<Mapped> cases = {
      {{{"place", "Mayapur"}}, {"--place=Mayapur"}},
      {{{"place", "Mayapur"}, {"year", "2025"}},
       {"--year", "2025", "--place=Mayapur"}},
      {{{"month", "2025-03"}, {"place", "Kolkata"}},
       {"--month", "2025-03", "--place=Kolkata"}},
      {{{"place", "Kolkata"}, {"zone-mismatch", "on"}, {"tz", "America/Toronto"}},
       {"--zone-mismatch", "--place=Kolkata", "--tz=America/Toronto"}},
      {{{"place", "Kolkata"}, {"zone-mismatch", "off"}}, {"--place=Kolkata"}},
      {{{"place", "X"}, {"from", "2025-01-01"}, {"to", "2025-02-01"}, {"caturmasya", "off"}},
       {"--place=X", "--caturmasya=off", "--from=2025-01-01", "--to=2025-02-01"}},
      {{{"vedha", "sunrise"}, {"place", "27.58N,77.70E"}, {"tz", "Asia/Kolkata"}},
       {"--place=27.58N,77.70E", "--tz=Asia/Kolkata", "--vedha=sunrise"}},
      {{{"place", "X"}, {"date", "01.02.2024"}, {"months", "3"}, {"parana-end", "fifth"}},
       {"--place=X", "--date=01.02.2024", "--months=3", "--parana-end=fifth"}},
      {{{"place", "Кострома"}}, {"--place=Кострома"}},
  };
  for (const Mapped& c : cases) {
    const auto out = QueryToOptions(c.query, "ics", ServiceLimits{});
    // The message is evaluated only when the assertion fails, so std::get<std::string> is not
    // reached while the variant holds options; the same holds for the dereferenced usageError
    // further down.
    ASSERT_TRUE(std::holds_alternative<QueryOptions>(out)) << std::get<std::string>(out);
    std::vector<std::string> expected = {"--days", "--format", "ics", "--output", "-"};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(std::get<QueryOptions>(out).arguments, expected) << c.query.front().first;
  }
  // The edition is read from a flag beside the arguments, not from the argument list.
  const auto ru = QueryToOptions({{"place", "X"}, {"edition", "ru"}}, "csv", ServiceLimits{});
  EXPECT_TRUE(std::get<QueryOptions>(ru).russian);
}

struct Refused {
  Query query;
  std::string words;  // a part of the refusal
};

TEST(QueryToOptions, RefusesWhatNoBatchOptionTakes) {
  // The length is given because a string built from the bare literal would end at the zero byte,
  // leaving "Ma", which has no control character to refuse.
  const std::string nul("Ma\0yapur", 8);
  // Each entry breaks one rule, several just past its edge: 257 bytes against a limit of 256,
  // month 13, and the first code point above U+10FFFF.
  const std::vector<Refused> cases = {
      {{{"place", "A"}, {"place", "B"}}, "given more than once"},
      {{{"output", "/etc/passwd"}}, "unknown query parameter"},
      {{{"names", "x"}}, "unknown query parameter"},
      {{{"<script>", "x"}}, "unknown query parameter"},
      {{{"place", std::string(257, 'a')}}, "longer than 256 bytes"},
      {{{"place", nul}}, "not UTF-8 text without control characters"},
      {{{"place", "a\r\nX-Injected: 1"}}, "not UTF-8"},
      {{{"place", "\x7F"}}, "not UTF-8"},
      {{{"place", "\xFF\xFE"}}, "not UTF-8"},
      {{{"place", "\xC0\xAF"}}, "not UTF-8"},          // overlong "/"
      {{{"place", "\xED\xA0\x80"}}, "not UTF-8"},      // a surrogate
      {{{"place", "\xF4\x90\x80\x80"}}, "not UTF-8"},  // above U+10FFFF
      {{{"place", "\xE2\x82"}}, "not UTF-8"},          // cut short
      {{{"year", "25"}}, "four digits"},
      {{{"zone-mismatch", "yes"}}, "on or off"},
      {{{"month", "2025-13"}}, "YYYY-MM"},
      {{{"month", "2025/01"}}, "YYYY-MM"},
      {{{"edition", "fr"}}, "en or ru"},
  };
  for (const Refused& c : cases) {
    const auto out = QueryToOptions(c.query, "ics", ServiceLimits{});
    ASSERT_TRUE(std::holds_alternative<std::string>(out)) << c.query.front().first;
    EXPECT_NE(std::get<std::string>(out).find(c.words), std::string::npos) << std::get<std::string>(out);
    // Refusals may be shown on a page, so the text must not repeat a name the client made up; the
    // "<script>" entry is the one that would show it.
    EXPECT_EQ(std::get<std::string>(out).find('<'), std::string::npos) << "an invented name echoed";
  }
  Query many;
  for (int i = 0; i < 30; ++i) many.emplace_back("place", "x");
  EXPECT_TRUE(std::holds_alternative<std::string>(QueryToOptions(many, "ics", ServiceLimits{})));
}

// A value that reads as an option ("--output=...", "--place=", "-5") stays the value of its own
// option when the batch reader takes the list: no file named, nothing redirected.
TEST(QueryToOptions, KeepsOptionLikeValuesAsValues) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"place", "--output=/tmp/x.ics"}, {"place", "--place="}, {"place", "--names=/etc/passwd"},
      {"tz", "--"}, {"tz", "-5"}, {"vedha", "--help"}, {"date", "--version"},
  };
  // Name and value travel as one argument: place with "--output=/tmp/x.ics" becomes
  // "--place=--output=/tmp/x.ics", and the reader must cut at the first equals sign only. As two
  // arguments, the value could be taken for an option.
  for (const auto& [name, value] : cases) {
    const auto out = QueryToOptions({{name, value}}, "ics", ServiceLimits{});
    ASSERT_TRUE(std::holds_alternative<QueryOptions>(out)) << value;
    std::vector<const char*> argv{"tithi"};
    // The loop variable must stay a reference: argv keeps pointers into the strings owned by
    // `out`, and a copy would leave them dangling after each step.
    for (const std::string& argument : std::get<QueryOptions>(out).arguments)
      argv.push_back(argument.c_str());
    const BatchArguments parsed = ReadBatchArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_FALSE(parsed.usageError) << value << ": " << *parsed.usageError;
    EXPECT_FALSE(parsed.help || parsed.version) << value;
    EXPECT_FALSE(parsed.namesFile || parsed.tableFile || parsed.placesFile) << value;
    // Both come from the fixed options at the head of the list, so they show that the value did
    // not displace or override them.
    EXPECT_TRUE(parsed.days && parsed.toStandardOutput) << value;
    if (name == "place") {
      EXPECT_EQ(parsed.place, value);
    } else if (name == "tz") {
      EXPECT_EQ(parsed.givenZoneText, value);
    }
  }
}

// Both kinds of quotes are escaped as well as the angle brackets, so the text cannot close an
// attribute it is placed in. Letters outside ASCII pass through unchanged.
TEST(PageText, EscapesMarkupAndEncodesQueries) {
  const std::vector<std::pair<std::string, std::string>> html = {
      {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
      {"\"><img src=x>", "&quot;&gt;&lt;img src=x&gt;"},
      {"a&b", "a&amp;b"},
      {"Кострома", "Кострома"},
  };
  for (const auto& [text, escaped] : html) EXPECT_EQ(HtmlEscape(text), escaped);
  EXPECT_EQ(UrlEncode("27.58N,77.70E"), "27.58N%2C77.70E");
  // A space becomes %20 and not a plus sign, and the slash is encoded too, so the value cannot
  // split a query or a path.
  EXPECT_EQ(UrlEncode("a b&c=d/\"<"), "a%20b%26c%3Dd%2F%22%3C");
  // Encoding goes byte by byte: the two UTF-8 bytes of one Cyrillic letter give two escapes with
  // capital hex digits.
  EXPECT_EQ(UrlEncode("\xD0\x9A"), "%D0%9A");
}

}  // namespace
}  // namespace tithi::server
