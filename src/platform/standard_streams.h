// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The process's standard streams made safe before anything else runs.
#pragma once

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, so that
// no connection or file opened later takes its number and receives the
// game's messages; and makes a write to a pipe whose reader has gone a
// failed write instead of the end of the run.
void guardStandardStreams();
