// Entry point of both editions: without arguments the interactive program, with arguments
// the batch mode.
#include "app/batch.h"
#include "app/interactive.h"
#include "data/tables.h"

#ifndef TITHI_EDITION_RU
#define TITHI_EDITION_RU 0
#endif

int main(int argc, char** argv) {
  const tithi::WeekdayTable& weekdays =
      TITHI_EDITION_RU ? tithi::WeekdayNamesRussian : tithi::WeekdayNamesEnglish;
  if (argc > 1) return tithi::RunBatch(argc, argv, weekdays);
  return tithi::RunInteractive(weekdays);
}
