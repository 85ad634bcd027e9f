// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The processor time this program has used so far, user and system together:
// the CPU rows of the benchmark and the floor program read it the same way.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

inline double cpuSeconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The processor time another process has used so far (the X server's, named
// by its pid in `variable`), or a negative number when it cannot be read.
inline double cpuSecondsOfProcess(const char* variable) {
  const char* pid = std::getenv(variable);
  if (!pid) return -1;
  FILE* stat = std::fopen((std::string("/proc/") + pid + "/stat").c_str(), "r");
  if (!stat) return -1;
  // Past the command's name, which may hold spaces, utime and stime are the
  // 12th and 13th fields.
  char line[1024];
  const bool read = std::fgets(line, sizeof line, stat) != nullptr;
  std::fclose(stat);
  const char* fields = read ? std::strrchr(line, ')') : nullptr;
  unsigned long user = 0, system = 0;
  constexpr const char* kUpToTheTimes = "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu";
  if (!fields || std::sscanf(fields + 2, kUpToTheTimes, &user, &system) != 2) return -1;
  return static_cast<double>(user + system) / sysconf(_SC_CLK_TCK);
}
