// Helpers shared by the test programs: file bytes, shell quoting, and a temporary working
// folder in which the built programs run as a script would run them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tithi::testing {

namespace fs = std::filesystem;

// Whole content of a file ("" when it is missing).
inline std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `text` quoted for the shell.
inline std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct RunResult {
  int status;       // exit status, -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// A temporary working folder holding copies of the English run folder's data files.
class WorkFolder {
 public:
  // Creates the folder and copies TITHI.NAM and TITHI.PUR of run folder `edition` (en, ru)
  // into it.
  explicit WorkFolder(const std::string& edition = "en") {
    std::string pattern = (fs::temp_directory_path() / "tithi_batch_XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    path_ = pattern;
    for (const char* name : {"TITHI.NAM", "TITHI.PUR"})
      fs::copy_file(fs::path(TITHI_BINARY_DIR) / ("run-" + edition) / name, path_ / name);
  }
  // Removes the folder with everything in it.
  ~WorkFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

  // Runs `program` with `arguments` in the folder, standard input empty.
  RunResult Run(const std::string& program, const std::vector<std::string>& arguments) const {
    std::string command = "cd " + Quoted(path_.string()) + " && " + Quoted(program);
    for (const std::string& a : arguments) command += " " + Quoted(a);
    const fs::path out = path_ / ".stdout", err = path_ / ".stderr";
    command += " </dev/null >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
    const int raw = std::system(command.c_str());
    RunResult result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, FileBytes(out), FileBytes(err)};
    fs::remove(out);
    fs::remove(err);
    return result;
  }

  // Names of the files in the folder, sorted, the data files left out.
  std::vector<std::string> ReportFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(path_)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = fs::relative(entry.path(), path_).string();
      if (name != "TITHI.NAM" && name != "TITHI.PUR") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path path_;
};

}  // namespace tithi::testing
