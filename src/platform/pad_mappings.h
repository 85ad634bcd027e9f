// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// A player's own gamepad mappings, in SDL's format, one a line in
// gamecontrollerdb.txt in the settings folder; '#' starts a comment. A line
// for another system is passed over; one naming no platform counts for this
// one. SDL_GAMECONTROLLERCONFIG, which SDL reads itself, wins for a pad that
// both name.
//
// SDL keeps its mappings in a list that it walks through for every mapping
// added, so that adding a whole file costs the square of its length: a file
// of tens of thousands of lines would hold up the start for seconds. The
// file is read once, in time linear in its length, and each joystick is
// given only the lines that name it, as it comes: at the start and whenever
// one is plugged in.
#pragma once

#include <string>

// The file's path; "" when there is no settings folder.
std::string padMappingFilePath();

// Reads the file and gives its lines to the joysticks there now and to
// every one that comes after. After SDL's game controllers are up; a line
// that is no mapping is said once on stderr with its number.
void addPlayersMappings();

// No more lines for joysticks that come: before SDL's game controllers go.
void forgetPlayersMappings();
