// The observance decision on synthetic timelines: the Vaishnava day (one sunrise, two, none,
// near a boundary), Janmastami's vrddhi option, the Smarta times of day, the intercalary
// month, the Ekadasi anchor and the fasts that meet an Ekadasi, `after`, spans, the Puri
// rows, sign entries, the naksatra note, each fast's end, Caturmasya's readings and unordered
// input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "days/observance_rules.h"
#include "timeline_builder.h"

namespace tithi {
namespace {

constexpr double Minute = 1.0 / 1440.0;

// The observance timeline of a builder's days (civil dates 20000, 20001, ...), every tithi in
// month slot `monthSlot`.
ObservanceTimeline FromBuilder(const TimelineBuilder& b, int monthSlot) {
  const DayTimeline d = b.Build();
  ObservanceTimeline t;
  for (std::size_t i = 0; i < d.days.size(); ++i) {
    ObservanceDay day;
    day.civilDate = static_cast<std::int32_t>(20000 + i);
    day.sunriseUtJd = d.days[i].sunriseUtJd;
    day.sunsetUtJd = d.days[i].sunsetUtJd;
    if (i + 1 < d.days.size()) day.nextSunriseUtJd = d.days[i + 1].sunriseUtJd;
    t.days.push_back(day);
  }
  for (const Span& s : d.tithis) t.tithis.push_back({s.index, monthSlot, s.startUtJd, s.endUtJd});
  t.naksatras = d.naksatras;
  return t;
}

// `count` tithis of one day each, tithi i from local noon of day i to noon of day i + 1 (so it
// holds the 06:00 sunrise of day i + 1 alone), starting with tithi `first` in the month slot
// `slotOf(i)`; count + 2 days.
template <typename SlotOf>
ObservanceTimeline Uniform(int count, int first, SlotOf slotOf) {
  TimelineBuilder b(count + 2);
  ObservanceTimeline t = FromBuilder(b, 1);
  for (int i = 0; i < count; ++i) {
    const double start = b.Local(i, "12:00");
    t.tithis.push_back({(first - 1 + i) % 30 + 1, slotOf(i), start, start + 1});
  }
  return t;
}

ObservanceRule MonthRow(std::string id, int month, int tithi) {
  ObservanceRule r;
  r.id = std::move(id);
  r.name = r.id;
  r.anchor = AnchorKind::MonthTithi;
  r.month = month;
  r.tithi = tithi;
  return r;
}

ObservanceDecisions Decide(const ObservanceTimeline& t, const std::vector<ObservanceRule>& rows,
                           const ObservanceOptions& options = {}, const PlaceTimelines& places = {}) {
  const ObservanceDecisions d = DecideObservances(t, places, rows, options);
  EXPECT_FALSE(d.fault.has_value());
  return d;
}

// The days of the decisions of row `rule`, in order.
std::vector<std::size_t> DaysOf(const ObservanceDecisions& d, std::size_t rule) {
  std::vector<std::size_t> days;
  for (const ObservanceDecision& o : d.observances)
    if (o.rule == rule) days.push_back(o.day);
  return days;
}

// Gaura Purnima (Govinda 30) with Purnima over [start, end) between Caturdasi and Pratipat.
struct VaishnavaCase {
  const char* name;
  const char* start;
  const char* end;
  std::size_t day;
  DayChoice choice;
  double marginMinutes;
  bool near;
};
const VaishnavaCase VaishnavaCases[] = {
    // Begun after the sunrise of day 1 (pierced there): the day of the next sunrise.
    {"pierced-rejected", "1 10:00", "2 11:00", 2, DayChoice::SunriseInTithi, 300, false},
    {"vrddhi-first", "1 05:00", "2 07:00", 1, DayChoice::Vrddhi, 60, false},
    {"ksaya-holding-day", "1 07:00", "2 05:00", 1, DayChoice::Ksaya, 60, false},
    {"near-boundary", "1 05:58", "2 05:00", 1, DayChoice::SunriseInTithi, 2, true},
};

class Vaishnava : public testing::TestWithParam<VaishnavaCase> {};

TEST_P(Vaishnava, DayChoiceAndMargin) {
  const VaishnavaCase& c = GetParam();
  TimelineBuilder b(6);
  b.Tithi(29, "0 03:00").Tithi(30, c.start).Tithi(1, c.end).Tithi(2, "4 00:00");
  const ObservanceDecisions d = Decide(FromBuilder(b, 12), {MonthRow("gaura-purnima", 12, 30)});
  ASSERT_EQ(d.observances.size(), 1u);
  const ObservanceDecision& o = d.observances[0];
  EXPECT_EQ(o.day, c.day);
  EXPECT_EQ(DayChoiceName(o.choice), DayChoiceName(c.choice));
  EXPECT_NEAR(o.margin.minutes, c.marginMinutes, 1e-3);
  EXPECT_EQ(o.margin.nearBoundary, c.near);
  // Another month's tithi 30 is not this row's.
  EXPECT_TRUE(Decide(FromBuilder(b, 11), {MonthRow("gaura-purnima", 12, 30)}).observances.empty());
}

INSTANTIATE_TEST_SUITE_P(ObservanceRules, Vaishnava, testing::ValuesIn(VaishnavaCases),
                         [](const testing::TestParamInfo<VaishnavaCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

// Astami at the sunrises of days 1 and 2: the first by default, the second with `later`, for
// the Janmastami row only.
TEST(ObservanceRules, JanmastamiVrddhiOption) {
  TimelineBuilder b(5);
  b.Tithi(7, "0 03:00").Tithi(8, "1 05:00").Tithi(9, "2 08:00").Tithi(10, "3 09:00");
  const ObservanceTimeline t = FromBuilder(b, 6);
  const std::vector<ObservanceRule> rows = {MonthRow("janmastami", 6, 8), MonthRow("other", 6, 8)};
  ObservanceOptions later;
  later.janmastamiVrddhi = JanmastamiVrddhi::Later;
  const ObservanceDecisions earlier = Decide(t, rows);
  const ObservanceDecisions late = Decide(t, rows, later);
  EXPECT_EQ(DaysOf(earlier, 0), std::vector<std::size_t>{1});
  EXPECT_EQ(DaysOf(late, 0), std::vector<std::size_t>{2});
  EXPECT_EQ(DaysOf(late, 1), std::vector<std::size_t>{1});
  // The later day holds while Astami lasts past its sunrise: 2 h.
  for (const ObservanceDecision& o : late.observances)
    if (o.rule == 0) {
      EXPECT_NEAR(o.margin.minutes, 120, 1e-3);
    }
}

// The Smarta reading: the tithi at the row's time of day.
struct SmartaCase {
  const char* name;
  DayTime at;
  SmartaPrefer prefer;
  const char* start;
  const char* end;
  std::size_t day;
  DayChoice choice;
};
const SmartaCase SmartaCases[] = {
    // Janmastami 2023's shape: Astami from 15:38 to 16:15 the next day holds the nisitha
    // (23:36-00:24) of day 1 only, while the Vaishnava day is day 2.
    {"nisitha-once", DayTime::Nisitha, SmartaPrefer::Later, "1 15:38", "2 16:15", 1,
     DayChoice::SmartaTime},
    // Midday (10:48-13:12) of both days: by prefer.
    {"madhyahna-first", DayTime::Madhyahna, SmartaPrefer::First, "1 12:00", "2 11:00", 1,
     DayChoice::SmartaPreferred},
    {"madhyahna-later", DayTime::Madhyahna, SmartaPrefer::Later, "1 12:00", "2 11:00", 2,
     DayChoice::SmartaPreferred},
    // No sunset in it: the day holding its middle (day 2 01:00).
    {"sunset-none", DayTime::Sunset, SmartaPrefer::First, "1 19:00", "2 07:00", 1,
     DayChoice::SmartaNoTime},
    // Pradosa of day 1 is 18:00-20:24.
    {"pradosa", DayTime::Pradosa, SmartaPrefer::First, "1 20:00", "2 17:00", 1,
     DayChoice::SmartaTime},
    // Missed by minutes on day 1 and begun after it on day 2: its middle, 2 06:15.
    {"pradosa-missed", DayTime::Pradosa, SmartaPrefer::First, "1 20:30", "2 16:00", 2,
     DayChoice::SmartaNoTime},
    // Moonrise 21:00 on day 1, 22:00 on day 2.
    {"moonrise", DayTime::Moonrise, SmartaPrefer::First, "1 21:30", "2 23:00", 2,
     DayChoice::SmartaTime},
    // Pratah (06:00-08:24) and sayahna (15:36-18:00).
    {"pratah", DayTime::Pratah, SmartaPrefer::First, "1 09:00", "2 07:00", 2,
     DayChoice::SmartaTime},
    {"sayahna", DayTime::Sayahna, SmartaPrefer::First, "1 09:00", "2 07:00", 1,
     DayChoice::SmartaTime},
};

class Smarta : public testing::TestWithParam<SmartaCase> {};

TEST_P(Smarta, TimeOfDayDecides) {
  const SmartaCase& c = GetParam();
  TimelineBuilder b(5);
  b.Tithi(7, "0 03:00").Tithi(8, c.start).Tithi(9, c.end).Tithi(10, "4 00:00");
  ObservanceTimeline t = FromBuilder(b, 6);
  t.days[1].moonriseUtJd = b.At("1 21:00");
  t.days[2].moonriseUtJd = b.At("2 22:00");
  ObservanceRule row = MonthRow("row", 6, 8);
  row.smartaAt = c.at;
  row.smartaPrefer = c.prefer;
  ObservanceOptions smarta;
  smarta.rule = ObservanceRuleSet::Smarta;
  const ObservanceDecisions d = Decide(t, {row}, smarta);
  ASSERT_EQ(d.observances.size(), 1u);
  EXPECT_EQ(d.observances[0].day, c.day);
  EXPECT_EQ(DayChoiceName(d.observances[0].choice), DayChoiceName(c.choice));
}

INSTANTIATE_TEST_SUITE_P(ObservanceRules, Smarta, testing::ValuesIn(SmartaCases),
                         [](const testing::TestParamInfo<SmartaCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

// The Smarta margin: the nearest change of cover among the days looked at. Astami from
// 1 15:38 to 2 16:15 covers the nisitha of day 1 by 8 h 46 min and misses that of day 2
// (2 23:36) by 7 h 21 min.
TEST(ObservanceRules, SmartaMarginIsTheNearestChangeOfCover) {
  TimelineBuilder b(5);
  b.Tithi(7, "0 03:00").Tithi(8, "1 15:38").Tithi(9, "2 16:15").Tithi(10, "4 00:00");
  ObservanceRule row = MonthRow("janmastami", 6, 8);
  row.smartaAt = DayTime::Nisitha;
  ObservanceOptions smarta;
  smarta.rule = ObservanceRuleSet::Smarta;
  const ObservanceDecisions d = Decide(FromBuilder(b, 6), {row}, smarta);
  ASSERT_EQ(d.observances.size(), 1u);
  EXPECT_NEAR(d.observances[0].margin.minutes, 7 * 60 + 21, 1e-3);
  // The Vaishnava day of the same tithi is the next one.
  EXPECT_EQ(DaysOf(Decide(FromBuilder(b, 6), {row}), 0), std::vector<std::size_t>{2});
}

// Sridhara (5) split by an intercalary month: its dark half (positions 0..14), the
// intercalary month (15..44: bright then dark), its bright half (45..59). Tithi at position i
// falls on day i + 1.
ObservanceTimeline SplitSridhara() {
  return Uniform(62, 1, [](int i) { return i >= 15 && i < 45 ? IntercalaryMonthSlot : 5; });
}

TEST(ObservanceRules, IntercalaryMonth) {
  const ObservanceTimeline t = SplitSridhara();
  ObservanceRule adhika = MonthRow("adhika", 5, 25);
  adhika.intercalary = IntercalaryRule::AdhikaIfExists;
  ObservanceRule both = MonthRow("both", 5, 25);
  both.intercalary = IntercalaryRule::Both;
  ObservanceRule every = MonthRow("every", EveryMonthSlot, 10);
  std::vector<ObservanceRule> rows = {
      MonthRow("dark", 5, 10),  MonthRow("purnima", 5, 30), MonthRow("nija", 5, 25), adhika, both,
      MonthRow("purusottama", IntercalaryMonthSlot, 20), every};
  ObservanceRule vow = MonthRow("vow", 5, 10);
  vow.untilTithi = 30;
  rows.push_back(vow);
  const ObservanceDecisions d = Decide(t, rows);
  EXPECT_EQ(DaysOf(d, 0), std::vector<std::size_t>{10});   // before the intercalary month
  // A span runs through the intercalary month to Sridhara's own Purnima (not the
  // intercalary one, day 30).
  for (const ObservanceDecision& o : d.observances) {
    if (o.rule == 7) {
      EXPECT_EQ(o.lastDay, 60u);
    }
  }
  EXPECT_EQ(DaysOf(d, 1), std::vector<std::size_t>{60});   // after it
  EXPECT_EQ(DaysOf(d, 2), std::vector<std::size_t>{55});
  EXPECT_EQ(DaysOf(d, 3), std::vector<std::size_t>{25});   // in the intercalary month
  EXPECT_EQ(DaysOf(d, 4), (std::vector<std::size_t>{25, 55}));
  EXPECT_EQ(DaysOf(d, 5), std::vector<std::size_t>{20});
  EXPECT_EQ(DaysOf(d, 6), (std::vector<std::size_t>{10}));  // not its intercalary 10 (day 40)
  for (const ObservanceDecision& o : d.observances)
    EXPECT_EQ(o.inIntercalaryMonth, o.day == 25 || o.day == 20) << rows[o.rule].id;
  ASSERT_EQ(d.intercalaryDays.size(), 2u);
  EXPECT_EQ(d.intercalaryDays[0].day, 16u);
  EXPECT_TRUE(d.intercalaryDays[0].first);
  EXPECT_EQ(d.intercalaryDays[1].day, 45u);
  EXPECT_FALSE(d.intercalaryDays[1].first);

  // Without an intercalary month the adhika row keeps its own month.
  const ObservanceTimeline plain = Uniform(45, 1, [](int i) { return i < 15 ? 5 : 6; });
  ObservanceRule adhika6 = adhika;
  adhika6.month = 6;
  EXPECT_EQ(DaysOf(Decide(plain, {adhika6}), 0), std::vector<std::size_t>{25});
  EXPECT_TRUE(Decide(plain, {adhika6}).intercalaryDays.empty());
}

// Twelve days of Kesava (9), tithi 20 at position 0; the Moksada Ekadasi (Kesava bright) fasted
// on day 7 and broken on day 8 from 06:00 to 10:00.
ObservanceTimeline WithMoksada() {
  ObservanceTimeline t = Uniform(12, 20, [](int) { return 9; });
  EkadasiFastDay f;
  f.monthSlot = 9;
  f.brightPaksa = true;
  f.fastDay = 7;
  f.paranaDay = 8;
  f.paranaStartUtJd = *t.days[8].sunriseUtJd;
  f.paranaEndUtJd = *t.days[8].sunriseUtJd + 4.0 / 24;
  f.margin = {42, false};
  t.ekadasis.push_back(f);
  return t;
}

TEST(ObservanceRules, EkadasiAnchorAndFastsMeetingTheEkadasi) {
  const ObservanceTimeline t = WithMoksada();
  ObservanceRule gita;
  gita.id = "gita-jayanti";
  gita.anchor = AnchorKind::Ekadasi;
  gita.ekadasi = "Moksada";
  ObservanceRule onFast = MonthRow("on-fast-day", 9, 26);  // position 6: day 7
  onFast.fast = ObservanceFast::Sunset;
  ObservanceRule noonOnParana = MonthRow("noon-on-parana", 9, 27);  // day 8
  noonOnParana.fast = ObservanceFast::Noon;
  ObservanceRule sunsetOnParana = MonthRow("sunset-on-parana", 9, 27);
  sunsetOnParana.fast = ObservanceFast::Sunset;
  ObservanceRule otherEkadasi = gita;
  otherEkadasi.ekadasi = "Utpanna";
  const ObservanceDecisions d =
      Decide(t, {gita, onFast, noonOnParana, sunsetOnParana, otherEkadasi});
  ASSERT_EQ(d.observances.size(), 4u);
  const ObservanceDecision& g = d.observances[0];
  EXPECT_EQ(g.day, 7u);
  EXPECT_EQ(g.choice, DayChoice::EkadasiFast);
  EXPECT_DOUBLE_EQ(g.margin.minutes, 42);
  const ObservanceDecision& merged = d.observances[1];
  EXPECT_EQ(merged.day, 7u);  // two observances share the day
  EXPECT_EQ(merged.keeping, FastKeeping::MergedWithEkadasi);
  EXPECT_EQ(merged.fastUntilUtJd, t.ekadasis[0].paranaStartUtJd);
  const ObservanceDecision& kept = d.observances[2];
  EXPECT_EQ(kept.day, 8u);
  EXPECT_EQ(kept.keeping, FastKeeping::KeptByEkadasiFast);
  EXPECT_FALSE(kept.fastUntilUtJd.has_value());
  EXPECT_FALSE(kept.missingFastInstant);
  const ObservanceDecision& own = d.observances[3];
  EXPECT_EQ(own.keeping, FastKeeping::Own);
  EXPECT_EQ(own.fastUntilUtJd, t.days[8].sunsetUtJd);
}

TEST(ObservanceRules, AfterSpansAndOffsets) {
  const ObservanceTimeline t = Uniform(45, 1, [](int i) { return i < 15 ? 6 : 7; });
  ObservanceRule nando;
  nando.id = "nandotsava";
  nando.anchor = AnchorKind::After;
  nando.after = "janmastami";
  nando.offsetDays = 1;
  ObservanceRule second = nando;
  second.id = "second";
  second.after = "nandotsava";
  second.offsetDays = -3;
  ObservanceRule until = MonthRow("until", 7, 26);    // position 25: day 26
  until.untilTithi = 30;                              // position 29: day 30
  ObservanceRule duration = MonthRow("duration", 7, 18);  // day 18
  duration.durationDays = 21;
  ObservanceRule offset = MonthRow("offset", 7, 30);  // day 30, shown the day after
  offset.offsetDays = 1;
  // `after` rows listed before their target are decided after it.
  const ObservanceDecisions d =
      Decide(t, {second, nando, MonthRow("janmastami", 6, 8), until, duration, offset});
  EXPECT_EQ(DaysOf(d, 2), std::vector<std::size_t>{8});
  EXPECT_EQ(DaysOf(d, 1), std::vector<std::size_t>{9});
  EXPECT_EQ(DaysOf(d, 0), std::vector<std::size_t>{6});
  EXPECT_EQ(DaysOf(d, 5), std::vector<std::size_t>{31});
  for (const ObservanceDecision& o : d.observances) {
    const std::size_t last = o.rule == 3 ? 30 : o.rule == 4 ? 38 : o.day;
    EXPECT_EQ(o.lastDay, last) << o.rule;
    EXPECT_EQ(o.choice == DayChoice::AfterObservance, o.rule <= 1) << o.rule;
  }
}

// A Puri row: Trtiya from 2 03:00 to 3 03:00 UT holds the calendar's sunrise of day 2 (06:00
// UT) but Puri's of day 3 (00:30 UT, 06:00 at UT+5:30): it is shown on Puri's date.
TEST(ObservanceRules, PuriRowsAreDecidedAtPuri) {
  TimelineBuilder home(6);
  home.Tithi(17, "0 03:00").Tithi(18, "2 03:00").Tithi(19, "3 03:00").Tithi(20, "5 00:00");
  TimelineBuilder puri(6, "06:00", "18:00", 5.5);
  puri.Tithi(17, home.At("0 03:00")).Tithi(18, home.At("2 03:00")).Tithi(19, home.At("3 03:00"));
  puri.Tithi(20, home.At("5 00:00"));
  ObservanceRule ratha = MonthRow("ratha-yatra", 4, 18);
  ratha.place = PuriPlace();
  ObservanceRule local = MonthRow("local", 4, 18);
  const ObservanceTimeline t = FromBuilder(home, 4);
  const ObservanceDecisions d = Decide(t, {ratha, local}, {}, {{"puri", FromBuilder(puri, 4)}});
  EXPECT_EQ(DaysOf(d, 0), std::vector<std::size_t>{3});
  EXPECT_EQ(DaysOf(d, 1), std::vector<std::size_t>{2});
  for (const ObservanceDecision& o : d.observances) EXPECT_EQ(o.decidedAtPlace, o.rule == 0);

  const ObservanceDecisions missing = Decide(t, {ratha});
  EXPECT_TRUE(missing.observances.empty());
  ASSERT_EQ(missing.undecided.size(), 1u);
  EXPECT_EQ(missing.undecided[0].gap, ObservanceGap::MissingPlaceTimeline);
}

TEST(ObservanceRules, SankrantiOnTheDayHoldingTheInstant) {
  TimelineBuilder b(6);
  b.Tithi(1, "0 03:00").Tithi(2, "5 00:00");
  ObservanceTimeline t = FromBuilder(b, 10);
  t.sankrantis = {{9, b.At("1 12:00")}, {10, b.At("3 05:00")}};
  ObservanceRule makara;
  makara.id = "makara-sankranti";
  makara.anchor = AnchorKind::Sankranti;
  makara.sankranti = 10;
  const ObservanceDecisions d = Decide(t, {makara});
  ASSERT_EQ(d.observances.size(), 1u);
  EXPECT_EQ(d.observances[0].day, 2u);  // before the sunrise of day 3
  EXPECT_NEAR(d.observances[0].margin.minutes, 60, 1e-3);
}

// Rohini at the sunrise of the day or during the tithi is noted; it never moves the day.
TEST(ObservanceRules, NaksatraIsNotedNotFollowed) {
  struct Case {
    const char* rohiniStart;
    const char* rohiniEnd;
    bool noted;
  } cases[] = {
      {"2 05:00", "3 04:00", true},   // at the sunrise of day 2
      {"1 12:00", "1 20:00", true},   // during Astami, before its day
      {"2 13:00", "3 10:00", false},  // after Astami
  };
  for (const Case& c : cases) {
    TimelineBuilder b(5);
    b.Tithi(7, "0 03:00").Tithi(8, "1 10:00").Tithi(9, "2 11:00").Tithi(10, "4 00:00");
    b.Naksatra(3, "0 00:00").Naksatra(RohiniNaksatra, c.rohiniStart).Naksatra(5, c.rohiniEnd);
    b.Naksatra(6, "4 12:00");
    ObservanceRule row = MonthRow("janmastami", 6, 8);
    row.withNaksatra = RohiniNaksatra;
    const ObservanceDecisions d = Decide(FromBuilder(b, 6), {row});
    ASSERT_EQ(d.observances.size(), 1u) << c.rohiniStart;
    EXPECT_EQ(d.observances[0].day, 2u) << c.rohiniStart;
    EXPECT_EQ(d.observances[0].withNaksatra, c.noted) << c.rohiniStart;
  }
}

// Each fast's end on day 2 (sunrise 06:00, sunset 18:00, next sunrise 06:00; moonrise 19:30).
TEST(ObservanceRules, FastEnds) {
  struct Case {
    ObservanceFast fast;
    const char* until;  // "" for none
    bool moonrise;
  } cases[] = {
      {ObservanceFast::None, "", true},          {ObservanceFast::Vow, "", true},
      {ObservanceFast::Noon, "2 12:00", true},   {ObservanceFast::Sunset, "2 18:00", true},
      {ObservanceFast::Moonrise, "2 19:30", true}, {ObservanceFast::Moonrise, "", false},
      {ObservanceFast::Midnight, "3 00:00", true}, {ObservanceFast::Full, "3 06:00", true},
  };
  for (const Case& c : cases) {
    TimelineBuilder b(5);
    b.Tithi(7, "0 03:00").Tithi(8, "1 10:00").Tithi(9, "2 11:00").Tithi(10, "4 00:00");
    ObservanceTimeline t = FromBuilder(b, 6);
    if (c.moonrise) t.days[2].moonriseUtJd = b.At("2 19:30");
    ObservanceRule row = MonthRow("row", 6, 8);
    row.fast = c.fast;
    const ObservanceDecisions d = Decide(t, {row});
    ASSERT_EQ(d.observances.size(), 1u);
    const ObservanceDecision& o = d.observances[0];
    SCOPED_TRACE(std::string(ObservanceFastName(c.fast)) + " " + c.until);
    EXPECT_EQ(o.day, 2u);
    if (std::string(c.until).empty()) {
      EXPECT_FALSE(o.fastUntilUtJd.has_value());
      const bool fasting = c.fast != ObservanceFast::None && c.fast != ObservanceFast::Vow;
      EXPECT_EQ(o.missingFastInstant, fasting);
    } else {
      ASSERT_TRUE(o.fastUntilUtJd.has_value());
      EXPECT_NEAR(*o.fastUntilUtJd, b.At(c.until), 1e-3 * Minute);
    }
    if (c.fast == ObservanceFast::Full) {
      ASSERT_TRUE(o.breakEndUtJd.has_value());
      EXPECT_NEAR(*o.breakStartUtJd, b.At("3 06:00"), 1e-3 * Minute);
      EXPECT_NEAR(*o.breakEndUtJd, b.At("3 10:00"), 1e-3 * Minute);
    } else {
      EXPECT_FALSE(o.breakEndUtJd.has_value());
    }
  }
}

// Vamana (4) .. Damodara (8), thirty tithis each; Purnima of month m at position
// 30 (m - 4) + 29 (day 30 (m - 4) + 30); the bright Ekadasis fasted on their tithi's day.
TEST(ObservanceRules, CaturmasyaReadings) {
  ObservanceTimeline t = Uniform(160, 1, [](int i) { return 4 + i / 30; });
  for (int m = 4; m <= 8; ++m) {
    EkadasiFastDay f;
    f.monthSlot = m;
    f.brightPaksa = true;
    f.fastDay = static_cast<std::size_t>(30 * (m - 4) + 26);
    t.ekadasis.push_back(f);
  }
  std::vector<ObservanceRule> rows;
  for (int k = 1; k <= 4; ++k) {
    ObservanceRule r = MonthRow(std::string(CaturmasyaIds[static_cast<std::size_t>(k - 1)]), 3 + k, 30);
    r.offsetDays = 1;
    r.untilTithi = k == 4 ? 27 : 30;
    r.fast = ObservanceFast::Vow;
    rows.push_back(r);
  }
  struct Case {
    CaturmasyaStart start;
    std::vector<std::size_t> first, last;
  } cases[] = {
      {CaturmasyaStart::Purnima, {31, 61, 91, 121}, {60, 90, 120, 147}},
      {CaturmasyaStart::Ekadasi, {26, 56, 86, 116}, {55, 85, 115, 147}},
      {CaturmasyaStart::Off, {}, {}},
  };
  for (const Case& c : cases) {
    ObservanceOptions options;
    options.caturmasya = c.start;
    const ObservanceDecisions d = Decide(t, rows, options);
    std::vector<std::size_t> first, last;
    for (const ObservanceDecision& o : d.observances) {
      first.push_back(o.day);
      last.push_back(o.lastDay);
      EXPECT_EQ(o.caturmasyaMonth, static_cast<int>(o.rule) + 1);
    }
    EXPECT_EQ(first, c.first) << OptionName(c.start);
    EXPECT_EQ(last, c.last) << OptionName(c.start);
  }
}

TEST(ObservanceRules, UnorderedOrIncompleteInput) {
  TimelineBuilder b(5);
  b.Tithi(7, "0 03:00").Tithi(8, "1 10:00").Tithi(9, "2 11:00").Tithi(10, "4 00:00");
  ObservanceTimeline swapped = FromBuilder(b, 6);
  std::swap(swapped.tithis[0], swapped.tithis[1]);
  EXPECT_EQ(DecideObservances(swapped, {}, {MonthRow("r", 6, 8)}).fault, Fault::TimelineOutOfOrder);
  ObservanceTimeline badDates = FromBuilder(b, 6);
  badDates.days[3].civilDate += 1;
  EXPECT_EQ(DecideObservances(badDates, {}, {}).fault, Fault::TimelineOutOfOrder);

  // No sunrise on day 2: Astami's day cannot be decided and is reported so.
  ObservanceTimeline polar = FromBuilder(b, 6);
  polar.days[2].sunriseUtJd.reset();
  const ObservanceDecisions d = DecideObservances(polar, {}, {MonthRow("r", 6, 8)});
  EXPECT_TRUE(d.observances.empty());
  ASSERT_EQ(d.undecided.size(), 1u);
  EXPECT_EQ(d.undecided[0].gap, ObservanceGap::MissingSunrise);
  // A tithi cut by the timeline's start is left out.
  EXPECT_TRUE(Decide(FromBuilder(b, 6), {MonthRow("r", 6, 7)}).observances.empty());
}

}  // namespace
}  // namespace tithi
