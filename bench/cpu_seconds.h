// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The processor time this program has used so far, user and system together:
// the CPU rows of the benchmark and the floor program read it the same way.
#pragma once

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline double cpuSeconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The processor time another process has used so far (the X server's, named
// by its pid in `variable`), or a negative number when it cannot be read:
// the time the scheduler counts on a processor for each of its threads, in
// nanoseconds. (/proc/PID/stat counts in ticks of 10 ms, and the server's
// share beside a six-second run is a few of them.)
inline double cpuSecondsOfProcess(const char* variable) {
  const char* pid = std::getenv(variable);
  if (!pid) return -1;
  const std::string tasks = std::string("/proc/") + pid + "/task";
  DIR* folder = opendir(tasks.c_str());
  if (!folder) return -1;
  unsigned long long nanos = 0;
  bool read = false;
  while (const dirent* task = readdir(folder)) {
    if (task->d_name[0] == '.') continue;
    FILE* schedstat = std::fopen((tasks + "/" + task->d_name + "/schedstat").c_str(), "r");
    if (!schedstat) continue;
    unsigned long long onProcessor = 0;
    if (std::fscanf(schedstat, "%llu", &onProcessor) == 1) {
      nanos += onProcessor;
      read = true;
    }
    std::fclose(schedstat);
  }
  closedir(folder);
  return read ? nanos / 1e9 : -1;
}
