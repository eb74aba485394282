// A day calendar for many places at once: the places of the run (every --place given, or
// every place of a --places-run file), each with the file its calendar is written to,
// named after the place; the lunar months are computed once for all of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_options.h"
#include "app/day_request.h"
#include "files/data_paths.h"

namespace tithi {

// The file stem of the place named `name` (UTF-8): the name folded (FoldName: accents off,
// "São Paulo" as "sao paulo"), Russian and Ukrainian Cyrillic letters in Latin ones
// ("Москва" as "moskva"), then upper-case ASCII letters and digits kept, every other run
// of characters one "_", none at either end ("SAO_PAULO", "WASHINGTON_DC", "MOSKVA");
// "PLACE" when nothing is left (a name in another script).
std::string PlaceFileStem(std::string_view name);

// The file stems of `names`, in order: PlaceFileStem of each, a stem met before given
// "-2", "-3", ... in the order met (TORONTO, TORONTO-2), each of them distinct.
std::vector<std::string> UniquePlaceStems(const std::vector<std::string>& names);

// One place of a run over several places.
struct RunPlace {
  DayPlace place;
  std::string outputPath;  // its file: the folder of --output, the stem, the format's end
  int line = 0;            // its line of the --places-run file (1-based); 0 for --place
};

// The places of a run over several places, or the refusal of the first that cannot be
// one (exit status 2 for a bad --place value, 1 for a file fault).
struct RunPlaces {
  std::vector<RunPlace> places;
  std::optional<DayPlaceRefusal> refusal;  // the message names the option or the file
};

// The places `options` name (RunsOverPlaces): each --place value resolved as
// ResolveDayPlace does (the places file of --places, or the one found in the data folders
// of `environment`), or every place of the --places-run file read whole, each zone known
// to the system's database (else a fault of the file's line, exit status 1); with their
// files in options.outputFolder, stem by UniquePlaceStems of the names as given (of
// coordinates: the degrees with their hemisphere letters, "43_65N_79_38W"), the end of
// options.format (".TXT", ".csv", ...). A file without places is refused (1).
RunPlaces ResolveRunPlaces(const BatchArguments& options, PlaceSearch& search);

}  // namespace tithi
