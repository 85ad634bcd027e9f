// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Listening to what the game played: the ALSA capture of its mixed output,
// WAV renderings of its tunes, and its own samples, all as mono signals.
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

struct Audio {
  std::vector<double> samples;  // mono, -1..1
  int rate = 0;

  double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

constexpr int kCaptureRate = 44100;  // what the library's ALSA driver asks for

// A capture written by ALSA's file plugin: 16-bit unsigned little-endian
// stereo, silence at 0x8000. Channels are averaged.
Audio readCapture(const std::string& path);

// A 16-bit PCM WAV file, such as timidity writes.
Audio readWav(const std::string& path);

// One of the game's samples.
Audio fromSample(const SAMPLE* sample);

// Root mean square of the stretch from `from` to `to` seconds (clamped).
double rms(const Audio& audio, double from, double to);

// The first moment louder than `level`, in seconds, or -1 when none is.
double firstSound(const Audio& audio, double level);

// How well `part` (its first `seconds`) lines up with the audio anywhere
// from `from` to `to` seconds: the best normalised correlation, 1 for the
// same waveform at any loudness. The audio is brought to the part's rate.
double bestMatch(const Audio& audio, const Audio& part, double seconds, double from, double to);

// A fresh home folder whose .asoundrc sends ALSA's default device into the
// file `capture`.
std::string captureHome(const std::string& capture);

// Runs the test named by `filter` of this very test program again, in a
// child with the library's real sound drivers and HOME at `home`; `env` adds
// further NAME=value words. Returns the exit status, output in `output`.
int runWithRealSound(const std::string& filter, const std::string& home, const std::string& env,
                     std::string* output);
