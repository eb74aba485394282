// The batch mode's reading of number values (--tz, --months): a value is a plain decimal
// with nothing before or after it; anything else is refused rather than read as far as it
// goes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/plain_decimal.h"  // PlainDecimalValue

namespace tithi {


// What a --tz value is.
enum class ZoneValueKind {
  Hours,         // a plain decimal: hours, negative East of Greenwich; or an ISO 8601
                 // offset, positive East ("UTC+5:30", "UTC-05:00"), read as those hours
  ZoneName,      // shaped as a zone name: a letter first, then letters, digits, "/", "_",
                 // "-", "+" ("Asia/Kolkata", "Etc/GMT+5"), and not a word for a number
  NotAZoneName,  // begins as a zone name does (a letter or "/") but is none: holds other
                 // characters ("/etc/passwd", "Asia Kolkata")
  NotANumber,    // anything else: looks like a number but is no plain decimal ("5,5",
                 // "nan", "1e1", "-inf", "5h"), or is empty
};
struct ZoneValue {
  ZoneValueKind kind = ZoneValueKind::NotANumber;
  double hours = 0;  // for Hours
  // The text may name a place of --place ("Toronto", "New Delhi", "São Paulo": letters of
  // any script, blanks, ".", ",", "-", "'"): a ZoneName that is no zone of the database,
  // or a NotAZoneName, is then looked up as a place (PlaceZoneName) before it is refused.
  bool mayNamePlace = false;
};

// Classifies a --tz value. "UTC+5:30" gives the hours -5.5, as "--tz -5.5" does. A text
// that reads as a zone name once blanks, "." and "/" before it are passed over ("
// Europe/London", "./Europe/London") is a NotAZoneName, refused as a zone name is.
ZoneValue ClassifyZoneValue(std::string_view text);

// The refusal of --tz `given` (after "--tz: "), a zone name that is none of `names` (the
// system's, SystemZoneNames()) or a text shaped almost like one: one wording for each such
// slip, with the closest of `names` (ClosestZoneNames): "no zone \"Europe/london\" in the
// system's time-zone database (closest: Europe/London; or hours -12..12, negative East)".
// Control characters of `given` show as visible escapes.
std::string UnknownZoneText(std::string_view given, const std::vector<std::string>& names);

}  // namespace tithi
