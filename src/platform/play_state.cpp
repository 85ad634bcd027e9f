// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/play_state.h"

namespace {

InGameQuestion asked = nullptr;

}  // namespace

void answerInGameWith(InGameQuestion question) { asked = question; }

bool inGame() { return asked && asked(); }
