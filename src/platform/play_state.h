// SPDX-License-Identifier: GPL-3.0-or-later
// What the platform may ask about the game without knowing it: whether a
// game is in progress. The game answers through a function it hands over at
// start-up; until then the answer is no.
#pragma once

using InGameQuestion = bool (*)();

void answerInGameWith(InGameQuestion question);

// A game is being played (not the opening, the title screen or the credits).
bool inGame();
