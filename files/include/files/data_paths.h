// Finding the data files (TITHI.NAM, TITHI.PUR): the current folder, then the user's and the
// system's data folders, then the folder the program was installed with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tithi {

// What the search depends on besides the file system: the process environment and the
// installed data folder. An empty string stands for an unset variable.
struct DataEnvironment {
  std::string xdgDataHome;      // $XDG_DATA_HOME
  std::string xdgDataDirs;      // $XDG_DATA_DIRS, folders separated by ":"
  std::string home;             // $HOME
  std::string installedFolder;  // the data folder of the installation, e.g. /usr/share/tithi
};

// The environment of this process, with the installed data folder compiled in, or the one
// $TITHI_INSTALLED_DATA_DIR names when it is set and not empty.
DataEnvironment ProcessDataEnvironment();

// The folders searched for a data file, in order: "." (the current folder), then
// $XDG_DATA_HOME/tithi (by default ~/.local/share/tithi), each folder of $XDG_DATA_DIRS with
// /tithi (by default /usr/local/share:/usr/share), and the installed folder. A non-empty
// `subfolder` ("ru") is appended to each folder but the current one. Relative entries of the
// variables are ignored, as are repeats of an earlier folder.
std::vector<std::string> DataFolders(const DataEnvironment& environment,
                                     std::string_view subfolder = "");

// The path of the first regular file `name` in `folders` (the bare name for "."), or nullopt
// when none of them holds one.
std::optional<std::string> FindDataFile(std::string_view name,
                                        const std::vector<std::string>& folders);

// The fault line for a data file found nowhere, e.g.
// "TITHI.NAM: File not found (looked in: ., ~/.local/share/tithi, /usr/share/tithi)";
// folders inside `home` are shown with "~".
std::string DataFileNotFoundText(std::string_view name, const std::vector<std::string>& folders,
                                 std::string_view home);

// Lines for --help: where the data files are looked for, in order, with the installed folder
// of `environment`; `subfolder` is the name file's subfolder (as for DataFolders).
std::string DataSearchHelpText(const DataEnvironment& environment, std::string_view subfolder);

}  // namespace tithi
