// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The game's tunes are written as text in assets/music/*.tune, one line per
// instrument per section, with bar lines that are checked, and turned into
// notes here. The notation:
//
//   tempo 128             beats per minute (quarter notes)
//   meter 4/4
//   swing 60              % of a beat given to the first of two eighths (50 straight)
//   voice lead channel 1 program 106 velocity 100 volume 110 octave 4   # a banjo
//   part A                the lines below belong to section A
//     lead   | e5:8 g5 a5:4 r:4 c6:4 | ...
//   form A A B A          the order the sections play in, then the loop
//
// Tokens in a line: a note (c4, f#5, bb3) or rest (r), each with an optional
// length after ':' (1 2 4 8 16 32, '.' dots it; without one the line's last
// length holds); notes joined by '+' sound together (c4+e4+g4:2); an upper-case
// chord name (C, Am, G7, Dm7, Fmaj7, Bdim, Dsus4) voiced from the voice's
// octave; '-' holds the notes before it on; '%' repeats the bar before; '|'
// closes a bar and must come exactly at its end; a trailing '!' accents, a
// trailing '?' plays softly. On channel 10 the tokens are drum hits instead:
// k kick, s snare, x clap, n side stick, h closed hat, p pedal hat, o open
// hat, y ride, c crash, l low tom, m mid tom, t high tom, w tambourine,
// b cowbell; joined with '+' (k+h:8); r is a rest there too. '#' starts a
// comment.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace midi {

struct Voice {
  std::string name;
  int channel = 0;    // 0-15 on the wire; written 1-16 in the file
  int program = 0;    // 0-127 on the wire; written 1-128 (General MIDI numbering)
  int velocity = 96;
  int volume = 100;   // the channel's mixing level (controller 7)
  int octave = 4;     // where chord names are voiced
};

struct Note {
  std::uint32_t start;
  std::uint32_t length;
  int key;
  int velocity;
};

struct Song {
  int tempo = 120;
  int beatsPerBar = 4;
  int beatUnit = 4;
  int swing = 50;
  std::vector<Voice> voices;
  std::vector<std::vector<Note>> notes;  // per voice, in time order
  std::uint32_t length = 0;              // in ticks: the loop point
};

// A fault in a tune's text, with its place: "attract.tune:12: ...".
struct NotationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Song parseTune(const std::string& text, const std::string& sourceName);

}  // namespace midi
