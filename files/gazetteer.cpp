// The gazetteer, read from libgeonames.
#include "files/gazetteer.h"

#include <geonames.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "files/text_fold.h"

namespace tithi {

namespace {

// Mean radius of the Earth in km (IUGG).
constexpr double EarthRadiusKm = 6371.0;

// A library text, "" for null.
std::string Text(const gchar* text) {
  return text != nullptr ? std::string(text) : std::string();
}

// Whether folded `text` begins with folded `prefix` or has a word (after a space) that does.
bool HasWordPrefix(std::string_view text, std::string_view prefix) {
  // `at` steps through the word starts: for "new york" and "yo" the test fails at 0, the space is
  // found at 3 and the test at 4 succeeds. The rest of the text is compared, not one word, so a
  // prefix may itself contain spaces.
  for (std::size_t at = 0; at != std::string_view::npos;) {
    if (text.substr(at).starts_with(prefix)) return true;
    at = text.find(' ', at);
    if (at != std::string_view::npos) ++at;
  }
  return false;
}

}  // namespace

std::string PlaceTitle(std::string_view name, std::string_view region, std::string_view country) {
  std::string out(name);
  std::string_view last = name;
  for (const std::string_view part : {region, country}) {
    // `last` is the last part written, so an empty region is passed over and the country is then
    // compared with the name itself.
    if (part.empty() || FoldName(part) == FoldName(last)) continue;
    out += ", ";
    out += part;
    last = part;
  }
  return out;
}

double GreatCircleKm(GeoPlace a, GeoPlace b) {
  constexpr double radians = std::numbers::pi / 180;
  const double phi1 = a.latitudeDegrees * radians, phi2 = b.latitudeDegrees * radians;
  const double dPhi = phi2 - phi1;
  // The difference needs no wrapping at the 180th meridian: 179 and -179 differ by 358 degrees,
  // and the squared sine of half of that, 179 degrees, equals that of 1 degree.
  const double dLambda = (b.longitudeDegrees - a.longitudeDegrees) * radians;
  const double h = std::sin(dPhi / 2) * std::sin(dPhi / 2) +
                   std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
  // Rounding can lift the root just above 1 for opposite points, where asin would give NaN.
  return 2 * EarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

Gazetteer Gazetteer::Load() {
  std::vector<GazetteerCity> cities;
  const gint count = geonames_get_n_cities();
  // A negative count would become a huge size once converted, so it reserves nothing.
  cities.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (gint i = 0; i < count; ++i) {
    GeonamesCity* city = geonames_get_city(i);
    if (city == nullptr) continue;
    // Text copies each string, so nothing in the list refers to the library's record when it is
    // freed below.
    cities.push_back({Text(geonames_city_get_name(city)), Text(geonames_city_get_state(city)),
                      Text(geonames_city_get_country(city)),
                      Text(geonames_city_get_country_code(city)),
                      Text(geonames_city_get_timezone(city)),
                      {geonames_city_get_latitude(city), geonames_city_get_longitude(city)},
                      geonames_city_get_population(city)});
    geonames_city_free(city);
  }
  return Gazetteer(std::move(cities));
}

Gazetteer::Gazetteer(std::vector<GazetteerCity> cities) {
  // Sorted by index, so that each city is moved once.
  std::vector<std::size_t> order(cities.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Equal populations keep their given order. The comparison reads `cities`, so the moves out of
  // it wait until the sort is done.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return cities[a].population > cities[b].population;
  });
  cities_.reserve(cities.size());
  for (const std::size_t i : order) cities_.push_back(std::move(cities[i]));
  folded_.reserve(cities_.size());
  // Folded after the reordering, so that folded_[i] belongs to cities_[i]; the searches below rely
  // on this pairing.
  for (const GazetteerCity& city : cities_) folded_.push_back(FoldName(city.name));
}

// The pointers returned here and by the other searches point into cities_, so they must not
// outlive its elements.
std::vector<const GazetteerCity*> Gazetteer::Named(std::string_view name) const {
  std::vector<const GazetteerCity*> out;
  const std::string whole = FoldName(name);
  if (whole.empty()) return out;
  for (std::size_t i = 0; i < cities_.size(); ++i)
    if (folded_[i] == whole) out.push_back(&cities_[i]);
  const std::size_t comma = name.rfind(',');
  // The qualifier is tried only when the whole text names no city, so a name that itself contains
  // a comma wins over the split.
  if (!out.empty() || comma == std::string_view::npos) return out;
  const std::string city = FoldName(name.substr(0, comma));
  const std::string qualifier = FoldName(name.substr(comma + 1));
  if (city.empty() || qualifier.empty()) return out;
  for (std::size_t i = 0; i < cities_.size(); ++i) {
    if (folded_[i] != city) continue;
    const GazetteerCity& c = cities_[i];
    // The whole region or country, its first letters (two at least: "ON" for Ontario, "ID"
    // for Idaho), or the country code.
    const auto names = [&](const std::string& part) {
      const std::string folded = FoldName(part);
      return folded == qualifier || (qualifier.size() >= 2 && folded.starts_with(qualifier));
    };
    if (names(c.region) || names(c.country) || FoldName(c.countryCode) == qualifier)
      out.push_back(&c);
  }
  return out;
}

std::vector<const GazetteerCity*> Gazetteer::Matching(std::string_view text,
                                                      std::size_t limit) const {
  std::vector<const GazetteerCity*> out;
  const std::string wanted = FoldName(text);
  if (wanted.empty()) return out;
  // Since cities_ runs from the most populous down, stopping at `limit` drops only the smaller
  // matches.
  for (std::size_t i = 0; i < cities_.size() && out.size() < limit; ++i)
    if (HasWordPrefix(folded_[i], wanted)) out.push_back(&cities_[i]);
  return out;
}

NearestCity Gazetteer::Nearest(GeoPlace place) const {
  NearestCity out;
  for (const GazetteerCity& city : cities_) {
    const double km = GreatCircleKm(place, city.place);
    // The null test admits the first city, which could not beat the initial distance of 0. At
    // equal distances the earlier, at least as populous, city stays.
    if (out.city == nullptr || km < out.distanceKm) out = {&city, km};
  }
  return out;
}

}  // namespace tithi
