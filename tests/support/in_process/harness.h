// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// What every test program shares: the library running for real in a window
// under Xvfb, the game's resource files, and the shell and files a test works with.
#pragma once

#include <allegro.h>

#include <string>


// Loads game.dat, music.dat and sfx.dat from the game folder and creates the
// work bitmaps, as start-up does. Fails the test when they cannot load.
void loadGame();

// Queues one key as the keyboard would: scancode and character.
void pressKey(int scancode, int ascii = 0);

// Runs a shell command and returns its exit status; output goes to `output`.
int runCommand(const std::string& command, std::string* output = nullptr);

// A fresh temporary folder, removed when the test program ends.
std::string makeTempDir();

// A whole file's bytes; "" when it cannot be read.
std::string readFile(const std::string& path);

// Lets the real game run on for a while.
void sleepFor(double seconds);

// How many lines a text holds; a last line without its line end counts too.
int lineCount(const std::string& text);
