// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "synth_dsp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace synth {

// Supplies the parts a sound is rendered from, sample by sample: oscillators, noise, a filter and
// envelopes, then level shaping over the finished signal and a WAV writer. Phase, Noise and Biquad
// carry state between calls, so each voice or filter stage needs its own object, called once per
// sample in order. Envelopes and curves depend only on their arguments. Phase::advance steps first
// and returns the fraction of a cycle that sine and saw expect.
double Phase::advance(double hz) {
  phase_ += hz / kRate;
  phase_ -= std::floor(phase_);
  return phase_;
}

double sine(double phase) { return std::sin(2 * kPi * phase); }

double saw(double phase, double hz) {
  // PolyBLEP: rounds the jump over one sample so high partials do not fold
  // back into the audible band as a metallic whine.
  const double dt = hz / kRate;
  double value = 2 * phase - 1;
  // At phase 0 the plain ramp gives -1 and the correction lifts it to 0; just before the wrap it
  // is pulled from 1 towards 0, so both sides meet.
  if (phase < dt) {
    const double x = phase / dt;
    value -= x + x - x * x - 1;
  } else if (phase > 1 - dt) {
    const double x = (phase - 1) / dt;
    value -= x * x + x + x + 1;
  }
  return value;
}

// Xorshift: the same seed repeats the same noise, and a zero state would stay zero.
std::uint32_t Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

double Noise::white() { return next() / 2147483648.0 - 1.0; }

// The divisor is 2 to the 32nd, one more than the largest draw, so the fraction stays below 1.
double Noise::uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }

double Noise::brown() {
  // The leak keeps the walk from drifting off to one side.
  brown_ = brown_ * 0.995 + white() * 0.05;
  return std::clamp(brown_ * 2.5, -1.0, 1.0);
}

void Biquad::design(double hz, double q) {
  // Kept below half the sample rate, where the formulas stop working.
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  const double w = 2 * kPi * hz / kRate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  const double a0 = 1 + alpha;
  switch (kind_) {
    case Kind::LowPass:
      b0_ = (1 - c) / 2;
      b1_ = 1 - c;
      b2_ = (1 - c) / 2;
      break;
    case Kind::HighPass:
      b0_ = (1 + c) / 2;
      b1_ = -(1 + c);
      b2_ = (1 + c) / 2;
      break;
    case Kind::BandPass:  // peak gain 1 at the centre
      b0_ = alpha;
      b1_ = 0;
      b2_ = -alpha;
      break;
  }
  // Dividing by a0 here lets process leave that coefficient out.
  b0_ /= a0;
  b1_ /= a0;
  b2_ /= a0;
  a1_ = -2 * c / a0;
  a2_ = (1 - alpha) / a0;
  designedHz_ = hz;
  designedQ_ = q;
}

// Coefficients are worked out again only when hz or q changes; the past samples are kept, so a
// sweep runs on without a restart.
double Biquad::process(double in, double hz, double q) {
  if (hz != designedHz_ || q != designedQ_) design(hz, q);
  const double out = b0_ * in + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // Older values move first, or x1_ would be lost before x2_ takes it.
  x2_ = x1_;
  x1_ = in;
  y2_ = y1_;
  y1_ = out;
  return out;
}

// Rises in a straight line to 1, then falls to about 0.37 after each further decay seconds. An
// attack of 0 starts at full level.
double attackDecay(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

double edges(double t, double length, double fadeIn, double fadeOut) {
  double gain = 1;
  if (fadeIn > 0 && t < fadeIn) gain = t / fadeIn;
  // Where the two fades overlap, the lower gain wins.
  if (fadeOut > 0 && t > length - fadeOut) gain = std::min(gain, (length - t) / fadeOut);
  return std::max(gain, 0.0);
}

// Needs at least one point, in ascending time; the end values hold outside the range.
double curve(const std::vector<Point>& points, double t) {
  if (t <= points.front().t) return points.front().v;
  for (std::size_t i = 1; i < points.size(); i++) {
    if (t <= points[i].t) {
      const Point& a = points[i - 1];
      const Point& b = points[i];
      const double x = (t - a.t) / (b.t - a.t);
      // Flattens the slope at each point so the curve has no corners: a quarter of the way along,
      // x = 0.25 gives 0.156.
      const double smooth = x * x * (3 - 2 * x);
      return a.v + (b.v - a.v) * smooth;
    }
  }
  return points.back().v;
}

double semitones(double n) { return std::pow(2.0, n / 12.0); }

void normalise(Signal& signal, double peak) {
  float loudest = 0;
  for (float s : signal) loudest = std::max(loudest, std::fabs(s));
  // Silence stays as it is, which also avoids dividing by zero.
  if (loudest <= 0) return;
  const float gain = static_cast<float>(peak / loudest);
  for (float& s : signal) s *= gain;
}

void saturate(Signal& signal, double drive) {
  float loudest = 0;
  for (float s : signal) loudest = std::max(loudest, std::fabs(s));
  if (loudest <= 0) return;
  const double bend = std::tanh(drive);
  // The loudest sample keeps its level while quieter ones are raised: with drive 3, a sample at
  // half the peak comes out at about 0.91 of it.
  for (float& s : signal) s = static_cast<float>(std::tanh(drive * s / loudest) / bend * loudest);
}

namespace {

// Shifts put the low byte first, as WAV requires, whatever the machine's byte order.
void put32(std::FILE* f, std::uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

void put16(std::FILE* f, std::uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

}  // namespace

void writeWav(const std::string& path, const Signal& signal) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  const std::uint32_t bytes = static_cast<std::uint32_t>(signal.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // 36 is the header after this field: 4 for WAVE, 24 for the format chunk and 8 for the data
  // chunk's head.
  put32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, kRate);
  put32(f, kRate * 2);
  put16(f, 2);
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, bytes);
  for (float s : signal) {
    // Clamped before scaling, so an over-loud sample flattens at full level instead of wrapping
    // round to the opposite sign.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  // Closing writes out what is still buffered, so a full disk may show only here.
  const bool ok = std::fclose(f) == 0;
  if (!ok) throw std::runtime_error("cannot finish " + path);
}

}  // namespace synth
