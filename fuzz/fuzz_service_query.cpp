// libFuzzer program: fuzz::ServiceQuery on every input; a finding ends the run with its
// description.
#include <cstdio>
#include <cstdlib>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const tithi::fuzz::Finding finding = tithi::fuzz::ServiceQuery(data, size)) {
    std::fprintf(stderr, "finding: %s\n", finding->c_str());
    std::abort();
  }
  return 0;
}
