// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

constexpr int kStandardDescriptors[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
constexpr const char* kNowhere = "/dev/null";

bool isClosed(int fd) { return fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

void openOnNowhere(int fd) {
  const int opened = open(kNowhere, O_RDWR);
  if (opened < 0 || opened == fd) return;
  // A lower descriptor was free after all: move it to the one wanted.
  dup2(opened, fd);
  close(opened);
}

}  // namespace

void guardStandardStreams() {
  for (const int fd : kStandardDescriptors)
    if (isClosed(fd)) openOnNowhere(fd);
  std::signal(SIGPIPE, SIG_IGN);
}
