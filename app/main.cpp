// Entry point of both editions: without arguments the interactive program, with arguments
// the batch mode.
#include "app/batch.h"
#include "app/edition.h"
#include "app/interactive.h"

#ifndef TITHI_EDITION_RU
#define TITHI_EDITION_RU 0
#endif

int main(int argc, char** argv) {
  const tithi::Edition& edition = TITHI_EDITION_RU ? tithi::RussianEdition : tithi::EnglishEdition;
  if (argc > 1) return tithi::RunBatch(argc, argv, edition);
  return tithi::RunInteractive(edition);
}
