// The day calendar's renderers on a small hand-made calendar: two days of one month, the
// second with a lost tithi, a fast and a parana window on the day after. Each format is read
// back (the text's box by its columns, CSV by its fields, JSON by a parser, iCalendar by its
// lines) and held against the days.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>

#include "data/tables.h"
#include "report/day_exports.h"
#include "support/support.h"

namespace tithi {
namespace {

// Checks the day renderers by building a calendar with values that are easy to recognise,
// rendering it, and searching or parsing the output for those values. Fixture joins the pieces:
// Names() supplies numbered names, At() and Div() turn fractions of a day after the first sunrise
// into instants and divisions, and the context holds place, zone and rules. Tests that render
// build their own Fixture and may change its days or context before rendering again. Other tests
// skip the calendar and pass single fasts or observances to the line-wording functions. Expected
// clock times follow from this sunrise, so moving it shifts nearly all of them.
constexpr double kDay1SunriseUt = 2460669.5 + 1.0 / 24;  // 2024-12-25 01:00 UT (06:30 IST)
// Offset in seconds: 5.5 hours times 3600. Outputs show it as +05:30.
constexpr std::int32_t kIst = 19800;

// Puts the index into each name, so an expected string such as Tithi11 or Naks17 shows which slot
// the renderer read. Slots are filled from 1, matching the indices the divisions use, and slot 0
// is left as constructed. The month names run to 13 because the last one serves as the intercalary
// name.
NameTables Names() {
  NameTables names;
  for (int i = 1; i <= 30; ++i) names.TithiNames[i] = FitSlot("Tithi" + std::to_string(i), TithiNameWidth);
  // A naksatra slot holds two fields: the name in the first 16 bytes and the character after it.
  // The inner FitSlot sets that boundary, which lets the CSV test read Naks17 and Ch17 back as
  // separate columns.
  for (int i = 1; i <= 27; ++i)
    names.NaksatraNames[i] = FitSlot(FitSlot("Naks" + std::to_string(i), 16) + "Ch" + std::to_string(i), NaksatraNameWidth);
  for (int i = 1; i <= 13; ++i) names.MonthNames[i] = FitSlot("Month" + std::to_string(i), MonthNameWidth);
  for (int i = 1; i <= 12; ++i) names.RasiNames[i] = FitSlot("R" + std::to_string(i), RasiNameWidth);
  return names;
}

// Attaches the fixed offset to a Julian day in Universal Time, so local dates and clock times do
// not depend on the zone of the machine running the test.
LocalInstant At(double utJd) {
  return {utJd, kIst};
}

// Builds one division from its end points. Only a tithi gets a paksa letter: indices 1 to 15 are K
// and 16 to 30 are G, so tithi 11 prints as K. Other kinds keep the default paksa.
Division Div(EventKind kind, int index, double startUt, double endUt) {
  Division d;
  d.kind = kind;
  d.index = static_cast<std::int16_t>(index);
  if (kind == EventKind::Tithi) d.paksa = index <= 15 ? 'K' : 'G';
  d.start = At(startUt);
  d.end = At(endUt);
  return d;
}

// Holds everything a renderer takes. The names member is initialised before the constructor body
// runs, so the body can copy month names from it. The context keeps a pointer to that same member,
// so a copied Fixture would still point at the names of the one it was copied from; the tests
// build it in place.
struct Fixture {
  LunarCalendar lunar;
  DayCalendar days;
  NameTables names = Names();
  DayExportContext context;

  Fixture() {
    Month month;
    month.gaurabdaYear = 538;
    month.monthIndex = 10;
    PutName(month.monthName, names.MonthNames[10]);
    PutName(month.intercalaryName, names.MonthNames[13]);
    Period period;
    // The period runs from 3 days before the first sunrise to 20 days after it, so both days fall
    // inside and the JSON lists them under the first period of the first month.
    period.startEt = kDay1SunriseUt - 3;
    period.endEt = kDay1SunriseUt + 20;
    month.periods.push_back(period);
    lunar.months.push_back(month);
    lunar.monthCount = 1;
    lunar.startYear = 2024;
    lunar.startMonth = 12;
    lunar.startDay = 25;
    for (int i = 0; i < 2; ++i) {
      DayRecord d;
      const double rise = kDay1SunriseUt + i;
      d.date = LocalDateOf(At(rise));
      d.sunrise = At(rise);
      d.sunset = At(rise + 0.45);
      // 96 minutes before sunrise, which is 04:54 for a 06:30 sunrise.
      d.arunodaya = At(rise - 96.0 / 1440);
      d.nextSunrise = At(rise + 1);
      // Steps of two leave index 12 out: the days hold tithis 11 and 13. The first ends 0.2 day (4
      // h 48 min) after sunrise, at 11:18; the second ends 0.8 day after its own sunrise.
      d.tithi = Div(EventKind::Tithi, 11 + i * 2, rise - 0.3, rise + 0.2 + i * 0.6);
      // An end 1.1 days after sunrise is 26 h 24 min later, 08:54 on the next date, which
      // exercises the "+1" mark.
      d.naksatra = Div(EventKind::Naksatra, 17, rise - 0.5, rise + 1.1);
      d.yoga = Div(EventKind::Yoga, 3, rise - 0.5, rise + 0.7);
      d.karana = Div(EventKind::Karana, 21, rise - 0.1, rise + 0.1);
      days.days.push_back(d);
    }
    // The second day: tithi 12 lies between the two sunrises of day 1.
    // Day 1's moonrise at 21:30, its moonset the next night at 02:54; day 2 has no moonset
    // (the Moon sets after the next sunrise).
    days.days[0].moonrise = At(kDay1SunriseUt + 0.625);
    days.days[0].moonset = At(kDay1SunriseUt + 0.85);
    // 0.65 day is 15 h 36 min after the second sunrise, so 22:06 on 26 December.
    days.days[1].moonrise = At(kDay1SunriseUt + 1.65);
    // Runs from 11:18 to 05:18 the next morning, ending before the 06:30 sunrise. No sunrise falls
    // within it, which is what makes it lost, and it is stored on the day it begins.
    days.days[0].lost.push_back(Div(EventKind::Tithi, 12, kDay1SunriseUt + 0.2, kDay1SunriseUt + 0.95));
    DayFast fast;
    fast.monthSlot = 10;  // Narayana: Saphala in the dark paksa
    fast.brightPaksa = false;
    fast.kind = FastKind::Ekadasi;
    // The margin and the flag are both set by hand; nothing here derives one from the other. Keep
    // them consistent, as the text output explains its asterisk as a decision within 5 minutes.
    fast.marginMinutes = 3.5;
    fast.nearBoundary = true;
    days.days[0].fast = fast;
    DayParana parana;
    parana.start = At(kDay1SunriseUt + 1);
    // 0.15 day is a third of the 0.45-day span from sunrise to sunset, matching the end reason
    // below. It gives 3 h 36 min after 06:30, so 10:06.
    parana.end = At(kDay1SunriseUt + 1 + 0.15);
    parana.startReason = BoundReason::Sunrise;
    parana.endReason = BoundReason::ThirdOfDaytime;
    parana.marginMinutes = 40;
    // The window belongs to the day after the fast, so the first day's parana stays empty and the
    // exports must show it as blank or null.
    days.days[1].parana = parana;
    context.names = &names;
    context.placeName = "Test Place";
    context.latitudeDegrees = 28.6139;
    context.longitudeDegrees = 77.209;
    context.zoneName = "Asia/Kolkata";
    context.ephemeris = "precise";
    context.sunrise = "upper-limb";
    context.version = "9.9";
    context.rules = {{"vedha", "arunodaya"}, {"parana-end", "third"}};
  }
};

// Splits at each separator and drops it. Blank lines in the middle are kept, but a separator at
// the very end adds no empty last line: "a\r\nb\r\n" gives two lines. This is why a CSV of a
// header and two days counts as 3. Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t next = text.find(end, pos);
    // When no separator is left, the count becomes very large and substr cuts it to the rest of
    // the text, so an unterminated last line is still collected.
    lines.push_back(text.substr(pos, next - pos));
    if (next == std::string::npos) break;
    pos = next + end.size();
  }
  return lines;
}

TEST(DayText, BoxedRowsInCodePageWithEndsOnLaterDatesMarked) {
  Fixture f;
  const std::string text = RenderDayText(f.lunar, f.days, f.context);
  const std::vector<std::string> lines = Lines(text, "\r\n");
  EXPECT_NE(text.find("Days at Test Place"), std::string::npos);
  EXPECT_NE(text.find("28.6139N 77.2090E; time zone Asia/Kolkata; precise ephemeris; sunrise upper-limb"),
            std::string::npos);
  std::size_t rows = 0;
  for (const std::string& line : lines) {
    // Byte B3 is the vertical box line in code pages 437 and 866. Testing for it picks out the
    // table rows and passes over the headings, horizontal rules and notes.
    if (line.empty() || line.front() != '\xB3') continue;
    ++rows;
    // Counts bytes, which equal columns here because the code page uses one byte per character.
    // UTF-8 output would break this equality.
    EXPECT_EQ(line.size(), 74u) << line;
    EXPECT_EQ(line.back(), '\xB3');
  }
  // Header, two days, one lost tithi, the fast, the parana.
  EXPECT_EQ(rows, 6u);
  // Day 1 at 06:30 IST: tithi 11 ends 0.2 day later (11:18), the naksatra the next day.
  EXPECT_NE(text.find("25.12.2024 We"), std::string::npos);
  EXPECT_NE(text.find("Tithi11     K 11:18"), std::string::npos);
  EXPECT_NE(text.find("Naks17           08:54+1"), std::string::npos);
  EXPECT_NE(text.find("Tithi12     K 05:18+1"), std::string::npos);
  EXPECT_NE(text.find("Saphala Ekadasi: fast *"), std::string::npos);
  EXPECT_NE(text.find("Break fast 06:30-10:06 (one third of daytime)"), std::string::npos);
  EXPECT_NE(text.find("* decided within 5 minutes"), std::string::npos);
}

// Reads cells by column name through the header, so most checks do not depend on column order. The
// few fixed positions are pinned on purpose.
TEST(DayCsv, OneRowPerDayWithTheFastAndParanaColumns) {
  Fixture f;
  const std::vector<std::string> lines = Lines(RenderDayCsv(f.lunar, f.days, f.context), "\r\n");
  ASSERT_EQ(lines.size(), 3u);  // header and two days
  const std::vector<std::string> header = testing::CsvFields(lines[0]);
  // The columns added later follow the first 32, so that readers of those keep their places.
  ASSERT_GE(header.size(), 34u);
  EXPECT_EQ(header[31], "near_boundary");
  EXPECT_EQ(header[32], "moonrise");
  EXPECT_EQ(header[33], "moonset");
  const std::vector<std::string> added(header.begin() + 34, header.end());
  EXPECT_EQ(added.front(), "near_rule");
  EXPECT_EQ(added.back(), "sunrise_definition");
  // An unknown name gives an index equal to the header's length. As the rows are asserted to be
  // equally long, at() then throws and the test fails instead of reading another column.
  const auto column = [&](const std::vector<std::string>& row, const std::string& name) {
    const auto at = std::find(header.begin(), header.end(), name) - header.begin();
    return row.at(static_cast<std::size_t>(at));
  };
  const std::vector<std::string> day1 = testing::CsvFields(lines[1]), day2 = testing::CsvFields(lines[2]);
  ASSERT_EQ(day1.size(), header.size());
  ASSERT_EQ(day2.size(), header.size());
  EXPECT_EQ(column(day1, "date"), "2024-12-25");
  EXPECT_EQ(column(day1, "sunrise"), "2024-12-25T06:30:00+05:30");
  EXPECT_EQ(column(day1, "tithi"), "11");
  EXPECT_EQ(column(day1, "tithi_name"), "Tithi11");
  EXPECT_EQ(column(day1, "naksatra_name"), "Naks17");
  EXPECT_EQ(column(day1, "naksatra_character"), "Ch17");
  // Names() sets no yoga or karana names, so these two expected names do not come from the
  // fixture.
  EXPECT_EQ(column(day1, "yoga_name"), "Ayusman");
  EXPECT_EQ(column(day1, "karana_name"), "Vanija");
  EXPECT_EQ(column(day1, "lost"), "tithi:12");
  EXPECT_EQ(column(day1, "fast"), "Saphala");
  EXPECT_EQ(column(day1, "fast_kind"), "ekadasi");
  EXPECT_EQ(column(day1, "margin_minutes"), "3.5");
  EXPECT_EQ(column(day1, "near_boundary"), "1");
  // The first day carries the fast but no window, so the cell is empty while the column stays in
  // place.
  EXPECT_EQ(column(day1, "parana_start"), "");
  EXPECT_EQ(column(day2, "parana_start"), "2024-12-26T06:30:00+05:30");
  EXPECT_EQ(column(day2, "parana_end_reason"), "third-of-daytime");
  EXPECT_EQ(column(day2, "fast"), "");
  EXPECT_EQ(column(day2, "month_number"), "10");
  EXPECT_EQ(column(day1, "moonrise"), "2024-12-25T21:30:00+05:30");
  EXPECT_EQ(column(day1, "moonset"), "2024-12-26T02:54:00+05:30");
  EXPECT_EQ(column(day2, "moonrise"), "2024-12-26T22:06:00+05:30");
  EXPECT_EQ(column(day2, "moonset"), "");
}

TEST(DayJson, TypedDaysUnderTheirMonthWithInputs) {
  Fixture f;
  // The parser throws on malformed JSON, so the test fails here before any value is compared.
  const nlohmann::json doc = nlohmann::json::parse(RenderDayJson(f.lunar, f.days, f.context));
  EXPECT_EQ(doc["inputs"]["place"]["name"], "Test Place");
  EXPECT_DOUBLE_EQ(doc["inputs"]["place"]["latitude"].get<double>(), 28.6139);
  EXPECT_EQ(doc["inputs"]["zone"]["name"], "Asia/Kolkata");
  EXPECT_EQ(doc["inputs"]["sunrise"], "upper-limb");
  EXPECT_EQ(doc["inputs"]["rules"]["vedha"], "arunodaya");
  const auto& days = doc["months"][0]["periods"][0]["days"];
  // Stops the test if a day is absent, before the second element is indexed below.
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0]["tithi"]["index"], 11);
  EXPECT_EQ(days[0]["tithi"]["paksa"], "K");
  EXPECT_EQ(days[0]["naksatra"]["character"], "Ch17");
  EXPECT_EQ(days[0]["lost"][0]["kind"], "tithi");
  EXPECT_EQ(days[0]["fast"]["kind"], "ekadasi");
  // get<bool> throws unless the value is a JSON boolean, so a 1, as the CSV writes it, would not
  // pass.
  EXPECT_TRUE(days[0]["fast"]["near_boundary"].get<bool>());
  EXPECT_TRUE(days[0]["parana"].is_null());
  EXPECT_EQ(days[1]["parana"]["end_reason"], "third-of-daytime");
  EXPECT_EQ(days[0]["moonrise"], "2024-12-25T21:30:00+05:30");
  EXPECT_EQ(days[1]["moonrise"], "2024-12-26T22:06:00+05:30");
  EXPECT_TRUE(days[1]["moonset"].is_null());
}

TEST(DayIcs, AllDayFastAndTimedParanaWithStableIdentifiers) {
  Fixture f;
  const std::string ics = RenderDayIcs(f.lunar, f.days, f.context);
  // The end date of an all-day event is exclusive in iCalendar, so a fast on the 25th alone ends
  // on the 26th.
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20241225\r\nDTEND;VALUE=DATE:20241226\r\n"), std::string::npos);
  EXPECT_NE(ics.find("SUMMARY:Saphala Ekadasi\r\n"), std::string::npos);
  // The identifier is made of the kind, the date and the signed coordinates to four decimals. None
  // of these depends on when the file is written, so a calendar program can match a later export
  // to the same event.
  EXPECT_NE(ics.find("UID:fast-ekadasi-20241225+28.6139+77.2090@tithi\r\n"), std::string::npos);
  // The parana is written in UTC: 06:30 and 10:06 at +05:30 become 01:00 and 04:36.
  EXPECT_NE(ics.find("DTSTART:20241226T010000Z\r\nDTEND:20241226T043600Z\r\n"), std::string::npos);
  EXPECT_EQ(ics.find("METHOD:"), std::string::npos);
  // The same calendar rendered at another time keeps its identifiers.
  f.context.stampUnixSeconds = 1234567890;
  const std::string again = RenderDayIcs(f.lunar, f.days, f.context);
  // Collects each identifier up to its line end, in order of appearance, so the comparison below
  // also covers the order of events. Searching again from at + 1 moves past the match just taken.
  const auto uids = [](const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = text.find("UID:"); at != std::string::npos; at = text.find("UID:", at + 1))
      out.push_back(text.substr(at, text.find("\r\n", at) - at));
    return out;
  };
  EXPECT_EQ(uids(ics), uids(again));
  // One event for the fast and one for its parana.
  EXPECT_EQ(uids(ics).size(), 2u);
}

TEST(DayHtml, OneSectionPerGregorianMonthWithTheFastSetApart) {
  Fixture f;
  const std::string html = RenderDayHtml(f.lunar, f.days, f.context, WeekStart::Sunday);
  // Searching backwards from position 0 can match only at the start, so this checks that the page
  // begins with the doctype.
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(html.find("<h2 lang=\"en\">December 2024</h2>"), std::string::npos);
  EXPECT_NE(html.find("class=\"x near\"><span class=\"xn\">Saphala Ekadasi</span>: fast"), std::string::npos);
  // The three escaped bytes are an en dash in UTF-8. The literal is split because the digits of
  // 10:06 would otherwise be read as part of the last hex escape.
  EXPECT_NE(html.find("Break fast 06:30\xE2\x80\x93" "10:06</span>"), std::string::npos);
  EXPECT_NE(html.find("<span class=\"p\">Lost tithi: Tithi12</span>"), std::string::npos);
  EXPECT_NE(html.find("<th scope=\"col\" abbr=\"Sunday\">"), std::string::npos);
  // Monday first: the header row begins with Monday.
  const std::string monday = RenderDayHtml(f.lunar, f.days, f.context, WeekStart::Monday);
  EXPECT_LT(monday.find("abbr=\"Monday\""), monday.find("abbr=\"Sunday\""));
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("http"), std::string::npos);
  // The paksa letter is spelt out; a month of five weeks (December 2024, Sunday first) gets
  // the five-row print height.
  EXPECT_NE(html.find("<abbr lang=\"en\" title=\"Krsna paksa\">K</abbr>"), std::string::npos);
  // 1 December 2024 is a Sunday, so its 31 days fill five Sunday-first weeks. Another fixture
  // month or week start could need a different class.
  EXPECT_NE(html.find("<table class=\"w5\">"), std::string::npos);
  EXPECT_NE(html.find("K: Krsna paksa (dark), G: Gaura paksa (bright)"), std::string::npos);
  // The Russian edition: its language, Cyrillic weekdays (Pn in code page 866 becomes UTF-8),
  // and its English labels marked as English.
  f.context.codePage = CodePage::Cp866;
  // The weekday bytes are decoded by the context's code page, so the table and the code page must
  // be changed together.
  f.context.weekdays = &WeekdayNamesRussian;
  const std::string russian = RenderDayHtml(f.lunar, f.days, f.context, WeekStart::Monday);
  EXPECT_NE(russian.find("<html lang=\"ru\">"), std::string::npos);
  EXPECT_NE(russian.find("<th scope=\"col\" abbr=\"Monday\"><span lang=\"ru\">\xD0\x9F\xD0\xBD</span>"),
            std::string::npos);
  EXPECT_NE(russian.find("<span class=\"r\" lang=\"en\">Sunrise 06:30</span>"), std::string::npos);
}

// A fast as the model holds it.
DayFast FastOf(FastKind kind, int monthSlot, bool bright,
               std::optional<UndeterminedReason> reason = std::nullopt) {
  // Sets only what the wording depends on. The margin and the boundary flag keep their defaults,
  // and the reason stays empty unless the caller gives one.
  DayFast fast;
  fast.kind = kind;
  fast.monthSlot = monthSlot;
  fast.brightPaksa = bright;
  fast.undetermined = reason;
  return fast;
}

// The month slot and the paksa together choose the Ekadasi's name, and the kind chooses the
// sentence around it. The last two cases show that an undetermined fast adds its reason in
// parentheses only when it has one.
TEST(DayWords, EachKindOfFastIsWordedFromItsValues) {
  const struct {
    DayFast fast;
    const char* line;
  } cases[] = {
      {FastOf(FastKind::Ekadasi, 10, false), "Saphala Ekadasi: fast"},
      {FastOf(FastKind::Viddha, 1, true), "Kamada Ekadasi viddha by Dasami: fast on Dvadasi"},
      {FastOf(FastKind::Vyanjuli, 13, false), "Vyanjuli Mahadvadasi: fast (Parama Ekadasi)"},
      {FastOf(FastKind::Papanasini, 12, true), "Papanasini Mahadvadasi: fast (Amalaki Ekadasi)"},
      {FastOf(FastKind::Undetermined, 3, true, UndeterminedReason::MissingSunset),
       "Pandava Nirjala Ekadasi: undetermined (the Sun does not set on a day whose daytime the "
       "decision needs)"},
      {FastOf(FastKind::Undetermined, 4, false), "Yogini Ekadasi: undetermined"},
  };
  for (const auto& c : cases) EXPECT_EQ(FastLine(EnglishDayWords, c.fast), c.line);
}

// The words of another edition, every piece of them unlike the English ones.
DayWords OtherWords() {
  // Starts from a copy of the English words, so a field not assigned below keeps its English text.
  // A field added to DayWords needs a line here to be covered by the test.
  DayWords words = EnglishDayWords;
  // The words carry their own spaces and punctuation, as the pieces are joined directly: "Saphala"
  // and this give "Saphala EK".
  words.ekadasi = " EK";
  words.fast = " = FAST";
  words.undetermined = " = OPEN";
  words.reasonOpen = " [";
  words.reasonClose = "]";
  words.undeterminedReasons = {{{UndeterminedReason::MissingSunrise, "NO-RISE"},
                                {UndeterminedReason::MissingSunset, "NO-SET"},
                                {UndeterminedReason::MissingNaksatra, "NO-STAR"}}};
  words.bounds = {{{BoundReason::Sunrise, "RISE"},
                   {BoundReason::EndOfEkadasi, "EK-END"},
                   {BoundReason::EndOfHarivasara, "HV-END"},
                   {BoundReason::ThirdOfDaytime, "THIRD"},
                   {BoundReason::FifthOfDaytime, "FIFTH"},
                   {BoundReason::EndOfDvadasi, "DV-END"}}};
  words.breakFast = "PARANA";
  words.fromBound = " FROM ";
  words.from = "FROM ";
  words.to = " TO ";
  words.kindLabel = "; KIND ";
  words.marginLabel = "; MARGIN ";
  words.minutes = "M";
  words.breakFastLabel = "; PARANA ";
  words.breakFastFor = "PARANA: ";
  words.calendarName = "FASTS AT ";
  words.alarmText = "TOMORROW: ";
  words.todayWord = "NOW";
  return words;
}

// Renders the same days first with the English words and then with the replaced ones. Displayed
// sentences must change, while names, kinds, reasons and times must not.
TEST(DayWords, AnEditionsWordsReachEveryOutputAndTheValuesStay) {
  Fixture f;
  // Gives the window a start other than sunrise, so that the phrase naming the start bound
  // appears. Only the reason changes; the times remain 06:30 to 10:06.
  f.days.days[1].parana->startReason = BoundReason::EndOfEkadasi;
  // Slot 10 in the bright paksa is Putrada, a different name from the day's Saphala fast, so the
  // searches can tell the note from the fast.
  f.days.days[0].notes.push_back(FastOf(FastKind::Undetermined, 10, true, UndeterminedReason::MissingSunrise));
  const std::string english = RenderDayText(f.lunar, f.days, f.context);
  // Notes wrap at blanks within the 46 bytes of the last two cells.
  EXPECT_NE(english.find("Break fast 06:30-10:06 (one third of daytime),"), std::string::npos);
  EXPECT_NE(english.find("from end of Ekadasi"), std::string::npos);
  EXPECT_NE(english.find("Putrada Ekadasi: undetermined (the Sun does"), std::string::npos);

  // The context holds only a pointer, so this object must live until the last render below.
  const DayWords other = OtherWords();
  f.context.words = &other;
  const std::string text = RenderDayText(f.lunar, f.days, f.context);
  EXPECT_NE(text.find("Saphala EK = FAST *"), std::string::npos);
  EXPECT_NE(text.find("PARANA 06:30-10:06 (THIRD) FROM EK-END"), std::string::npos);
  EXPECT_NE(text.find("Putrada EK = OPEN [NO-RISE]"), std::string::npos);
  const std::string html = RenderDayHtml(f.lunar, f.days, f.context, WeekStart::Sunday);
  EXPECT_NE(html.find(">Saphala EK</span> = FAST<"), std::string::npos);
  EXPECT_NE(html.find(">PARANA 06:30"), std::string::npos);
  EXPECT_NE(html.find(">Putrada EK = OPEN [NO-RISE]<"), std::string::npos);
  const std::string ics = RenderDayIcs(f.lunar, f.days, f.context);
  EXPECT_NE(ics.find("SUMMARY:Saphala EK\r\n"), std::string::npos);
  EXPECT_NE(ics.find("SUMMARY:PARANA: Saphala EK\r\n"), std::string::npos);
  EXPECT_NE(ics.find("X-WR-CALNAME:FASTS AT "), std::string::npos);
  EXPECT_NE(ics.find("DESCRIPTION:FROM EK-END TO THIRD"), std::string::npos);
  // Content lines unfolded (RFC 5545, 3.1).
  std::string unfolded = ics;
  // Each fold is a line end and one space, three bytes in all. After the erase the following text
  // sits at the same position, so the search resumes there without advancing.
  for (std::size_t at = unfolded.find("\r\n "); at != std::string::npos; at = unfolded.find("\r\n ", at))
    unfolded.erase(at, 3);
  // Semicolons in an iCalendar text value are escaped with a backslash, so the "; KIND " label
  // appears with one in front. The kind itself stays the lower-case value ekadasi.
  EXPECT_NE(unfolded.find("DESCRIPTION:Saphala EK = FAST\\; KIND ekadasi\\; MARGIN 3.5M (near a boundary)"
                          "\\; PARANA 2024-12-26T06:30:00+05:30 TO 2024-12-26T10:06:00+05:30 (THIRD)"),
            std::string::npos);
  // The search is case-sensitive: it rejects the English word Ekadasi but lets through the value
  // ekadasi, which identifiers and descriptions still contain.
  for (const std::string* output : {&text, &html, &ics}) {
    EXPECT_EQ(output->find("Break fast"), std::string::npos);
    EXPECT_EQ(output->find("Ekadasi"), std::string::npos);
  }
  // The values of the exports do not change with the words.
  const nlohmann::json doc = nlohmann::json::parse(RenderDayJson(f.lunar, f.days, f.context));
  const auto& days = doc["months"][0]["periods"][0]["days"];
  EXPECT_EQ(days[0]["fast"]["name"], "Saphala");
  EXPECT_EQ(days[0]["fast"]["kind"], "ekadasi");
  // Unlike name and kind, the text field is the displayed sentence, so it follows the edition's
  // words.
  EXPECT_EQ(days[0]["fast"]["text"], "Saphala EK = FAST");
  EXPECT_EQ(days[0]["notes"][0], "Putrada EK = OPEN [NO-RISE]");
  EXPECT_EQ(days[1]["parana"]["start_reason"], "end-of-ekadasi");
}

}  // namespace
}  // namespace tithi

namespace tithi {
namespace {

// An observance of `fast` kept as `keeping`, ending at `untilUt` (0: no end) on day 1.
DayObservance ObservanceOf(const char* id, ObservanceFast fast, FastKeeping keeping, double untilUt) {
  // Fills an observance lasting one day, with a name derived from its id so that each expected
  // line shows its source. Zero can stand for "no end" because real Julian days here are in the
  // millions; fastUntil is then left unset.
  DayObservance o;
  o.id = id;
  o.name = "Obs " + std::string(id);
  o.nameRu = "Праздник";
  o.source = "HBV 1.1";
  o.fast = fast;
  o.keeping = keeping;
  if (untilUt != 0) o.fastUntil = At(untilUt);
  o.spanFirst = o.spanLast = LocalDateOf(At(kDay1SunriseUt));
  o.marginMinutes = 12.5;
  return o;
}

// Each fast and keeping worded from its values, the end on the next date marked "+1".
TEST(DayObservances, EachFastIsWordedWithItsEnd) {
  const LocalDate day = LocalDateOf(At(kDay1SunriseUt));  // 25.12.2024, sunrise 06:30 IST
  DayObservance full = ObservanceOf("f", ObservanceFast::Full, FastKeeping::Own, 0);
  // Both ends of this window fall on the date after the observance, so both times are expected
  // with "+1".
  full.breakStart = At(kDay1SunriseUt + 1);
  full.breakEnd = At(kDay1SunriseUt + 1.15);
  DayObservance merged = ObservanceOf("e", ObservanceFast::Noon, FastKeeping::MergedWithEkadasi, 0);
  merged.ekadasi = "Parsva";
  DayObservance kept = ObservanceOf("k", ObservanceFast::Noon, FastKeeping::KeptByEkadasiFast, 0);
  kept.ekadasi = "Bhaimi";
  DayObservance span = ObservanceOf("s", ObservanceFast::Vow, FastKeeping::Own, 0);
  // A last day later than the first is what adds the "until" date to the line.
  span.spanLast = LocalDate{2024, 12, 29, 0};
  const struct {
    DayObservance o;
    const char* line;
  } cases[] = {
      {ObservanceOf("n", ObservanceFast::None, FastKeeping::Own, 0), "Obs n"},
      {ObservanceOf("m", ObservanceFast::Moonrise, FastKeeping::Own, kDay1SunriseUt + 0.5),
       "Obs m: fast till moonrise (18:30)"},
      {ObservanceOf("m0", ObservanceFast::Moonrise, FastKeeping::Own, 0),
       "Obs m0: fast till moonrise (none that day)"},
      {ObservanceOf("j", ObservanceFast::Midnight, FastKeeping::Own, kDay1SunriseUt + 0.75),
       "Obs j: fast till midnight (00:30+1)"},
      {full, "Obs f: fast; break fast 06:30+1-10:06+1"},
      {merged, "Obs e: fast kept with the Parsva Ekadasi fast"},
      {kept, "Obs k: fast kept the day before (Bhaimi Ekadasi); feast"},
      {span, "Obs s: vow (until 29.12.2024)"},
  };
  // Passing the day lets the line mark times on a later date. An end 0.5 day after sunrise is
  // 18:30 the same day, while 0.75 day is 00:30 on the next and gets "+1".
  for (const auto& c : cases)
    EXPECT_EQ(ObservanceLine(EnglishDayWords, c.o, c.o.name, day, ""), c.line);
  DayObservance janma = ObservanceOf("janmastami", ObservanceFast::Midnight, FastKeeping::Own,
                                     kDay1SunriseUt + 0.75);
  janma.withNaksatra = true;
  janma.naksatraName = "Jayanti";
  EXPECT_EQ(ObservanceLine(EnglishDayWords, janma, "Janmastami", day, "Rohini"),
            "Janmastami (Jayanti: Rohini): fast till midnight (00:30+1)");
  // With the observance's own naksatra name equal to the star name passed in, the name is printed
  // once instead of as a pair.
  janma.naksatraName = "Rohini";
  EXPECT_EQ(ObservanceLine(EnglishDayWords, janma, "Janmastami", day, "Rohini"),
            "Janmastami (Rohini): fast till midnight (00:30+1)");
}

// The observances in every format: the text line under the day, the CSV columns after the
// others (only with a table), the JSON list, one all-day iCalendar event with a UID of the
// id, the sunrise and the place, and the grid's cell; the Russian names where taken.
TEST(DayObservances, EveryFormatCarriesThem) {
  Fixture f;
  // Rendered before any observance is added, as the baseline: each later row must equal the plain
  // row plus the new columns, so the existing columns cannot shift unnoticed.
  const std::string plainCsv = RenderDayCsv(f.lunar, f.days, f.context);
  DayObservance gaura = ObservanceOf("gaura-purnima", ObservanceFast::Moonrise, FastKeeping::Own,
                                     kDay1SunriseUt + 0.5);
  DayObservance other = ObservanceOf("other", ObservanceFast::Noon, FastKeeping::Own, kDay1SunriseUt + 0.25);
  f.days.days[0].observances = {gaura, other};
  // Turns the observance columns on, which also affects days without one: the second row gains
  // three empty cells.
  f.context.observances = true;

  const std::string text = RenderDayText(f.lunar, f.days, f.context);
  EXPECT_NE(text.find("Obs gaura-purnima: fast till moonrise (18:30)"), std::string::npos) << text;

  const std::vector<std::string> csv = Lines(RenderDayCsv(f.lunar, f.days, f.context), "\r\n");
  const std::vector<std::string> plain = Lines(plainCsv, "\r\n");
  ASSERT_GE(csv.size(), 3u);
  EXPECT_EQ(csv[0], plain[0] + ",observances,observance_ids,observance_fast_until");
  // Names and ids are joined by semicolons within one cell. The two fasts end at 18:30 and 12:30,
  // and the single time column holds 18:30.
  EXPECT_EQ(csv[1], plain[1] + ",Obs gaura-purnima; Obs other,gaura-purnima;other,2024-12-25T18:30:00+05:30");
  EXPECT_EQ(csv[2], plain[2] + ",,,");

  const nlohmann::json json = nlohmann::json::parse(RenderDayJson(f.lunar, f.days, f.context));
  const nlohmann::json& list = json["months"][0]["periods"][0]["days"][0]["observances"];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["id"], "gaura-purnima");
  EXPECT_EQ(list[0]["fast"], "moonrise");
  EXPECT_EQ(list[0]["fast_until"], "2024-12-25T18:30:00+05:30");
  EXPECT_EQ(list[0]["margin_minutes"], 12.5);
  EXPECT_EQ(list[0]["source"], "HBV 1.1");
  // A day without observances still has the list, but empty, so a reader can loop over it without
  // a special case.
  EXPECT_TRUE(json["months"][0]["periods"][0]["days"][1]["observances"].empty());

  const std::string ics = RenderDayIcs(f.lunar, f.days, f.context);
  // The sunrise is in UTC and the coordinates are rounded to two decimals, 28.6139 to 28.61 and
  // 77.209 to 77.21, unlike the four decimals in a fast's identifier.
  EXPECT_NE(ics.find("UID:observance-gaura-purnima-20241225T010000Z+28.61+77.21@tithi"), std::string::npos) << ics;
  EXPECT_NE(ics.find("CATEGORIES:OBSERVANCE"), std::string::npos);
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20241225\r\nDTEND;VALUE=DATE:20241226"), std::string::npos) << ics;

  const std::string html = RenderDayHtml(f.lunar, f.days, f.context, WeekStart::Sunday);
  EXPECT_NE(html.find("<strong>Obs gaura-purnima: fast till moonrise (18:30)</strong>"), std::string::npos);

  f.context.russianNames = true;
  // Only the second observance loses its Russian name, so one cell shows both the chosen name and
  // the fallback.
  f.days.days[0].observances[1].nameRu.clear();  // no name_ru: the name stays
  const std::string utf8 = RenderDayCsv(f.lunar, f.days, f.context);
  EXPECT_NE(utf8.find(",Праздник; Obs other,"), std::string::npos) << utf8;
}

}  // namespace
}  // namespace tithi
