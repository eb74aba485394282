// The search for the data files over the current folder, the XDG data folders and the
// installed data folder.
#include "files/data_paths.h"

#include <sys/stat.h>

#include <cstdlib>
#include <unordered_set>
#include <utility>

#ifndef TITHI_INSTALLED_DATA_DIR
#define TITHI_INSTALLED_DATA_DIR "/usr/local/share/tithi"
#endif

namespace tithi {

namespace {

// The folder of the program's own data inside an XDG base folder.
constexpr std::string_view ProgramFolder = "tithi";

// The value of variable `name`, "" when it is unset.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// `folder` without its trailing slashes ("/" stays "/").
std::string WithoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// `folder` joined with `name` by one slash.
std::string Joined(const std::string& folder, std::string_view name) {
  return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}

}  // namespace

DataEnvironment ProcessDataEnvironment() {
  // $TITHI_INSTALLED_DATA_DIR, when set and not empty, stands for the installed folder: the
  // tests name an empty folder of their own, so that a tithi installed on the machine is
  // never seen, and a moved installation can name where its data went.
  std::string installed = Variable("TITHI_INSTALLED_DATA_DIR");
  if (installed.empty()) installed = TITHI_INSTALLED_DATA_DIR;
  return {Variable("XDG_DATA_HOME"), Variable("XDG_DATA_DIRS"), Variable("HOME"),
          std::move(installed)};
}

std::vector<std::string> DataFolders(const DataEnvironment& environment,
                                     std::string_view subfolder) {
  std::vector<std::string> folders = {"."};
  // The folders listed so far, for the repeat test in constant time: $XDG_DATA_DIRS may hold
  // tens of thousands of entries, and a search of the list for each would be quadratic.
  std::unordered_set<std::string> listed = {"."};
  // Adds `folder` (with the subfolder) when it is absolute and not yet listed.
  auto add = [&](std::string folder) {
    if (folder.empty() || folder.front() != '/') return;
    folder = WithoutTrailingSlashes(std::move(folder));
    if (!subfolder.empty()) folder = WithoutTrailingSlashes(Joined(folder, subfolder));
    if (listed.insert(folder).second) folders.push_back(std::move(folder));
  };
  // Adds the program's folder inside XDG base folder `base`.
  auto addBase = [&](const std::string& base) {
    if (!base.empty() && base.front() == '/')
      add(Joined(WithoutTrailingSlashes(base), ProgramFolder));
  };
  if (!environment.xdgDataHome.empty() && environment.xdgDataHome.front() == '/') {
    addBase(environment.xdgDataHome);
  } else if (!environment.home.empty()) {
    addBase(Joined(WithoutTrailingSlashes(environment.home), ".local/share"));
  }
  const std::string dirs =
      environment.xdgDataDirs.empty() ? "/usr/local/share:/usr/share" : environment.xdgDataDirs;
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    addBase(dirs.substr(start, end - start));
    start = end + 1;
  }
  add(environment.installedFolder);
  return folders;
}

std::optional<std::string> FindDataFile(std::string_view name,
                                        const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    const std::string path = folder == "." ? std::string(name) : Joined(folder, name);
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return path;
  }
  return std::nullopt;
}

std::string DataFileNotFoundText(std::string_view name, const std::vector<std::string>& folders,
                                 std::string_view home) {
  const std::string prefix = home.empty() ? "" : WithoutTrailingSlashes(std::string(home)) + "/";
  std::string text = std::string(name) + ": File not found (looked in: ";
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const std::string& folder = folders[i];
    if (i > 0) text += ", ";
    const bool inHome = prefix.size() > 1 && folder.size() > prefix.size() &&
                        folder.compare(0, prefix.size(), prefix) == 0;
    text += inHome ? "~/" + folder.substr(prefix.size()) : folder;
  }
  return text + ")";
}

std::string DataSearchHelpText(const DataEnvironment& environment, std::string_view subfolder) {
  std::string text =
      "Each data file is the one its option names, else the first found in the current\n"
      "folder, $XDG_DATA_HOME/tithi (default ~/.local/share/tithi), each folder of\n"
      "$XDG_DATA_DIRS with /tithi (default /usr/local/share:/usr/share), and\n" +
      WithoutTrailingSlashes(environment.installedFolder) + ".\n";
  if (!subfolder.empty())
    text += "The name file is looked for in the " + WithoutTrailingSlashes(std::string(subfolder)) +
            "/ subfolder of each of these but the current folder.\n";
  return text;
}

}  // namespace tithi
