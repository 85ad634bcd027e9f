// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// What the platform may ask about the game without knowing it: whether a
// game is in progress (the game answers through a function it hands over at
// start-up; until then the answer is no), and whether the player is typing
// text (a password), where every letter is a letter.
#pragma once

using InGameQuestion = bool (*)();

void answerInGameWith(InGameQuestion question);

// A game is being played (not the opening, the title screen or the credits).
bool inGame();

// While one of these lives, the player is typing text.
class TypingText {
 public:
  TypingText();
  ~TypingText();
  TypingText(const TypingText&) = delete;
  TypingText& operator=(const TypingText&) = delete;
};

bool typingText();
