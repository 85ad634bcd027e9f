// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Walking a resource file's layout before the library reads it.
//
// The library's load_datafile trusts every size and header it finds: a file
// cut short, or a byte flipped in a size, a bitmap header or a property, can
// make it crash or allocate without bound. The walk reads only the headers
// (and the small palettes and tune track tables), skipping over the pixel and
// sample data, so it costs a few hundred small reads even for game.dat.
#pragma once

#include <string>

// Why `file` must not be handed to load_datafile, or "" when its layout is
// sound. A fault inside an object names its position, counted from 0.
// Files must be written unpacked (dat -c0): a packed file is refused.
std::string datafileLayoutFault(const char* file);
