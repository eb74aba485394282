// Helpers shared by the test programs: CSV records, file bytes, table file bytes, shell
// quoting and commands, temporary folders, and a working folder in which the built programs
// run as a script would run them. The faulty file systems are in file_ops.h, the screen
// helpers in screens.h.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace tithi::testing {

namespace fs = std::filesystem;

// The fields of one CSV record (RFC 4180: commas, double quotes doubled inside quoted
// fields; a CR outside quotes dropped; no field of the tests' files spans lines).
inline std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

// The records of a CSV text, the header row first: one record a line, each ending in CR LF
// (RFC 4180); a text left after the last CR LF is a failure of the calling test.
inline std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = text.find("\r\n", begin);
    EXPECT_NE(end, std::string::npos) << "a record without CR LF: " << text.substr(begin);
    if (end == std::string::npos) break;
    records.push_back(CsvFields(text.substr(begin, end - begin)));
    begin = end + 2;
  }
  return records;
}

// The data rows of a CSV text as column name -> value, named by its header row; a row with
// another number of fields than the header is a failure of the calling test.
inline std::vector<std::map<std::string, std::string>> CsvRows(const std::string& text) {
  const std::vector<std::vector<std::string>> records = CsvRecords(text);
  std::vector<std::map<std::string, std::string>> rows;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const std::vector<std::string>& fields = records[r];
    EXPECT_EQ(fields.size(), records[0].size()) << "row " << r;
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < records[0].size() && i < fields.size(); ++i)
      row[records[0][i]] = fields[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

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

// Runs `command` in the shell; returns its standard output and sets `status` (when given) to
// its exit status, -1 when it did not exit normally.
inline std::string Shell(const std::string& command, int* status = nullptr) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status != nullptr) *status = -1;
    return output;
  }
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  const int raw = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return output;
}

// The bytes of the intercalary table `records` in the table file's format: each record's
// four bytes, least significant first.
inline std::string TableBytes(const std::vector<float>& records) {
  std::string bytes;
  for (const float v : records) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    for (int b = 0; b < 4; ++b) bytes += static_cast<char>((bits >> (8 * b)) & 0xFF);
  }
  return bytes;
}

struct RunResult {
  int status;       // exit status, -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// A fresh folder under the system's temporary folder, named `prefix` and six random
// characters, removed with everything in it at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "tithi_test_") {
    std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }

  // Writes `bytes` to the file `name` in the folder and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const fs::path file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }

 private:
  fs::path path_;
};

// Empty folders of the test program in place of the user's and the system's: HOME, the XDG
// data and configuration folders and the installed data folder (TITHI_INSTALLED_DATA_DIR)
// of the test process, and so of every program a test runs, name empty folders of their
// own, so that no test sees the user's files or those of an installed tithi. CTest sets the
// same variables (tests/CMakeLists.txt); this covers a test program run by hand. Set before
// main; the folders are removed at exit.
class CleanDataEnvironment {
 public:
  CleanDataEnvironment() {
    std::string pattern = (fs::temp_directory_path() / "tithi_env_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                             "XDG_CONFIG_DIRS", "TITHI_INSTALLED_DATA_DIR"}) {
      const fs::path folder = root_ / name;
      fs::create_directory(folder);
      setenv(name, folder.c_str(), 1);
    }
  }
  ~CleanDataEnvironment() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  CleanDataEnvironment(const CleanDataEnvironment&) = delete;
  CleanDataEnvironment& operator=(const CleanDataEnvironment&) = delete;

 private:
  fs::path root_;
};
inline const CleanDataEnvironment cleanDataEnvironment;

// Copies TITHI.NAM and TITHI.PUR of the build's run folder `edition` (en, ru) into `folder`.
inline void CopyDataFiles(const fs::path& folder, const std::string& edition = "en") {
  for (const char* name : {"TITHI.NAM", "TITHI.PUR"})
    fs::copy_file(fs::path(TITHI_BINARY_DIR) / ("run-" + edition) / name, folder / name);
}

// A temporary working folder holding copies of a run folder's data files.
class WorkFolder : public TempFolder {
 public:
  // Creates the folder and copies the data files of run folder `edition` (en, ru) into it.
  explicit WorkFolder(const std::string& edition = "en") : TempFolder("tithi_batch_") {
    CopyDataFiles(path(), edition);
  }

  // Runs `program` with `arguments` in the folder, standard input empty.
  RunResult Run(const std::string& program, const std::vector<std::string>& arguments) const {
    std::string command = "cd " + Quoted(path().string()) + " && " + Quoted(program);
    for (const std::string& a : arguments) command += " " + Quoted(a);
    const fs::path out = path() / ".stdout", err = path() / ".stderr";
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
    for (const auto& entry : fs::recursive_directory_iterator(path())) {
      if (!entry.is_regular_file()) continue;
      const std::string name = fs::relative(entry.path(), path()).string();
      if (name != "TITHI.NAM" && name != "TITHI.PUR") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace tithi::testing
