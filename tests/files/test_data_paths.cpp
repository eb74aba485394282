// The search for the data files: the folders in their order, the first regular file, and
// the line that names every folder tried.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/data_paths.h"

namespace tithi {
namespace {

namespace fs = std::filesystem;
using Folders = std::vector<std::string>;

// Each row gives the whole expected list, so an extra folder, a repeat or a changed order fails.
// The current folder comes first and takes no subfolder. User and system folders get /tithi added,
// the installed folder is used as given, and the subfolder follows in each of these.
TEST(DataFolders, FollowTheCurrentFolderTheUserTheSystemAndTheInstallation) {
  const struct {
    const char* what;
    // The values are the user's data folder, the colon-separated system folders, the home folder
    // and the installed folder. In the third row ::rel/dir:/a//: holds empty entries, rel/dir and
    // /a//; only /a// is absolute, so it alone gives a folder, /a/tithi. The relative user folder
    // rel gives way to .local/share under the home.
    DataEnvironment environment;
    const char* subfolder;
    Folders folders;
  } cases[] = {
      {"defaults",
       {"", "", "/home/al", "/opt/t/share/tithi"},
       "",
       {".", "/home/al/.local/share/tithi", "/usr/local/share/tithi", "/usr/share/tithi",
        "/opt/t/share/tithi"}},
      {"variables set",
       {"/x/data", "/a:/b/", "/home/al", "/opt/t/share/tithi"},
       "",
       {".", "/x/data/tithi", "/a/tithi", "/b/tithi", "/opt/t/share/tithi"}},
      {"relative and empty entries are ignored",
       {"rel", "::rel/dir:/a//:", "/home/al/", "/opt/t/share/tithi"},
       "",
       {".", "/home/al/.local/share/tithi", "/a/tithi", "/opt/t/share/tithi"}},
      {"no home, no user folder",
       {"", "/a", "", "/opt/t/share/tithi"},
       "",
       {".", "/a/tithi", "/opt/t/share/tithi"}},
      {"repeats are tried once",
       {"/usr/share", "", "/home/al", "/usr/local/share/tithi"},
       "",
       {".", "/usr/share/tithi", "/usr/local/share/tithi"}},
      {"the subfolder of each but the current folder",
       {"", "/a", "/home/al", "/opt/t/share/tithi"},
       "ru",
       {".", "/home/al/.local/share/tithi/ru", "/a/tithi/ru", "/opt/t/share/tithi/ru"}},
      {"the subfolder given with its slash",
       {"", "/a", "", "/opt/t/share/tithi"},
       "ru/",
       {".", "/a/tithi/ru", "/opt/t/share/tithi/ru"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DataFolders(c.environment, c.subfolder), c.folders);
  }
}

TEST(DataFolders, ComeFromTheProcessEnvironment) {
  setenv("XDG_DATA_HOME", "/from/home", 1);
  setenv("XDG_DATA_DIRS", "/from/dirs", 1);
  const DataEnvironment environment = ProcessDataEnvironment();
  EXPECT_EQ(environment.xdgDataHome, "/from/home");
  EXPECT_EQ(environment.xdgDataDirs, "/from/dirs");
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_DATA_DIRS");
  // An unset variable must arrive as an empty string, the value for which DataFolders takes its
  // defaults.
  EXPECT_EQ(ProcessDataEnvironment().xdgDataHome, "");
  // The installed folder: the compiled-in one unless TITHI_INSTALLED_DATA_DIR names another.
  const std::string saved = std::getenv("TITHI_INSTALLED_DATA_DIR") != nullptr
                                ? std::getenv("TITHI_INSTALLED_DATA_DIR")
                                : "";
  const struct {
    const char* value;  // nullptr: unset
    // Without quotes the name is the macro holding the compiled-in path; in quotes, as in the
    // setenv calls, it is the environment variable. An empty variable counts as unset.
    std::string folder;
  } cases[] = {{nullptr, TITHI_INSTALLED_DATA_DIR},
               {"", TITHI_INSTALLED_DATA_DIR},
               {"/moved/share/tithi", "/moved/share/tithi"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    if (c.value == nullptr) {
      unsetenv("TITHI_INSTALLED_DATA_DIR");
    } else {
      setenv("TITHI_INSTALLED_DATA_DIR", c.value, 1);
    }
    EXPECT_EQ(ProcessDataEnvironment().installedFolder, c.folder);
  }
  // If the variable was unset at the start, saved is empty and an empty value is put back, which
  // by the second row gives the same installed folder.
  setenv("TITHI_INSTALLED_DATA_DIR", saved.c_str(), 1);
}

// A temporary folder tree for the search, removed with everything in it.
class SearchTree {
 public:
  SearchTree() {
    std::string pattern = (fs::temp_directory_path() / "tithi_search_XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer, and root_
    // can be set only after the call.
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  // The error_code overloads report failure without throwing, since an exception leaving a
  // destructor would end the program. The owner's rights are restored on the root first, because
  // removal has to list and change that folder.
  ~SearchTree() {
    std::error_code ignored;
    fs::permissions(root_, fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }
  // The path of `relative` in the tree, its folder created.
  std::string Folder(const std::string& relative) const {
    // The argument must not start with a slash: joining an absolute path would drop root_ and
    // leave the tree. A folder that already exists is no error.
    fs::create_directories(root_ / relative);
    return (root_ / relative).string();
  }
  // Writes `text` to file `relative`; returns its path.
  std::string File(const std::string& relative, const std::string& text) const {
    fs::create_directories((root_ / relative).parent_path());
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the path is returned.
    std::ofstream(root_ / relative) << text;
    return (root_ / relative).string();
  }

 private:
  fs::path root_;
};

TEST(FindDataFile, TakesTheFirstRegularFileInOrder) {
  SearchTree tree;
  const std::string empty = tree.Folder("empty"), folder = tree.Folder("folder"),
                    first = tree.Folder("first"), second = tree.Folder("second");
  tree.Folder("folder/TITHI.NAM");  // a folder of that name is no data file
  tree.File("first/TITHI.NAM", "1");
  tree.File("second/TITHI.NAM", "2");
  tree.File("second/TITHI.PUR", "2");
  // For TITHI.NAM the search passes empty, which lacks it, and folder, where the name is a
  // directory, then stops at first. TITHI.PUR exists only in second, so each file name is searched
  // for on its own. The reversed list below shows that the caller's order decides.
  const Folders order = {empty, folder, first, second};
  EXPECT_EQ(FindDataFile("TITHI.NAM", order), first + "/TITHI.NAM");
  EXPECT_EQ(FindDataFile("TITHI.PUR", order), second + "/TITHI.PUR");
  EXPECT_EQ(FindDataFile("TITHI.NAM", {second, first}), second + "/TITHI.NAM");
  EXPECT_EQ(FindDataFile("NONE.NAM", order), std::nullopt);
  EXPECT_EQ(FindDataFile("TITHI.NAM", {}), std::nullopt);
  EXPECT_EQ(FindDataFile("TITHI.NAM", {empty, folder}), std::nullopt);
}

TEST(FindDataFile, NamesAFileOfTheCurrentFolderBare) {
  SearchTree tree;
  const fs::path previous = fs::current_path();
  // The current folder belongs to the whole process. It is set back at the end of the test, before
  // the destructor of tree removes the folder being worked in.
  fs::current_path(tree.Folder("work"));
  EXPECT_EQ(FindDataFile("TITHI.NAM", {"."}), std::nullopt);
  std::ofstream("TITHI.NAM") << "names";
  // The result carries no ./ prefix, unlike the folder/name form that other folders give.
  EXPECT_EQ(FindDataFile("TITHI.NAM", {".", tree.Folder("other")}), "TITHI.NAM");
  fs::current_path(previous);
}

// The home is shortened only where a folder name ends: /home/al matches /home/al/.local but not
// /home/alice. A trailing slash on the home changes nothing, and a home that is empty or just /
// shortens no path.
TEST(DataFileNotFoundText, NamesTheFileAndEveryFolderTriedHomeAsTilde) {
  const Folders folders = {".", "/home/al/.local/share/tithi", "/home/alice/tithi",
                           "/usr/share/tithi"};
  const struct {
    const char* home;
    const char* text;
  } cases[] = {
      {"/home/al",
       "TITHI.NAM: File not found (looked in: ., ~/.local/share/tithi, /home/alice/tithi, "
       "/usr/share/tithi)"},
      {"/home/al/",
       "TITHI.NAM: File not found (looked in: ., ~/.local/share/tithi, /home/alice/tithi, "
       "/usr/share/tithi)"},
      {"",
       "TITHI.NAM: File not found (looked in: ., /home/al/.local/share/tithi, "
       "/home/alice/tithi, /usr/share/tithi)"},
      {"/",
       "TITHI.NAM: File not found (looked in: ., /home/al/.local/share/tithi, "
       "/home/alice/tithi, /usr/share/tithi)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.home);
    EXPECT_EQ(DataFileNotFoundText("TITHI.NAM", folders, c.home), c.text);
  }
}

TEST(DataSearchHelpText, ListsTheOrderWithTheInstalledFolder) {
  const DataEnvironment environment{"", "", "/home/al", "/opt/t/share/tithi"};
  const std::string english = DataSearchHelpText(environment, "");
  const std::string russian = DataSearchHelpText(environment, "ru/");
  std::size_t at = 0;
  for (const char* step : {"current", "$XDG_DATA_HOME/tithi", "$XDG_DATA_DIRS",
                           "/usr/local/share:/usr/share", "/opt/t/share/tithi."}) {
    const std::size_t next = english.find(step, at);
    EXPECT_NE(next, std::string::npos) << step << " in order in:\n" << english;
    // Each search starts where the last match began, which makes the order count. After a miss the
    // position stays, so the remaining steps are still checked.
    at = next == std::string::npos ? at : next;
  }
  EXPECT_EQ(english.find("ru/"), std::string::npos);
  // Zero means that the Russian text begins with the complete English text; the subfolder remark
  // may only be added to it.
  EXPECT_EQ(russian.compare(0, english.size(), english), 0);
  EXPECT_NE(russian.find("ru/ subfolder"), std::string::npos) << russian;
}

}  // namespace
}  // namespace tithi
