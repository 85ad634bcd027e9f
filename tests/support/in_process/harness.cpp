// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/in_process/harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <sys/wait.h>

#include <vector>

#include "globals.h"

// Helpers that act on the test process itself: loadGame moves the whole program into the game
// folder, so later relative paths start there, and a failed ASSERT leaves only loadGame, not its
// caller.
void loadGame() {
  ASSERT_EQ(chdir(HERDTREK_GAME_DIR), 0);
  const char* why = loadGameResources();
  ASSERT_EQ(why, nullptr) << why;
}

// The character fills the low eight bits; a larger value would spill into the scancode.
void pressKey(int scancode, int ascii) { simulate_keypress((scancode << 8) | ascii); }

int runCommand(const std::string& command, std::string* output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  const int status = pclose(pipe);
  if (output) *output = text;
  // A shell killed by signal 9 gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string makeTempDir() {
  char pattern[] = "/tmp/herdtrek-test-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir) return "/tmp";
  static std::vector<std::string> made;
  if (made.empty()) {
    // Registered once, after `made` is constructed, so it runs before that vector is destroyed and
    // covers folders added later.
    std::atexit([] {
      std::error_code ignored;  // a folder a test removed itself is no fault at exit
      for (const auto& d : made) std::filesystem::remove_all(d, ignored);
    });
  }
  made.push_back(dir);
  return dir;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void sleepFor(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

int lineCount(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  // "a\nb" counts 1 + 1 = 2, "a\n" 1; the empty check must precede back().
  return lines + (!text.empty() && text.back() != '\n');
}
