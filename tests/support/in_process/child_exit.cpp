// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/in_process/child_exit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

void expectChildExit(int status, const std::string& stdoutPattern, std::function<int()> body) {
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  // The copy's standard output goes where the death test reads: its stderr.
  // What the copy itself writes to stderr (a file's load failure reason) is
  // not part of what is matched.
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        const int code = body();
        std::fflush(stdout);
        // Leave the temporary folders, so that removing them at exit is quiet.
        if (chdir("/") != 0) std::_Exit(code);
        std::exit(code);
      },
      ::testing::ExitedWithCode(status), stdoutPattern);
}
