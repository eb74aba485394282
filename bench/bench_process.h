// The built program run as a whole process, for the benchmarks that time it from start-up to
// exit.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tithi {

// Runs the built program with `arguments` in the English run folder of the build, its streams
// to /dev/null. With `installedDataDir` that folder stands for the installed data folder
// (TITHI_INSTALLED_DATA_DIR); without it the variable is left as it is. False when the program
// cannot start or does not exit with 0.
inline bool RunBuiltTithi(const std::vector<std::string>& arguments,
                          const char* installedDataDir = nullptr) {
  std::vector<std::string> copies = arguments;
  std::string program = TITHI_BINARY_DIR "/tithi";
  std::vector<char*> argv{program.data()};
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || chdir(TITHI_BINARY_DIR "/run-en") != 0) _exit(126);
    if (installedDataDir) setenv("TITHI_INSTALLED_DATA_DIR", installedDataDir, 1);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tithi
