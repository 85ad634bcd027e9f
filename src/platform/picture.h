// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// What the game and the platform below it both know: the one picture the
// game draws on, the colour it is cleared to, and the name the game goes by.
#pragma once

constexpr int kScreenW = 640;  // the one graphics mode: 640 x 480, 8-bit
constexpr int kScreenH = 480;
constexpr int kColorDepth = 8;   // palette indices: every bitmap the game draws is 8-bit
constexpr int kColourBlack = 0;  // cleared bitmaps; transparent in sprites

constexpr const char* kGameName = "herdTrek";  // the window's title, the start of every message
