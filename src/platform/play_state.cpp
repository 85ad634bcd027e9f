// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/play_state.h"

namespace {

InGameQuestion asked = nullptr;
int typing = 0;

}  // namespace

void answerInGameWith(InGameQuestion question) { asked = question; }

bool inGame() { return asked && asked(); }

TypingText::TypingText() { typing++; }

TypingText::~TypingText() { typing--; }

bool typingText() { return typing > 0; }
