// The fast rules on synthetic timelines: each kind, the vedha options, the Ekadasi and Dvadasi
// ending around the next sunrise, the parana bounds under each option, empty windows,
// missing sunrises, near-boundary margins and the published Saphala Ekadasi of 2024.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "days/fast_rules.h"
#include "timeline_builder.h"

namespace tithi {
namespace {

// Ten days with sunrise 06:00 and sunset 18:00 (arunodaya 04:24-06:00), Dasami from day 1
// 07:00, the Ekadasi (tithi `ekadasi`, 11 or 26) and Dvadasi as given, then Trayodasi,
// Caturdasi and the tithi ending the paksa of 22 h 48 min each, so that this one touches a
// single sunrise.
TimelineBuilder Paksa(int ekadasi, std::string_view ekadasiStart, std::string_view ekadasiEnd,
                      std::string_view dvadasiEnd) {
  TimelineBuilder b(10);
  b.Tithi(ekadasi - 1, "1 07:00").Tithi(ekadasi, ekadasiStart).Tithi(ekadasi + 1, ekadasiEnd);
  b.Tithi(ekadasi + 2, dvadasiEnd);
  const double trayodasiEnd = b.At(dvadasiEnd) + 0.95;
  b.Tithi(ekadasi + 3, trayodasiEnd).Tithi(ekadasi + 4, trayodasiEnd + 0.95);
  b.Tithi((ekadasi + 4) % 30 + 1, trayodasiEnd + 1.9);
  return b;
}

// The single paksa decided on `timeline`.
PaksaFast DecideOne(const DayTimeline& timeline, const FastOptions& options = {}) {
  const FastDecisions decisions = DecideFasts(timeline, options);
  EXPECT_FALSE(decisions.fault.has_value());
  EXPECT_EQ(decisions.paksas.size(), 1u);
  return decisions.paksas.empty() ? PaksaFast{} : decisions.paksas.front();
}

// "D HH:MM" of a UT Julian day in the builder's local time, to the nearest minute.
std::string Clock(const TimelineBuilder& b, double utJd) {
  const double minutes = (utJd - b.At("0 00:00")) * 1440.0;
  const long whole = std::lround(minutes);
  char text[32];
  std::snprintf(text, sizeof text, "%ld %02ld:%02ld", whole / 1440, whole % 1440 / 60, whole % 60);
  return text;
}

// One case per kind, on default options.
struct KindCase {
  const char* name;
  int ekadasi;               // 11 dark, 26 bright
  const char* ekadasiStart;  // "D HH:MM"
  const char* ekadasiEnd;
  const char* dvadasiEnd;
  FastKind kind;
  std::size_t fastDay;
  const char* paranaStart;
  const char* paranaEnd;
  BoundReason endReason;
  bool noDvadasiBound;
};

const KindCase KindCases[] = {
    {"pure", 11, "2 03:00", "3 02:00", "4 01:00", FastKind::Ekadasi, 2, "3 06:00", "3 10:00",
     BoundReason::ThirdOfDaytime, false},
    // Dasami until 05:00, inside the arunodaya 04:24-06:00 of day 2.
    {"viddha", 11, "2 05:00", "3 04:00", "4 03:00", FastKind::Viddha, 3, "4 06:00", "4 10:00",
     BoundReason::ThirdOfDaytime, true},
    // Ekadasi at the sunrises of days 2 and 3.
    {"unmilani", 11, "2 03:00", "3 07:00", "4 05:00", FastKind::Unmilani, 3, "4 06:00", "4 10:00",
     BoundReason::ThirdOfDaytime, true},
    // Dvadasi at the sunrises of days 3 and 4.
    {"vyanjuli", 11, "2 03:00", "3 02:00", "4 07:00", FastKind::Vyanjuli, 3, "4 06:00", "4 07:00",
     BoundReason::EndOfDvadasi, false},
    // Ekadasi over the arunodaya of day 2, Dvadasi gone before the sunrise of day 3.
    {"trisprsa", 11, "2 03:00", "3 01:00", "3 05:00", FastKind::Trisprsa, 2, "3 06:00", "3 10:00",
     BoundReason::ThirdOfDaytime, true},
};

class Kinds : public testing::TestWithParam<KindCase> {};

TEST_P(Kinds, FastDayKindAndParana) {
  const KindCase& c = GetParam();
  const TimelineBuilder b = Paksa(c.ekadasi, c.ekadasiStart, c.ekadasiEnd, c.dvadasiEnd);
  const PaksaFast fast = DecideOne(b.Build());
  EXPECT_EQ(FastKindName(fast.kind), FastKindName(c.kind));
  ASSERT_TRUE(fast.fastDay.has_value());
  EXPECT_EQ(*fast.fastDay, c.fastDay);
  ASSERT_TRUE(fast.parana.has_value());
  EXPECT_EQ(fast.parana->day, c.fastDay + 1);
  EXPECT_EQ(Clock(b, fast.parana->start.utJd), c.paranaStart);
  EXPECT_EQ(Clock(b, fast.parana->end.utJd), c.paranaEnd);
  EXPECT_EQ(fast.parana->start.reason, BoundReason::Sunrise);
  EXPECT_EQ(BoundReasonName(fast.parana->end.reason), BoundReasonName(c.endReason));
  EXPECT_EQ(fast.parana->noDvadasiBound, c.noDvadasiBound);
  EXPECT_FALSE(fast.parana->empty);
  EXPECT_EQ(fast.checks.front().test, RuleTest::Vedha);
  EXPECT_EQ(fast.checks.back().holds, IsMahadvadasi(c.kind));
}

INSTANTIATE_TEST_SUITE_P(FastRules, Kinds, testing::ValuesIn(KindCases),
                         [](const testing::TestParamInfo<KindCase>& info) {
                           return std::string(info.param.name);
                         });

// Paksavardhini: the Amavasya from day 6 04:00 to day 7 07:00 holds the sunrises of days 6
// and 7; the Ekadasi is otherwise pure.
TEST(FastRules, PaksavardhiniMovesTheFastToDvadasi) {
  TimelineBuilder b(10);
  b.Tithi(10, "1 07:00").Tithi(11, "2 03:00").Tithi(12, "3 02:00").Tithi(13, "4 01:00");
  b.Tithi(14, "4 23:00").Tithi(15, "6 04:00").Tithi(16, "7 07:00");
  const PaksaFast fast = DecideOne(b.Build());
  EXPECT_EQ(fast.kind, FastKind::Paksavardhini);
  EXPECT_EQ(fast.fastDay, std::optional<std::size_t>(3));
  ASSERT_EQ(fast.checks.size(), 5u);
  EXPECT_EQ(fast.checks[4].test, RuleTest::Paksavardhini);
  // The nearer end: the Amavasya ends 1 h after the sunrise of day 7.
  EXPECT_NEAR(fast.checks[4].margin.minutes, 60.0, 1e-6);

  // One hour shorter at its end, the Amavasya holds one sunrise: a pure Ekadasi.
  TimelineBuilder shorter(10);
  shorter.Tithi(10, "1 07:00").Tithi(11, "2 03:00").Tithi(12, "3 02:00").Tithi(13, "4 01:00");
  shorter.Tithi(14, "4 23:00").Tithi(15, "6 04:00").Tithi(16, "7 05:00");
  const PaksaFast pure = DecideOne(shorter.Build());
  EXPECT_EQ(pure.kind, FastKind::Ekadasi);
  EXPECT_EQ(pure.fastDay, std::optional<std::size_t>(2));
}

// The naksatra Mahadvadasis in the bright paksa: Dvadasi from before the sunrise of day 3
// past its sunset, the naksatra from day 3 00:00 to day 4 08:00 (past the sunrise of day 4).
struct NaksatraCase {
  int naksatra;
  NaksatraMahadvadasi mapping;
  FastKind kind;
};

const NaksatraCase NaksatraCases[] = {
    {PunarvasuNaksatra, NaksatraMahadvadasi::Hemadri, FastKind::Jaya},
    {SravanaNaksatra, NaksatraMahadvadasi::Hemadri, FastKind::Vijaya},
    {RohiniNaksatra, NaksatraMahadvadasi::Hemadri, FastKind::Jayanti},
    {PusyaNaksatra, NaksatraMahadvadasi::Hemadri, FastKind::Papanasini},
    {PusyaNaksatra, NaksatraMahadvadasi::Nirnayasindhu, FastKind::Jaya},
    {SravanaNaksatra, NaksatraMahadvadasi::Nirnayasindhu, FastKind::Vijaya},
    {PunarvasuNaksatra, NaksatraMahadvadasi::Nirnayasindhu, FastKind::Jayanti},
    {RohiniNaksatra, NaksatraMahadvadasi::Nirnayasindhu, FastKind::Papanasini},
    {PunarvasuNaksatra, NaksatraMahadvadasi::Off, FastKind::Ekadasi},
    {1, NaksatraMahadvadasi::Hemadri, FastKind::Ekadasi},  // Asvini: none
};

TimelineBuilder NaksatraPaksa(int ekadasi, int naksatra, std::string_view naksatraEnd) {
  TimelineBuilder b = Paksa(ekadasi, "2 03:00", "3 02:00", "4 01:00");
  b.Naksatra((naksatra + 25) % 27 + 1, "1 12:00").Naksatra(naksatra, "3 00:00");
  b.Naksatra(naksatra % 27 + 1, naksatraEnd).Naksatra((naksatra + 1) % 27 + 1, "5 12:00");
  return b;
}

TEST(FastRules, NaksatraMahadvadasisByMapping) {
  for (const NaksatraCase& c : NaksatraCases) {
    SCOPED_TRACE(testing::Message() << "naksatra " << c.naksatra << " " << OptionName(c.mapping));
    FastOptions options;
    options.naksatraMahadvadasi = c.mapping;
    const PaksaFast fast =
        DecideOne(NaksatraPaksa(BrightEkadasi, c.naksatra, "4 08:00").Build(), options);
    EXPECT_EQ(FastKindName(fast.kind), FastKindName(c.kind));
    EXPECT_EQ(fast.fastDay, std::optional<std::size_t>(c.kind == FastKind::Ekadasi ? 2 : 3));
  }
}

TEST(FastRules, NaksatraMahadvadasisNeedTheirWholeConditions) {
  // The dark paksa has none.
  EXPECT_EQ(DecideOne(NaksatraPaksa(DarkEkadasi, PunarvasuNaksatra, "4 08:00").Build()).kind,
            FastKind::Ekadasi);
  // Punarvasu gone at 05:00, before the sunrise of day 4: the margin is that hour.
  const PaksaFast early =
      DecideOne(NaksatraPaksa(BrightEkadasi, PunarvasuNaksatra, "4 05:00").Build());
  EXPECT_EQ(early.kind, FastKind::Ekadasi);
  EXPECT_EQ(early.checks.back().test, RuleTest::NaksatraDvadasi);
  EXPECT_NEAR(early.checks.back().margin.minutes, 60.0, 1e-6);
  // Dvadasi ending at 17:00 on day 3, before its sunset.
  TimelineBuilder b = Paksa(BrightEkadasi, "2 03:00", "3 02:00", "3 17:00");
  b.Naksatra(6, "1 12:00").Naksatra(7, "3 00:00").Naksatra(8, "4 08:00").Naksatra(9, "5 12:00");
  EXPECT_EQ(DecideOne(b.Build()).kind, FastKind::Ekadasi);
  // No naksatra known at that sunrise: undetermined, not guessed.
  const PaksaFast unknown =
      DecideOne(Paksa(BrightEkadasi, "2 03:00", "3 02:00", "4 01:00").Build());
  EXPECT_EQ(unknown.kind, FastKind::Undetermined);
  EXPECT_EQ(unknown.undetermined, std::optional(UndeterminedReason::MissingNaksatra));
  EXPECT_EQ(unknown.missingDay, std::optional<std::size_t>(3));
  EXPECT_FALSE(unknown.fastDay.has_value());
  FastOptions off;
  off.naksatraMahadvadasi = NaksatraMahadvadasi::Off;
  EXPECT_EQ(DecideOne(Paksa(BrightEkadasi, "2 03:00", "3 02:00", "4 01:00").Build(), off).kind,
            FastKind::Ekadasi);
}

// Vedha under both options. The arunodaya of day 2 runs 04:24-06:00.
struct VedhaCase {
  const char* ekadasiStart;
  const char* ekadasiEnd;
  Vedha vedha;
  bool viddha;
  std::size_t fastDay;
  double marginMinutes;
  bool lost;
};

const VedhaCase VedhaCases[] = {
    {"2 05:00", "3 04:00", Vedha::Arunodaya, true, 3, 36, false},   // Dasami in the arunodaya
    {"2 05:00", "3 04:00", Vedha::Sunrise, false, 2, 60, false},    // but not at sunrise
    {"2 04:00", "3 04:00", Vedha::Arunodaya, false, 2, 24, false},  // Ekadasi before it
    {"2 04:00", "3 04:00", Vedha::Sunrise, false, 2, 120, false},
    {"2 04:24", "3 04:00", Vedha::Arunodaya, false, 2, 0, false},  // Dasami ends as it begins
    // Lost between the sunrises of days 2 and 3: Dasami at the sunrise of day 2 under both.
    {"2 07:00", "3 05:00", Vedha::Arunodaya, true, 3, 156, true},
    {"2 07:00", "3 05:00", Vedha::Sunrise, true, 3, 60, true},
};

TEST(FastRules, VedhaUnderBothOptions) {
  for (const VedhaCase& c : VedhaCases) {
    SCOPED_TRACE(testing::Message() << c.ekadasiStart << " " << OptionName(c.vedha));
    FastOptions options;
    options.vedha = c.vedha;
    // Dvadasi until day 4 03:00: at the sunrise of day 3 only.
    const PaksaFast fast =
        DecideOne(Paksa(DarkEkadasi, c.ekadasiStart, c.ekadasiEnd, "4 03:00").Build(), options);
    EXPECT_EQ(fast.viddha, c.viddha);
    EXPECT_EQ(fast.lostEkadasi, c.lost);
    EXPECT_EQ(fast.ekadasiDay, 2u);
    EXPECT_EQ(fast.kind, c.viddha ? FastKind::Viddha : FastKind::Ekadasi);
    EXPECT_EQ(fast.fastDay, std::optional<std::size_t>(c.fastDay));
    ASSERT_FALSE(fast.checks.empty());
    EXPECT_EQ(fast.checks[0].test, RuleTest::Vedha);
    EXPECT_NEAR(fast.checks[0].margin.minutes, c.marginMinutes, 1e-6);
    EXPECT_EQ(fast.checks[0].margin.nearBoundary, c.marginMinutes < 5);
  }
}

// A pierced Ekadasi that is also a Mahadvadasi is named by the Mahadvadasi (both fast on
// d + 1); the viddha mark stays.
TEST(FastRules, MahadvadasiNamesAPiercedEkadasi) {
  const PaksaFast fast = DecideOne(Paksa(DarkEkadasi, "2 05:00", "3 04:00", "4 07:00").Build());
  EXPECT_TRUE(fast.viddha);
  EXPECT_EQ(fast.kind, FastKind::Vyanjuli);
  EXPECT_EQ(fast.fastDay, std::optional<std::size_t>(3));
}

// The Ekadasi (from day 2 05:30, inside the arunodaya) and Dvadasi ending before, at and after
// the next sunrise: the Ekadasi against the sunrise of day 3, the Dvadasi against the first
// sunrise after the Ekadasi's end (day 3 when that is before it, else day 4); under the
// defaults and under vedha sunrise, parana to one fifth, Hari-vasara on.
// The parana window of a case: bounded by Dvadasi or the daytime and not empty, without a
// Dvadasi bound, or empty.
enum Window { Open, NoDv, Empty };

struct EndingCase {
  const char* ekadasiEnd;
  const char* dvadasiEnd;
  bool smarta;  // the second option set
  FastKind kind;
  std::size_t fastDay;
  const char* paranaStart;
  BoundReason startReason;
  const char* paranaEnd;
  BoundReason endReason;
  Window window;
};

using K = FastKind;
using PE = ParanaEnd;
using HV = Harivasara;
constexpr BoundReason Sunrise_ = BoundReason::Sunrise;
constexpr BoundReason Harivasara_ = BoundReason::EndOfHarivasara;
constexpr BoundReason Third_ = BoundReason::ThirdOfDaytime;
constexpr BoundReason Fifth_ = BoundReason::FifthOfDaytime;
constexpr BoundReason Dvadasi_ = BoundReason::EndOfDvadasi;

const EndingCase EndingCases[] = {
    // Ekadasi ends before the sunrise of day 3.
    {"3 04:00", "3 05:00", false, K::Viddha, 3, "4 06:00", Sunrise_, "4 10:00", Third_, NoDv},
    {"3 04:00", "3 06:00", false, K::Viddha, 3, "4 06:00", Sunrise_, "4 10:00", Third_, NoDv},
    {"3 04:00", "3 07:00", false, K::Viddha, 3, "4 06:00", Sunrise_, "4 10:00", Third_, NoDv},
    {"3 04:00", "3 05:00", true, K::Ekadasi, 2, "3 06:00", Sunrise_, "3 08:24", Fifth_, NoDv},
    {"3 04:00", "3 06:00", true, K::Ekadasi, 2, "3 06:00", Sunrise_, "3 08:24", Fifth_, NoDv},
    {"3 04:00", "3 07:00", true, K::Ekadasi, 2, "3 06:00", Sunrise_, "3 07:00", Dvadasi_, Open},
    // Ekadasi ends at that sunrise (Dvadasi holds it).
    {"3 06:00", "4 05:00", false, K::Viddha, 3, "4 06:00", Sunrise_, "4 10:00", Third_, NoDv},
    {"3 06:00", "4 06:00", false, K::Viddha, 3, "4 06:00", Sunrise_, "4 10:00", Third_, NoDv},
    {"3 06:00", "4 07:00", false, K::Vyanjuli, 3, "4 06:00", Sunrise_, "4 07:00", Dvadasi_, Open},
    {"3 06:00", "4 05:00", true, K::Ekadasi, 2, "3 11:45", Harivasara_, "3 08:24", Fifth_, Empty},
    {"3 06:00", "4 06:00", true, K::Ekadasi, 2, "3 12:00", Harivasara_, "3 08:24", Fifth_, Empty},
    {"3 06:00", "4 07:00", true, K::Vyanjuli, 3, "4 06:00", Sunrise_, "4 07:00", Dvadasi_, Open},
    // Ekadasi ends after it.
    {"3 07:00", "4 05:00", false, K::Unmilani, 3, "4 06:00", Sunrise_, "4 10:00", Third_, NoDv},
    {"3 07:00", "4 06:00", false, K::Unmilani, 3, "4 06:00", Sunrise_, "4 10:00", Third_, NoDv},
    {"3 07:00", "4 07:00", false, K::Unmilani, 3, "4 06:00", Sunrise_, "4 07:00", Dvadasi_, Open},
    {"3 07:00", "4 05:00", true, K::Unmilani, 3, "4 06:00", Sunrise_, "4 08:24", Fifth_, NoDv},
    {"3 07:00", "4 06:00", true, K::Unmilani, 3, "4 06:00", Sunrise_, "4 08:24", Fifth_, NoDv},
    {"3 07:00", "4 07:00", true, K::Unmilani, 3, "4 06:00", Sunrise_, "4 07:00", Dvadasi_, Open},
};

TEST(FastRules, EkadasiAndDvadasiAroundTheNextSunrise) {
  for (const EndingCase& c : EndingCases) {
    SCOPED_TRACE(testing::Message()
                 << "Ekadasi to " << c.ekadasiEnd << ", Dvadasi to " << c.dvadasiEnd
                 << (c.smarta ? ", sunrise/fifth/harivasara" : ", defaults"));
    FastOptions options;
    if (c.smarta) {
      options.vedha = Vedha::Sunrise;
      options.paranaEnd = ParanaEnd::Fifth;
      options.harivasara = Harivasara::On;
    }
    const TimelineBuilder b = Paksa(DarkEkadasi, "2 05:30", c.ekadasiEnd, c.dvadasiEnd);
    const PaksaFast fast = DecideOne(b.Build(), options);
    EXPECT_EQ(FastKindName(fast.kind), FastKindName(c.kind));
    EXPECT_EQ(fast.viddha, !c.smarta);
    EXPECT_EQ(fast.fastDay, std::optional<std::size_t>(c.fastDay));
    ASSERT_TRUE(fast.parana.has_value());
    EXPECT_EQ(Clock(b, fast.parana->start.utJd), c.paranaStart);
    EXPECT_EQ(BoundReasonName(fast.parana->start.reason), BoundReasonName(c.startReason));
    EXPECT_EQ(Clock(b, fast.parana->end.utJd), c.paranaEnd);
    EXPECT_EQ(BoundReasonName(fast.parana->end.reason), BoundReasonName(c.endReason));
    EXPECT_EQ(fast.parana->noDvadasiBound, c.window == NoDv);
    EXPECT_EQ(fast.parana->empty, c.window == Empty);
  }
}

// The parana bounds of a pure Ekadasi (fast on day 2, parana on day 3, sunrise 06:00, sunset
// 18:00) under each Parana-end and Hari-vasara option, with a long and a short Dvadasi.
struct ParanaCase {
  const char* dvadasiEnd;
  ParanaEnd end;
  Harivasara harivasara;
  const char* start;
  BoundReason startReason;
  double startMarginMinutes;
  const char* finish;
  BoundReason endReason;
  double endMarginMinutes;
};

const ParanaCase ParanaCases[] = {
    // Dvadasi 3 02:00 - 4 01:00: its first quarter ends at 07:45.
    {"4 01:00", PE::Third, HV::Off, "3 06:00", Sunrise_, 240, "3 10:00", Third_, 900},
    {"4 01:00", PE::Fifth, HV::Off, "3 06:00", Sunrise_, 240, "3 08:24", Fifth_, 996},
    {"4 01:00", PE::Third, HV::On, "3 07:45", Harivasara_, 105, "3 10:00", Third_, 900},
    {"4 01:00", PE::Fifth, HV::On, "3 07:45", Harivasara_, 105, "3 08:24", Fifth_, 996},
    // Dvadasi 3 02:00 - 3 09:00: its first quarter ends at 03:45.
    {"3 09:00", PE::Third, HV::Off, "3 06:00", Sunrise_, 240, "3 09:00", Dvadasi_, 60},
    {"3 09:00", PE::Fifth, HV::Off, "3 06:00", Sunrise_, 240, "3 08:24", Fifth_, 36},
    {"3 09:00", PE::Third, HV::On, "3 06:00", Sunrise_, 135, "3 09:00", Dvadasi_, 60},
    {"3 09:00", PE::Fifth, HV::On, "3 06:00", Sunrise_, 135, "3 08:24", Fifth_, 36},
};

TEST(FastRules, ParanaBoundsUnderEachOption) {
  for (const ParanaCase& c : ParanaCases) {
    SCOPED_TRACE(testing::Message() << c.dvadasiEnd << " " << OptionName(c.end) << " harivasara "
                                    << OptionName(c.harivasara));
    FastOptions options;
    options.paranaEnd = c.end;
    options.harivasara = c.harivasara;
    const TimelineBuilder b = Paksa(DarkEkadasi, "2 03:00", "3 02:00", c.dvadasiEnd);
    const PaksaFast fast = DecideOne(b.Build(), options);
    EXPECT_EQ(fast.kind, FastKind::Ekadasi);
    ASSERT_TRUE(fast.parana.has_value());
    EXPECT_EQ(fast.parana->day, 3u);
    EXPECT_EQ(Clock(b, fast.parana->start.utJd), c.start);
    EXPECT_EQ(BoundReasonName(fast.parana->start.reason), BoundReasonName(c.startReason));
    EXPECT_NEAR(fast.parana->start.margin.minutes, c.startMarginMinutes, 1e-6);
    EXPECT_EQ(Clock(b, fast.parana->end.utJd), c.finish);
    EXPECT_EQ(BoundReasonName(fast.parana->end.reason), BoundReasonName(c.endReason));
    EXPECT_NEAR(fast.parana->end.margin.minutes, c.endMarginMinutes, 1e-6);
    EXPECT_FALSE(fast.parana->noDvadasiBound);
  }
}

// A window emptied by the Hari-vasara keeps both bounds, in the order they fall.
TEST(FastRules, EmptyWindowKeepsBothBounds) {
  FastOptions options;
  options.paranaEnd = ParanaEnd::Fifth;
  options.harivasara = Harivasara::On;
  const TimelineBuilder b = Paksa(DarkEkadasi, "2 03:00", "3 05:00", "4 04:00");
  const PaksaFast fast = DecideOne(b.Build(), options);
  ASSERT_TRUE(fast.parana.has_value());
  EXPECT_TRUE(fast.parana->empty);
  EXPECT_EQ(Clock(b, fast.parana->start.utJd), "3 10:45");  // 05:00 + 23 h / 4
  EXPECT_EQ(fast.parana->start.reason, BoundReason::EndOfHarivasara);
  EXPECT_EQ(Clock(b, fast.parana->end.utJd), "3 08:24");
  EXPECT_EQ(fast.parana->end.reason, BoundReason::FifthOfDaytime);
  EXPECT_GT(fast.parana->start.utJd, fast.parana->end.utJd);
}

// An Ekadasi ending exactly at the parana sunrise (a pure Ekadasi under vedha sunrise): the
// start is that sunrise, named so, with a margin of 0 and the near-boundary mark.
TEST(FastRules, EkadasiEndingAtTheParanaSunriseKeepsSunrise) {
  FastOptions smarta;
  smarta.vedha = Vedha::Sunrise;
  const TimelineBuilder b = Paksa(DarkEkadasi, "2 05:30", "3 06:00", "4 05:00");
  const PaksaFast fast = DecideOne(b.Build(), smarta);
  EXPECT_EQ(fast.kind, FastKind::Ekadasi);
  ASSERT_TRUE(fast.parana.has_value());
  EXPECT_EQ(Clock(b, fast.parana->start.utJd), "3 06:00");
  EXPECT_EQ(fast.parana->start.reason, BoundReason::Sunrise);
  EXPECT_NEAR(fast.parana->start.margin.minutes, 0.0, 1e-6);
  EXPECT_TRUE(fast.parana->start.margin.nearBoundary);
}

// Days without sunrise or sunset: the paksas that need them are undetermined with the day
// named; the others are decided.
TEST(FastRules, PolarDaysLeaveThePaksaUndetermined) {
  struct Case {
    const char* what;
    int day;
    bool sunset;
    UndeterminedReason reason;
  };
  const Case cases[] = {
      {"no sunrise before the Ekadasi's day (its arunodaya)", 1, false,
       UndeterminedReason::MissingSunrise},
      {"no sunrise on the Ekadasi's day", 2, false, UndeterminedReason::MissingSunrise},
      {"no sunrise on the parana day", 3, false, UndeterminedReason::MissingSunrise},
      {"no sunset on the parana day", 3, true, UndeterminedReason::MissingSunset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TimelineBuilder b = Paksa(DarkEkadasi, "2 03:00", "3 02:00", "4 01:00");
    if (c.sunset)
      b.NoSunset(c.day);
    else
      b.NoSunrise(c.day);
    const PaksaFast fast = DecideOne(b.Build());
    EXPECT_EQ(fast.kind, FastKind::Undetermined);
    EXPECT_EQ(fast.undetermined, std::optional(c.reason));
    EXPECT_EQ(fast.missingDay, std::optional<std::size_t>(static_cast<std::size_t>(c.day)));
    EXPECT_FALSE(fast.fastDay.has_value());
    EXPECT_FALSE(fast.parana.has_value());
  }
  // A polar night over the whole paksa, days 0 to 9.
  TimelineBuilder night = Paksa(DarkEkadasi, "2 03:00", "3 02:00", "4 01:00");
  for (int day = 0; day < 10; ++day) night.NoSunrise(day).NoSunset(day);
  const PaksaFast dark = DecideOne(night.Build());
  EXPECT_EQ(dark.kind, FastKind::Undetermined);
  EXPECT_EQ(UndeterminedReasonName(*dark.undetermined), "missing-sunrise");
  // The Trisprsa test needs the arunodaya even under vedha sunrise.
  FastOptions smarta;
  smarta.vedha = Vedha::Sunrise;
  TimelineBuilder b = Paksa(DarkEkadasi, "2 03:00", "3 02:00", "4 01:00");
  b.NoSunrise(1);
  EXPECT_EQ(DecideOne(b.Build(), smarta).kind, FastKind::Undetermined);
  // An Unmilani is decided before the test that would need the missing day 1.
  TimelineBuilder unmilani = Paksa(DarkEkadasi, "2 03:00", "3 07:00", "4 05:00");
  unmilani.NoSunrise(1);
  EXPECT_EQ(DecideOne(unmilani.Build(), smarta).kind, FastKind::Unmilani);
}

// The tithi ending the paksa (Amavasya, day 5 22:36 to day 6 21:24) falls in a midnight sun
// from day 6: the dates of the polar day hold no sunrise for the Paksavardhini test, which
// fails, and the fast is decided; days merely lacking their sunrise leave it undetermined.
TEST(FastRules, PolarDatesHoldNoSunriseForPaksavardhini) {
  for (const bool polar : {true, false}) {
    SCOPED_TRACE(polar ? "polar dates" : "missing sunrises");
    TimelineBuilder b = Paksa(DarkEkadasi, "2 03:00", "3 02:00", "4 01:00");
    for (int day = 6; day < 10; ++day) {
      if (polar)
        b.PolarDate(day);
      else
        b.NoSunrise(day);
    }
    const PaksaFast fast = DecideOne(b.Build());
    if (!polar) {
      EXPECT_EQ(fast.kind, FastKind::Undetermined);
      EXPECT_EQ(fast.missingDay, std::optional<std::size_t>(6));
      continue;
    }
    EXPECT_EQ(fast.kind, FastKind::Ekadasi);
    EXPECT_EQ(fast.fastDay, std::optional<std::size_t>(2));
    const auto paksavardhini =
        std::find_if(fast.checks.begin(), fast.checks.end(),
                     [](const RuleCheck& c) { return c.test == RuleTest::Paksavardhini; });
    ASSERT_NE(paksavardhini, fast.checks.end());
    EXPECT_FALSE(paksavardhini->holds);
  }
}

// Decisions within 5 minutes of flipping are marked.
TEST(FastRules, NearBoundaryMargins) {
  // Dasami ends 3 min after the arunodaya (04:24) begins: viddha by 3 min.
  const PaksaFast pierced = DecideOne(Paksa(DarkEkadasi, "2 04:27", "3 04:00", "4 03:00").Build());
  EXPECT_TRUE(pierced.viddha);
  EXPECT_NEAR(pierced.checks[0].margin.minutes, 3.0, 1e-6);
  EXPECT_TRUE(pierced.checks[0].margin.nearBoundary);
  // 10 min before it: pure, not near.
  const PaksaFast clear = DecideOne(Paksa(DarkEkadasi, "2 04:14", "3 04:00", "4 03:00").Build());
  EXPECT_FALSE(clear.viddha);
  EXPECT_NEAR(clear.checks[0].margin.minutes, 10.0, 1e-6);
  EXPECT_FALSE(clear.checks[0].margin.nearBoundary);
  // Ekadasi ends 2 min after the sunrise of day 3: Unmilani by 2 min.
  const PaksaFast unmilani = DecideOne(Paksa(DarkEkadasi, "2 03:00", "3 06:02", "4 05:00").Build());
  EXPECT_EQ(unmilani.kind, FastKind::Unmilani);
  EXPECT_NEAR(unmilani.checks.back().margin.minutes, 2.0, 1e-6);
  EXPECT_TRUE(unmilani.checks.back().margin.nearBoundary);
  // Dvadasi ends 2 min before the third of daytime: the parana end by 2 min.
  const PaksaFast close = DecideOne(Paksa(DarkEkadasi, "2 03:00", "3 02:00", "3 09:58").Build());
  ASSERT_TRUE(close.parana.has_value());
  EXPECT_EQ(close.parana->end.reason, BoundReason::EndOfDvadasi);
  EXPECT_NEAR(close.parana->end.margin.minutes, 2.0, 1e-6);
  EXPECT_TRUE(close.parana->end.margin.nearBoundary);
  // Dvadasi gone 1 min before the parana sunrise (a Trisprsa): no Dvadasi bound, by 1 min.
  const PaksaFast trisprsa = DecideOne(Paksa(DarkEkadasi, "2 03:00", "3 01:00", "3 05:59").Build());
  EXPECT_EQ(trisprsa.kind, FastKind::Trisprsa);
  ASSERT_TRUE(trisprsa.parana.has_value());
  EXPECT_TRUE(trisprsa.parana->noDvadasiBound);
  EXPECT_NEAR(trisprsa.parana->end.margin.minutes, 1.0, 1e-6);
  EXPECT_TRUE(trisprsa.parana->end.margin.nearBoundary);
  EXPECT_TRUE(trisprsa.parana->dvadasiBeforeSunrise.nearBoundary);
}

// A decision near a boundary names its closest rule and the two instants it compared, and
// gives the fast of the other outcome: the fast the rules give when one of those instants is
// moved across the other (the second timeline of each case, decided for real).
TEST(FastRules, NearDecisionNamesItsRuleInstantsAndTheOtherOutcome) {
  const struct {
    const char* what;
    std::array<const char*, 3> near;   // Ekadasi start, Ekadasi end, Dvadasi end
    std::array<const char*, 3> moved;  // the same with the closest instant moved across
    RuleTest rule;
    bool held;
    std::array<InstantRole, 2> roles;  // the earlier first
  } cases[] = {
      {"Dasami pierces by 3 min", {"2 04:27", "3 04:00", "4 03:00"}, {"2 04:23", "3 04:00", "4 03:00"},
       RuleTest::Vedha, true, {InstantRole::ArunodayaStart, InstantRole::TithiStart}},
      {"Dasami misses by 2 min", {"2 04:22", "3 04:00", "4 03:00"}, {"2 04:25", "3 04:00", "4 03:00"},
       RuleTest::Vedha, false, {InstantRole::TithiStart, InstantRole::ArunodayaStart}},
      {"Unmilani by 2 min", {"2 03:00", "3 06:02", "4 05:00"}, {"2 03:00", "3 05:59", "4 05:00"},
       RuleTest::Unmilani, true, {InstantRole::Sunrise, InstantRole::TithiEnd}},
      {"Vyanjuli missed by 3 min", {"2 03:00", "3 02:00", "4 05:57"}, {"2 03:00", "3 02:00", "4 06:01"},
       RuleTest::Vyanjuli, false, {InstantRole::TithiEnd, InstantRole::Sunrise}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PaksaFast near = DecideOne(Paksa(DarkEkadasi, c.near[0], c.near[1], c.near[2]).Build());
    ASSERT_TRUE(near.closestCheck.has_value());
    const RuleCheck& check = near.checks.at(*near.closestCheck);
    EXPECT_EQ(check.test, c.rule);
    EXPECT_EQ(check.holds, c.held);
    EXPECT_EQ(check.instants[0].role, c.roles[0]);
    EXPECT_EQ(check.instants[1].role, c.roles[1]);
    EXPECT_NEAR((check.instants[1].utJd - check.instants[0].utJd) * 1440.0, check.margin.minutes, 1e-6);
    const PaksaFast moved = DecideOne(Paksa(DarkEkadasi, c.moved[0], c.moved[1], c.moved[2]).Build());
    ASSERT_TRUE(near.alternativeFastDay.has_value());
    ASSERT_TRUE(moved.fastDay.has_value());
    EXPECT_EQ(*near.alternativeFastDay, *moved.fastDay);
    EXPECT_EQ(near.alternativeKind, moved.kind);
    EXPECT_NE(std::make_pair(*near.fastDay, near.kind), std::make_pair(*moved.fastDay, moved.kind));
  }
  // Far from every boundary: nothing to explain.
  const PaksaFast clear = DecideOne(Paksa(DarkEkadasi, "2 03:00", "3 02:00", "4 03:00").Build());
  EXPECT_FALSE(clear.closestCheck.has_value());
  EXPECT_FALSE(clear.alternativeFastDay.has_value());
}

// A pure Ekadasi kept under vedha sunrise whose Dvadasi is gone by the next sunrise: the
// parana stays on the morning after the fast (on Trayodasi), without a Dvadasi bound, and is
// marked as such; it is no Mahadvadasi.
TEST(FastRules, TrayodasiParanaAfterAPureEkadasi) {
  FastOptions smarta;
  smarta.vedha = Vedha::Sunrise;
  const TimelineBuilder b = Paksa(DarkEkadasi, "2 05:00", "3 02:00", "3 05:00");
  const PaksaFast fast = DecideOne(b.Build(), smarta);
  EXPECT_EQ(fast.kind, FastKind::Ekadasi);
  EXPECT_FALSE(IsMahadvadasi(fast.kind));
  ASSERT_TRUE(fast.parana.has_value());
  EXPECT_EQ(fast.parana->day, 3u);
  EXPECT_TRUE(fast.parana->noDvadasiBound);
  EXPECT_EQ(Clock(b, fast.parana->start.utJd), "3 06:00");
  EXPECT_EQ(Clock(b, fast.parana->end.utJd), "3 10:00");
}

// Saphala Ekadasi 2024 at New Delhi (IST = UT + 5 h 30 min), with the published instants:
// Ekadasi 25 Dec 22:29 to 27 Dec 00:43, Dvadasi to 28 Dec 02:26, sunrise 27 Dec 07:12.
// Sunrises and sunsets (IST) used, to the minute (approximate almanac values; 27 Dec's pair
// is the one the published bounds imply): 24 Dec 07:10/17:30,
// 25 Dec 07:11/17:31, 26 Dec 07:11/17:32, 27 Dec 07:12/17:33, 28 Dec 07:12/17:33,
// 29 Dec 07:13/17:34, 30 Dec 07:13/17:35, 31 Dec 07:14/17:35; the daytime of 27 Dec is then
// 10 h 21 min, one third 3 h 27 min (to 10:39), one fifth 2 h 4.2 min (to 09:16).
// The tithis after Dvadasi are approximate (only their order against the sunrises matters):
// Trayodasi to 29 Dec 03:32, Caturdasi to 30 Dec 04:01, Amavasya to 31 Dec 03:56.
TEST(FastRules, SaphalaEkadasi2024NewDelhi) {
  TimelineBuilder b(8, "07:10", "17:30", 5.5);  // day 0 = 24 Dec 2024
  const char* sun[][2] = {{"07:10", "17:30"}, {"07:11", "17:31"}, {"07:11", "17:32"},
                          {"07:12", "17:33"}, {"07:12", "17:33"}, {"07:13", "17:34"},
                          {"07:13", "17:35"}, {"07:14", "17:35"}};
  for (int day = 0; day < 8; ++day) b.Sunrise(day, sun[day][0]).Sunset(day, sun[day][1]);
  b.Tithi(10, "0 20:00").Tithi(11, "1 22:29").Tithi(12, "3 00:43").Tithi(13, "4 02:26");
  b.Tithi(14, "5 03:32").Tithi(15, "6 04:01").Tithi(16, "7 03:56");
  for (ParanaEnd end : {ParanaEnd::Third, ParanaEnd::Fifth}) {
    SCOPED_TRACE(OptionName(end));
    FastOptions options;
    options.paranaEnd = end;
    const PaksaFast fast = DecideOne(b.Build(), options);
    EXPECT_EQ(fast.kind, FastKind::Ekadasi);
    EXPECT_FALSE(fast.viddha);
    EXPECT_EQ(fast.ekadasiDay, 2u);                          // 26 Dec
    EXPECT_EQ(fast.fastDay, std::optional<std::size_t>(2));  // 26 Dec
    ASSERT_TRUE(fast.parana.has_value());
    EXPECT_EQ(fast.parana->day, 3u);  // 27 Dec
    EXPECT_EQ(Clock(b, fast.parana->start.utJd), "3 07:12");
    EXPECT_EQ(fast.parana->start.reason, BoundReason::Sunrise);
    // To the nearest minute: 10:39:00 and 09:16:12.
    EXPECT_EQ(Clock(b, fast.parana->end.utJd), end == ParanaEnd::Third ? "3 10:39" : "3 09:16");
    EXPECT_EQ(fast.parana->end.reason,
              end == ParanaEnd::Third ? BoundReason::ThirdOfDaytime : BoundReason::FifthOfDaytime);
    EXPECT_FALSE(fast.parana->noDvadasiBound);
    // Every Mahadvadasi test was applied and failed.
    ASSERT_EQ(fast.checks.size(), 5u);
    for (std::size_t i = 1; i < fast.checks.size(); ++i) EXPECT_FALSE(fast.checks[i].holds);
  }
}

// Over a long regular timeline every paksa is decided once, in order, with its fast on d or
// d + 1 and its parana on the day after the fast.
TEST(FastRules, EveryPaksaOfALongTimelineOnce) {
  constexpr int Days = 400;
  TimelineBuilder b(Days);
  // Tithis of 23 h 37 min from day 0 03:00: 16 of them every 15.7 days.
  const double tithiDays = (23 * 60 + 37) / 1440.0;
  const double first = b.At("0 03:00");
  int index = 1;
  int count = 0;
  for (double t = first; t < b.At("399 00:00"); t += tithiDays, index = index % 30 + 1, ++count)
    b.Tithi(index, t);
  const DayTimeline timeline = b.Build();
  FastOptions options;
  options.naksatraMahadvadasi = NaksatraMahadvadasi::Off;
  const FastDecisions decisions = DecideFasts(timeline, options);
  ASSERT_FALSE(decisions.fault.has_value());
  // Two Ekadasis per 30 tithis; the last one or two may be cut by the timeline's end.
  const std::size_t ekadasis = static_cast<std::size_t>(count / 15);
  EXPECT_GE(decisions.paksas.size() + 2, ekadasis);
  EXPECT_LE(decisions.paksas.size(), ekadasis);
  for (std::size_t i = 0; i < decisions.paksas.size(); ++i) {
    const PaksaFast& fast = decisions.paksas[i];
    ASSERT_TRUE(fast.fastDay.has_value());
    EXPECT_TRUE(*fast.fastDay == fast.ekadasiDay || *fast.fastDay == fast.ekadasiDay + 1);
    EXPECT_EQ(fast.parana->day, *fast.fastDay + 1);
    EXPECT_EQ(fast.brightPaksa, i % 2 == 1);
    if (i > 0) {
      EXPECT_GT(fast.ekadasiDay, decisions.paksas[i - 1].ekadasiDay);
    }
  }
}

TEST(FastRules, TimelineOutOfOrderIsAFault) {
  DayTimeline tithisBackwards = Paksa(DarkEkadasi, "2 03:00", "3 02:00", "4 01:00").Build();
  std::swap(tithisBackwards.tithis[1], tithisBackwards.tithis[2]);
  DayTimeline skipped = Paksa(DarkEkadasi, "2 03:00", "3 02:00", "4 01:00").Build();
  skipped.tithis[2].index = 14;
  DayTimeline sunrises = Paksa(DarkEkadasi, "2 03:00", "3 02:00", "4 01:00").Build();
  std::swap(sunrises.days[3], sunrises.days[4]);
  for (const DayTimeline* timeline : {&tithisBackwards, &skipped, &sunrises}) {
    const FastDecisions decisions = DecideFasts(*timeline);
    EXPECT_EQ(decisions.fault, std::optional(Fault::TimelineOutOfOrder));
    EXPECT_TRUE(decisions.paksas.empty());
  }
}

// A paksa cut by the end of the timeline is left out, not guessed.
TEST(FastRules, PaksaBeyondTheTimelineIsLeftOut) {
  TimelineBuilder b(4);  // days 0-3: no sunrise of day 4 for the Vyanjuli test
  b.Tithi(10, "1 07:00").Tithi(11, "2 03:00").Tithi(12, "3 02:00").Tithi(13, "4 01:00");
  b.Tithi(14, "5 00:00").Tithi(15, "6 00:00").Tithi(16, "7 00:00");
  const FastDecisions decisions = DecideFasts(b.Build());
  EXPECT_FALSE(decisions.fault.has_value());
  EXPECT_TRUE(decisions.paksas.empty());
}

TEST(FastRules, OptionNamesParseBack) {
  for (Vedha v : {Vedha::Arunodaya, Vedha::Sunrise}) EXPECT_EQ(ParseVedha(OptionName(v)), v);
  for (ParanaEnd v : {ParanaEnd::Third, ParanaEnd::Fifth})
    EXPECT_EQ(ParseParanaEnd(OptionName(v)), v);
  for (Harivasara v : {Harivasara::Off, Harivasara::On})
    EXPECT_EQ(ParseHarivasara(OptionName(v)), v);
  for (NaksatraMahadvadasi v :
       {NaksatraMahadvadasi::Hemadri, NaksatraMahadvadasi::Nirnayasindhu, NaksatraMahadvadasi::Off})
    EXPECT_EQ(ParseNaksatraMahadvadasi(OptionName(v)), v);
  EXPECT_EQ(OptionName(Vedha::Arunodaya), "arunodaya");
  EXPECT_EQ(OptionName(ParanaEnd::Fifth), "fifth");
  EXPECT_EQ(OptionName(NaksatraMahadvadasi::Nirnayasindhu), "nirnayasindhu");
  for (std::string_view bad : {"", "Arunodaya", "third ", "1/3", "yes"}) {
    EXPECT_FALSE(ParseVedha(bad).has_value()) << bad;
    EXPECT_FALSE(ParseParanaEnd(bad).has_value()) << bad;
    EXPECT_FALSE(ParseHarivasara(bad).has_value()) << bad;
    EXPECT_FALSE(ParseNaksatraMahadvadasi(bad).has_value()) << bad;
  }
  // The defaults.
  const FastOptions defaults;
  EXPECT_EQ(defaults.vedha, Vedha::Arunodaya);
  EXPECT_EQ(defaults.paranaEnd, ParanaEnd::Third);
  EXPECT_EQ(defaults.harivasara, Harivasara::Off);
  EXPECT_EQ(defaults.naksatraMahadvadasi, NaksatraMahadvadasi::Hemadri);
}

TEST(FastRules, KindAndReasonNames) {
  const std::vector<std::string_view> kinds = {
      "ekadasi", "viddha", "unmilani", "vyanjuli",   "trisprsa",    "paksavardhini",
      "jaya",    "vijaya", "jayanti",  "papanasini", "undetermined"};
  for (std::size_t i = 0; i < kinds.size(); ++i)
    EXPECT_EQ(FastKindName(static_cast<FastKind>(i)), kinds[i]);
  const std::vector<std::string_view> reasons = {"sunrise",           "end-of-ekadasi",
                                                 "end-of-harivasara", "third-of-daytime",
                                                 "fifth-of-daytime",  "end-of-dvadasi"};
  for (std::size_t i = 0; i < reasons.size(); ++i)
    EXPECT_EQ(BoundReasonName(static_cast<BoundReason>(i)), reasons[i]);
  EXPECT_FALSE(IsMahadvadasi(FastKind::Viddha));
  EXPECT_TRUE(IsMahadvadasi(FastKind::Trisprsa));
  EXPECT_TRUE(IsMahadvadasi(FastKind::Papanasini));
}

}  // namespace
}  // namespace tithi
