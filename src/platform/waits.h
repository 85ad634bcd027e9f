// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Every wait of the game goes through here: the retrace that paces play, the
// millisecond waits of the sequences, and the waits for a key. Each one takes
// the desktop's events (keys, pads, the window), answers the close button and
// a stop signal, and presents what the game drew since the last wait.
//
// There is no real retrace to wait for in a window, so the game keeps its own
// 60 Hz one from the monotonic clock, sleeping on the desktop's connection
// until it is due so that a key or a lost display wakes it at once.
#pragma once

#include <functional>

// One retrace: returns at the next 1/60 s tick of a steady clock.
void waitRetrace();

// A plain millisecond wait; 0 only yields.
void delay(int ms);

// Blocks until a key is waiting in the library's buffer; leaves it there.
void waitForKey();

// Waits for a key and takes it: the library's readkey() value.
int readKey();

// The window's close button ends the run from whichever wait notices it.
void installCloseButton();

// What a wait was, for the observer of instant waits.
enum class WaitKind { Retrace, Delay, Key };

// Tests only: every wait returns at once and is reported to the observer.
// For WaitKind::Key the observer is called while no key is waiting; it must
// queue one (simulate_keypress) or the wait gives up with an error.
void useInstantWaits(std::function<void(WaitKind)> observer = {});
void useRealWaits();

// The length in milliseconds of the wait being reported, for the observer to
// read: a delay's own length, a retrace's whole milliseconds (16), 0 for a key.
int lastWaitMs();

// Count of waits since start-up, by kind (tests and benchmarks read these).
long waitsDone(WaitKind kind);
