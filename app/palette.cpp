// The title line and the screen set-up of the program.
#include "app/palette.h"

#include "app/version.h"

namespace tithi {

const std::string TitleText =
    std::string(3, '\0') + "Soramel V" TITHI_VERSION " (28.02.1997)" + std::string(3, '\0');

// Defined after TitleText, in the same file, so that TitleText is built first.
const std::string PreciseTitleText = TitleText + "precise ephemeris";

ScreenSetUp ProgramScreenSetUp(EphemerisKind method) {
  ScreenSetUp setUp;
  setUp.paletteIndex = 5;
  setUp.paletteValue = 28;
  setUp.titleRow = 1;
  setUp.titleCol = 17;
  setUp.titleFg = 5;
  setUp.titleBg = 0;
  setUp.title = method == EphemerisKind::Classical ? TitleText : PreciseTitleText;
  return setUp;
}

}  // namespace tithi
