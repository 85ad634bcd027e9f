// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// How often this program's threads have been woken so far: every thread's
// voluntary and involuntary context switches, as the kernel counts them. The
// benchmark and the floor program read it the same way.
#pragma once

#include <dirent.h>

#include <cstdio>
#include <cstring>
#include <string>

inline long wakeUps() {
  long total = 0;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return -1;
  while (dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    const std::string path = std::string("/proc/self/task/") + task->d_name + "/status";
    FILE* status = std::fopen(path.c_str(), "r");
    if (!status) continue;  // a thread that has ended meanwhile
    char line[128];
    long count = 0;
    while (std::fgets(line, sizeof line, status))
      if (std::strstr(line, "ctxt_switches:") && std::sscanf(std::strchr(line, ':') + 1, "%ld", &count) == 1)
        total += count;
    std::fclose(status);
  }
  closedir(tasks);
  return total;
}
