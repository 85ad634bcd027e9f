// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Test programs share one X server, whose windows cover each other: the
// window's picture is kept in a pixmap of the window's size as well, drawn
// into first and copied to the window as it changes, so that windowPixel
// reads it back whatever covers the window.
#pragma once

void keepWindowMirror();
