// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/play_state.h"

namespace {

// Keeps the game's answer function and a count of live TypingText objects, so typingText stays
// true until the last one is gone.
InGameQuestion asked = nullptr;
int typing = 0;

}  // namespace

void answerInGameWith(InGameQuestion question) { asked = question; }

bool inGame() { return asked && asked(); }

TypingText::TypingText() { typing++; }

TypingText::~TypingText() { typing--; }

bool typingText() { return typing > 0; }
