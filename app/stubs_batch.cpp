#include "app/batch.h"
namespace tithi { int RunBatch(int, char**, const WeekdayTable&) { return 2; } }
