// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// How a run of the game's own code ends, seen from outside: the body run in a
// copy of the test program, its exit status and what it printed.
#pragma once

#include <functional>
#include <string>

// Runs `body` in a fresh copy of this test program (gtest's threadsafe death
// test) and expects that copy to end with `status` and to print exactly what
// `stdoutPattern` (an extended regular expression) matches.
void expectChildExit(int status, const std::string& stdoutPattern, std::function<int()> body);
