#include "app/interactive.h"
namespace tithi { int RunInteractive(const WeekdayTable&) { return 0; } }
