// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/real_run/installed_tree.h"

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>

namespace {

// Builds each key from `below` alone, so with root "/tmp/x" the file /tmp/x/usr/a is stored as
// "/usr/a". A folder that cannot be opened adds nothing, which makes a missing root an empty map.
void walk(const std::string& root, const std::string& below, std::map<std::string, FileKind>& files) {
  DIR* dir = opendir((root + below).c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = below + "/" + name;
    struct stat info;
    // lstat keeps a link a link: it is recorded as 'l' even when it points to a folder, and is
    // never walked into.
    if (lstat((root + path).c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode))
      walk(root, path, files);
    else
      files[path] = {S_ISLNK(info.st_mode) ? 'l' : (S_ISREG(info.st_mode) ? '-' : '?'),
                     (info.st_mode & S_IXUSR) != 0};
  }
  closedir(dir);
}

}  // namespace

std::map<std::string, FileKind> filesBelow(const std::string& root) {
  std::map<std::string, FileKind> files;
  walk(root, "", files);
  return files;
}

std::string changelogVersion() {
  std::ifstream changelog(std::string(HERDTREK_SOURCE_DIR) + "/debian/changelog");
  std::string line;
  std::getline(changelog, line);
  // In "herdtrek (2.01) unstable" the brackets stand at 9 and 14, so four characters from 10 on
  // give "2.01". An unreadable changelog leaves the line empty and ends in "".
  const std::size_t open = line.find('('), close = line.find(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return "";
  return line.substr(open + 1, close - open - 1);
}
