// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The building blocks of the game's sound effects: oscillators, noise,
// envelopes and filters, all working on mono float signals at one rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<float>;

inline int samplesFor(double seconds) { return static_cast<int>(seconds * kRate + 0.5); }
inline double timeOf(int sample) { return static_cast<double>(sample) / kRate; }

// A phase accumulator: feed it the frequency of each sample, read the phase
// (0..1) back; frequency may change every sample for glides and vibrato.
class Phase {
 public:
  double advance(double hz);
  double value() const { return phase_; }

 private:
  double phase_ = 0;
};

double sine(double phase);
// Band-limited enough for low voices: a sawtooth softened at its jump.
double saw(double phase, double hz);

// A reproducible noise source, so that every build makes the same sounds.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  double white();                     // -1..1
  double uniform(double lo, double hi);
  double brown();                     // integrated white noise, -1..1

 private:
  std::uint32_t next();
  std::uint32_t state_;
  double brown_ = 0;
};

// A second-order filter whose cut-off may move every sample.
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };
  explicit Biquad(Kind kind) : kind_(kind) {}
  double process(double in, double hz, double q);

 private:
  void design(double hz, double q);
  Kind kind_;
  double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
  double designedHz_ = -1, designedQ_ = -1;
};

// Attack, hold and an exponential release, as a gain 0..1 at time t.
double attackDecay(double t, double attack, double decay);
// A linear fade-in and fade-out at the edges of a sound of `length` seconds.
double edges(double t, double length, double fadeIn, double fadeOut);
// Smooth interpolation between breakpoints (time, value), clamped at both ends.
struct Point {
  double t;
  double v;
};
double curve(const std::vector<Point>& points, double t);

double semitones(double n);  // the frequency ratio of n semitones

// Scales a signal so that its loudest sample reaches `peak` (of 1.0).
void normalise(Signal& signal, double peak);

// Bends a signal's peaks round (tanh, `drive` times into the curve at its
// loudest) so that its body comes up against them: a spiky sound made to
// carry over music. Its loudest sample stays where it was.
void saturate(Signal& signal, double drive);

// A sound of `seconds`, sample by sample from `at(t)` (t in seconds), brought
// up to `peak` at its loudest.
template <typename Generator>
Signal render(double seconds, double peak, Generator at) {
  Signal out(samplesFor(seconds));
  for (std::size_t i = 0; i < out.size(); i++) out[i] = static_cast<float>(at(timeOf(static_cast<int>(i))));
  normalise(out, peak);
  return out;
}

// Writes 16-bit mono PCM at kRate as a RIFF WAVE file: at 8 bits the quiet
// tails of the fades turn to grit.
void writeWav(const std::string& path, const Signal& signal);

}  // namespace synth
