// The built programs look for their data files in order and name every folder tried.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/support.h"

namespace tithi {
namespace {

namespace fs = std::filesystem;
using testing::RunResult;
using testing::TempFolder;
using testing::WorkFolder;

// Runs the built programs through `env` in a scratch folder and compares exit status and standard
// error with exact expected text. One test makes two folders compete for the same name file; the
// other leaves no copy to be found, so the failure lists the search order. This compiled-in folder
// ends that list.
const std::string Installed = TITHI_INSTALLED_DATA_DIR;

TEST(DataSearch, TheCurrentFolderComesBeforeTheUsersFolder) {
  WorkFolder folder;
  const fs::path user = folder.path() / "user";
  fs::create_directories(user / "tithi");
  std::ofstream(user / "tithi" / "TITHI.NAM") << "one\r\ntwo\r\n";  // too short to be used
  const std::vector<std::string> run = {"XDG_DATA_HOME=" + user.string(), "XDG_DATA_DIRS=/none",
                                        std::string(TITHI_BINARY_DIR) + "/tithi", "--months", "0"};
  const RunResult here = folder.Run("env", run);
  EXPECT_EQ(here.status, 0) << here.err;
  // With the work folder's own copy gone, the same command reaches the user's folder. The two-line
  // file there ends the run with an error naming its full path, so a damaged file is reported and
  // not passed over.
  fs::remove(folder.path() / "TITHI.NAM");
  const RunResult there = folder.Run("env", run);
  EXPECT_EQ(there.status, 1);
  EXPECT_EQ(there.err,
            "tithi: " + (user / "tithi" / "TITHI.NAM").string() + ": Input past end of file\n");
}

// The folders named, the last being the installed one: the folder TITHI_INSTALLED_DATA_DIR
// names (an empty one of the test's), and without it the one compiled in (left out when
// tithi is installed there, as a test may not read an installed data file).
TEST(DataSearch, AMissingNameFileNamesEveryFolderTried) {
  const TempFolder moved("tithi_installed_");
  std::vector<std::string> installedFolders = {moved.path().string()};
  if (!fs::exists(Installed + "/TITHI.NAM")) installedFolders.push_back(Installed);
  for (const std::string& installed : installedFolders) {
    SCOPED_TRACE(installed);
    const struct {
      const char* program;
      std::string message;
    } cases[] = {
        {"tithi",
         "tithi: TITHI.NAM: File not found (looked in: ., ~/.local/share/tithi, /a/tithi, "
         "/b/tithi, " +
             installed + ")\n"},
        {"tithi-ru",
         "tithi-ru: TITHI.NAM: File not found (looked in: ., ~/.local/share/tithi/ru, "
         "/a/tithi/ru, /b/tithi/ru, " +
             installed + "/ru)\n"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.program);
      WorkFolder folder;
      fs::remove(folder.path() / "TITHI.NAM");
      const std::string program = std::string(TITHI_BINARY_DIR) + "/" + c.program;
      // Batch mode and the interactive program (which stops before touching the terminal).
      for (const std::vector<std::string>& arguments :
           {std::vector<std::string>{"--months", "0"}, std::vector<std::string>{}}) {
        std::vector<std::string> run = {"-u",
                                        "XDG_DATA_HOME",
                                        "-u",
                                        "TITHI_INSTALLED_DATA_DIR",
                                        "HOME=" + folder.path().string(),
                                        "XDG_DATA_DIRS=/a:/b"};
        if (installed != Installed) run.push_back("TITHI_INSTALLED_DATA_DIR=" + installed);
        run.push_back(program);
        run.insert(run.end(), arguments.begin(), arguments.end());
        const RunResult result = folder.Run("env", run);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.message);
      }
      EXPECT_TRUE(folder.ReportFiles().empty());
    }
  }
}

}  // namespace
}  // namespace tithi
