// Entry point of both editions: without arguments (or with only --ephemeris) the interactive
// program, with --serve the subscription service, with other arguments the batch mode.
#include "app/batch.h"
#include "app/edition.h"
#include "app/interactive.h"
#include "server/serve.h"

#ifndef TITHI_EDITION_RU
#define TITHI_EDITION_RU 0
#endif

int main(int argc, char** argv) {
  const tithi::Edition& edition = TITHI_EDITION_RU ? tithi::RussianEdition : tithi::EnglishEdition;
  if (argc == 1) return tithi::RunInteractive(edition);
  if (tithi::server::WantsServe(argc, argv)) return tithi::server::RunServe(argc, argv, edition);
  if (const auto method = tithi::InteractiveEphemeris(argc, argv))
    return tithi::RunInteractive(edition, *method);
  return tithi::RunBatch(argc, argv, edition);
}
