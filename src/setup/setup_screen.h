// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Where herdtrek-setup draws on the 640 x 480 picture, in the game's palette
// and the library's 8 x 8 font: a title, the page's name, one row a line
// (a label and its value), a message line and a line of hints.
#pragma once

#include "globals.h"

constexpr int kSetupTitleY = 12;
constexpr int kSetupPageY = 40;
constexpr int kSetupFirstRowY = 72;
constexpr int kSetupRowHeight = 16;
constexpr int kSetupMarkerX = 40;
constexpr int kSetupLabelX = 56;
constexpr int kSetupValueX = 304;
constexpr int kSetupMessageY = 432;
constexpr int kSetupHintY = 456;
// A volume's bar beside its number: one pixel a hundredth twice over.
constexpr int kSetupBarX = 352;
constexpr int kSetupBarScale = 2;
constexpr int kSetupBarHeight = 8;
// The focused row stands on a band of its own, this far around its text.
constexpr int kSetupBandMargin = 4;
constexpr int kSetupBandLeft = 32;
constexpr int kSetupBandRight = 607;

constexpr int kSetupTextColour = kColourMessage;
constexpr int kSetupFocusColour = kColourFrame;
constexpr int kSetupBandColour = kColourDots;
constexpr int kSetupWarningColour = kColourError;

constexpr const char* kSetupTitle = "herdTrek setup";
constexpr const char* kSetupMarker = ">";
constexpr const char* kSetupHints = "arrows or d-pad: move   enter or south: choose   esc or back: go back";

// The y of row `row`, counted from 0.
constexpr int setupRowY(int row) { return kSetupFirstRowY + row * kSetupRowHeight; }
