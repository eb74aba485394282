// The gazetteer: GeoNames' cities of over 15,000 people (about 24,000), each with its
// region, country, zone of the time-zone database and population, as the libgeonames
// library carries them (data CC-BY 4.0, GeoNames, geonames.org).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/sunrise.h"

namespace tithi {

// A city of the gazetteer.
struct GazetteerCity {
  std::string name;         // "Montreal", "São Paulo"
  std::string region;       // the first-level division: "Quebec" ("" when none)
  std::string country;      // "Canada"
  std::string countryCode;  // ISO 3166-1 alpha-2: "CA"
  std::string zoneName;     // "America/Toronto"
  GeoPlace place{};         // degrees, north and east positive
  std::uint32_t population = 0;
};

// "Montreal, Quebec, Canada": the name, the region and the country, each left out when
// empty or equal to the part before it ("Singapore", not "Singapore, Singapore").
std::string PlaceTitle(std::string_view name, std::string_view region, std::string_view country);

// The city nearest a place, and how far it lies.
struct NearestCity {
  const GazetteerCity* city = nullptr;  // null only for an empty gazetteer
  double distanceKm = 0;                // along the great circle, on a sphere of 6371.0 km
};

// Great-circle distance in km between two places, on a sphere of mean radius 6371.0 km, by
// the haversine formula. Reference: R. W. Sinnott, "Virtues of the Haversine", Sky and
// Telescope 68 (2), 1984, p. 159.
double GreatCircleKm(GeoPlace a, GeoPlace b);

// The cities, loaded whole and kept with their folded names (FoldName).
class Gazetteer {
 public:
  // The gazetteer of the linked libgeonames (about 24,000 cities; tens of ms).
  static Gazetteer Load();
  // A gazetteer of the given cities (for tests and fuzzing), ordered as given.
  explicit Gazetteer(std::vector<GazetteerCity> cities);

  // The cities named `name`, the most populous first. A name matches when it folds
  // (FoldName) to the city's folded name; "NAME, QUALIFIER" (split at the last comma) also
  // matches a city NAME whose region or country folds to QUALIFIER or begins with it (two
  // letters at least), or whose country code is QUALIFIER ("Moscow, Idaho", "Moscow, ID",
  // "Toronto, ON", "London, CA"; "Washington, D.C." matches by its whole name).
  std::vector<const GazetteerCity*> Named(std::string_view name) const;

  // Up to `limit` cities whose folded name begins with folded `text` or has a word that
  // does, the most populous first; none for an empty text.
  std::vector<const GazetteerCity*> Matching(std::string_view text, std::size_t limit) const;

  // The city nearest `place` (degrees), by GreatCircleKm.
  NearestCity Nearest(GeoPlace place) const;

  const std::vector<GazetteerCity>& Cities() const { return cities_; }
  // FoldName of Cities()[i].name.
  const std::vector<std::string>& FoldedNames() const { return folded_; }

 private:
  std::vector<GazetteerCity> cities_;  // the most populous first
  std::vector<std::string> folded_;
};

}  // namespace tithi
