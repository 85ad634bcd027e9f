// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// sfx.dat: every sound effect of the game, synthesised from oscillators,
// noise, envelopes and filters.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "assetgen.h"
#include "synth_dsp.h"

using namespace synth;

namespace {

constexpr double kPeak = 0.92;  // a little headroom for the mixer's interpolation

// ---- Moos ---------------------------------------------------------------

// A cow's voice: a buzzing glottal source shaped by two vowel formants, the
// mouth opening out of a closed-lipped hum.
struct MooVoice {
  double seconds = 1;
  std::vector<Point> pitchHz;       // the melody of the moo
  std::vector<Point> mouth;         // 0 closed lips ("mm"), 1 fully open ("oo")
  double vibratoFrom = 0;           // seconds into the moo where vibrato sets in
  double vibratoHz = 5;
  double vibratoSemitones = 0;
  double wobbleHz = 0;              // a crazed pitch wobble on top (0 for none)
  double wobbleSemitones = 0;
  double ringHz = 0;                // ring modulation for an inhuman edge (0 for none)
  double ringMix = 0;
  double formantShift = 1;          // >1 a smaller mouth, <1 a bigger one
  double rasp = 0;                  // 0 smooth, 1 a rough growl in the throat
  std::uint32_t seed = 1;
};

constexpr double kMooF1 = 300;    // "oo", first formant
constexpr double kMooF2 = 870;    // "oo", second formant
constexpr double kHumHz = 320;    // cut-off of the closed-lip hum
constexpr double kChestHz = 800;  // the dark body of the voice under the formants
constexpr double kRaspHz = 28;    // how fast the throat's roughness flutters

Signal moo(const MooVoice& v) {
  Noise noise(v.seed);
  Phase glottis, vibrato, wobble, ring;
  Biquad hum(Biquad::Kind::LowPass), f1(Biquad::Kind::BandPass), f2(Biquad::Kind::BandPass),
      chest(Biquad::Kind::LowPass), flutter(Biquad::Kind::LowPass);
  return render(v.seconds, kPeak, [&](double t) {
    const double vibratoDepth =
        t < v.vibratoFrom ? 0 : v.vibratoSemitones * std::min(1.0, (t - v.vibratoFrom) / 0.25);
    double bend = vibratoDepth * sine(vibrato.advance(v.vibratoHz));
    if (v.wobbleHz > 0) bend += v.wobbleSemitones * sine(wobble.advance(v.wobbleHz));
    const double hz = curve(v.pitchHz, t) * semitones(bend);
    // Breath, jitter and a fluttering roughness keep the buzz from sounding
    // like a machine.
    const double roughness = flutter.process(noise.white(), kRaspHz, 0.7) * 6;
    const double buzz = saw(glottis.advance(hz * (1 + 0.004 * noise.white())), hz);
    const double source = buzz * (1 + v.rasp * roughness) + 0.05 * noise.white();
    const double open = curve(v.mouth, t);
    const double closed = hum.process(source, kHumHz, 0.8);
    const double vowel = 1.6 * f1.process(source, kMooF1 * v.formantShift * (0.85 + 0.3 * open), 3.5) +
                         0.7 * f2.process(source, kMooF2 * v.formantShift * (0.8 + 0.2 * open), 5) +
                         0.4 * chest.process(source, kChestHz, 0.7);
    double s = closed * (1 - open) + vowel * open;
    if (v.ringHz > 0) s = s * (1 - v.ringMix) + s * sine(ring.advance(v.ringHz)) * v.ringMix * 1.6;
    return s * edges(t, v.seconds, 0.14, 0.3);
  });
}

Signal makeMuu() {
  MooVoice v;
  v.seconds = 1.1;
  v.pitchHz = {{0, 118}, {0.25, 132}, {0.6, 124}, {1.1, 100}};
  v.mouth = {{0, 0}, {0.18, 0.1}, {0.4, 1}, {0.9, 0.8}, {1.1, 0.3}};
  v.vibratoFrom = 0.55;
  v.vibratoHz = 5.5;
  v.vibratoSemitones = 0.25;
  v.rasp = 0.25;
  v.seed = 0x6d757521;
  return moo(v);
}

Signal makeMoof() {
  // Deeper, longer and contented: a long hum, a full low "oo" and a sigh.
  MooVoice v;
  v.seconds = 1.7;
  v.pitchHz = {{0, 82}, {0.4, 92}, {1.1, 86}, {1.7, 66}};
  v.mouth = {{0, 0}, {0.35, 0.05}, {0.7, 1}, {1.3, 0.7}, {1.7, 0.1}};
  v.vibratoFrom = 0.9;
  v.vibratoHz = 4.5;
  v.vibratoSemitones = 0.2;
  v.formantShift = 0.88;
  v.rasp = 0.15;
  v.seed = 0x6d6f6f66;
  return moo(v);
}

Signal makePsychomuu() {
  // The evil cow's cry: a wild climb and plunge, a nervous wobble and a
  // ring-modulated edge.
  MooVoice v;
  v.seconds = 1.6;
  v.pitchHz = {{0, 110}, {0.25, 240}, {0.5, 95}, {0.8, 290}, {1.15, 150}, {1.6, 62}};
  v.mouth = {{0, 0}, {0.1, 1}, {1.4, 1}, {1.6, 0.4}};
  v.vibratoFrom = 0.2;
  v.vibratoHz = 7.5;
  v.vibratoSemitones = 0.6;
  v.wobbleHz = 11;
  v.wobbleSemitones = 2.5;
  v.ringHz = 190;
  v.ringMix = 0.45;
  v.formantShift = 1.1;
  v.rasp = 0.5;
  v.seed = 0x70737921;
  return moo(v);
}

// ---- Hazards ------------------------------------------------------------

// The hazards' sounds are bent round at their peaks to carry over the music:
// a blast or a sizzle is mostly spikes, and a spike sets the level alone.
constexpr double kHazardDrive = 3.0;

Signal makeMine() {
  constexpr double kSeconds = 1.8;
  Noise noise(0x6d696e65);
  Biquad lowpass(Biquad::Kind::LowPass), rumble(Biquad::Kind::LowPass), thud(Biquad::Kind::LowPass),
      dull(Biquad::Kind::LowPass);
  Phase thump;
  double debris = 0;
  Signal out = render(kSeconds, kPeak, [&](double t) {
    // The blast's cut-off falls as the smoke rolls away.
    const double cutoff = 150 + 5000 * std::exp(-t / 0.12);
    const double blast = lowpass.process(noise.white(), cutoff, 0.9) * attackDecay(t, 0.004, 0.35);
    const double boom = rumble.process(noise.white(), 90, 0.7) * 3 * attackDecay(t, 0.01, 0.6);
    const double thumpHz = 40 + 25 * std::exp(-t / 0.1);
    const double kick = sine(thump.advance(thumpHz)) * attackDecay(t, 0.003, 0.22);
    // Clods of earth coming down after the bang.
    const double falling = t > 0.25 ? std::exp(-(t - 0.25) / 0.4) : 0;
    if (noise.uniform(0, 1) < 0.0006 * falling) debris = noise.uniform(0.4, 1.0);
    debris *= 0.992;
    const double clods = dull.process(thud.process(debris * noise.white(), 450, 0.8), 450, 0.8) * 2.5;
    return (1.1 * blast + boom + 0.9 * kick + clods) * edges(t, kSeconds, 0, 0.3);
  });
  saturate(out, kHazardDrive);
  return out;
}

Signal makeLava() {
  // Hiss and sizzle: bright noise crackling with little pops, dying away.
  constexpr double kSeconds = 1.4;
  Noise noise(0x6c617661);
  Biquad hiss(Biquad::Kind::HighPass), pops(Biquad::Kind::BandPass);
  double crackle = 0;
  Signal out = render(kSeconds, kPeak, [&](double t) {
    const double fade = attackDecay(t, 0.02, 0.7);
    // Crackles come thick at first and thin out.
    if (noise.uniform(0, 1) < 0.004 * fade + 0.0005) crackle = noise.uniform(0.5, 1.0);
    crackle *= 0.93;
    const double spit = pops.process(crackle * noise.white(), 2500, 1.2) * 2;
    const double steam = hiss.process(noise.white(), 3500 - 1200 * t / kSeconds, 0.7) *
                         (0.6 + 0.4 * sine(t * 9.0 + 0.3 * noise.white()));
    return (0.8 * steam * fade + spit) * edges(t, kSeconds, 0.005, 0.2);
  });
  saturate(out, kHazardDrive);
  return out;
}

Signal makeDrown() {
  // Bubbles rising through murky water: short upward chirps at random
  // intervals over a low churning rumble.
  constexpr double kSeconds = 1.9;
  Noise noise(0x64726f77);
  Biquad murk(Biquad::Kind::LowPass);
  Signal out(samplesFor(kSeconds));
  for (int i = 0; i < static_cast<int>(out.size()); i++)
    out[i] = static_cast<float>(murk.process(noise.white(), 220, 0.8) * 0.5 * (0.7 + 0.3 * sine(timeOf(i) * 3)));
  double start = 0.02;
  while (start < kSeconds - 0.1) {
    const double length = noise.uniform(0.02, 0.045);
    const double fromHz = noise.uniform(280, 450);
    const double toHz = fromHz * noise.uniform(1.8, 2.6);
    const double loud = noise.uniform(0.35, 0.8) * (start < 1.4 ? 1.0 : 0.5);
    Phase bubble;
    const int first = samplesFor(start);
    const int count = samplesFor(length);
    for (int k = 0; k < count && first + k < static_cast<int>(out.size()); k++) {
      const double x = static_cast<double>(k) / count;
      const double hz = fromHz * std::pow(toHz / fromHz, x);
      out[first + k] += static_cast<float>(sine(bubble.advance(hz)) * loud * std::sin(kPi * x));
    }
    // Gulps come in clusters: mostly short gaps, now and then a pause.
    start += noise.uniform(0, 1) < 0.8 ? noise.uniform(0.025, 0.08) : noise.uniform(0.12, 0.2);
  }
  for (int i = 0; i < static_cast<int>(out.size()); i++)
    out[i] *= static_cast<float>(edges(timeOf(i), kSeconds, 0.03, 0.4));
  normalise(out, kPeak);
  return out;
}

// ---- The opening --------------------------------------------------------

Signal makeStarwars() {
  // The cow rushes off into space for the whole flight: a roaring whoosh
  // whose filter sweeps past, under a tone that rises and then falls away
  // as the cow shrinks to a dot.
  constexpr double kSeconds = 17.0;
  Noise noise(0x73746172);
  Biquad whoosh(Biquad::Kind::BandPass), air(Biquad::Kind::LowPass);
  Phase tone, shimmer, sweep;
  const std::vector<Point> toneHz = {{0, 140}, {4, 420}, {8, 520}, {13, 260}, {17, 110}};
  const std::vector<Point> loudness = {{0, 0.4}, {1.0, 1}, {9, 0.85}, {15, 0.35}, {17, 0.1}};
  return render(kSeconds, kPeak, [&](double t) {
    // Passes of the filter, each a gust of the rush going by.
    const double pass = 0.5 - 0.5 * std::cos(2 * kPi * sweep.advance(0.22));
    const double centre = 300 + 2600 * pass * (1 - t / (kSeconds * 1.3));
    const double rush = whoosh.process(noise.white(), centre, 1.4) * 1.3 + air.process(noise.white(), 400, 0.7) * 0.5;
    const double hz = curve(toneHz, t);
    const double hum = sine(tone.advance(hz)) * 0.5 + sine(shimmer.advance(hz * 1.502)) * 0.2;
    return (rush + hum * 0.45) * curve(loudness, t) * edges(t, kSeconds, 0.05, 1.5);
  });
}

Signal makeWind() {
  // A gust as the title flies in: brown noise through a slowly sweeping band.
  constexpr double kSeconds = 2.6;
  Noise noise(0x77696e64);
  Biquad band(Biquad::Kind::BandPass), howl(Biquad::Kind::BandPass), soften(Biquad::Kind::LowPass);
  const std::vector<Point> centreHz = {{0, 250}, {0.8, 900}, {1.6, 600}, {2.6, 300}};
  const std::vector<Point> gust = {{0, 0.1}, {0.9, 1}, {1.5, 0.7}, {2.6, 0}};
  return render(kSeconds, kPeak, [&](double t) {
    const double centre = curve(centreHz, t);
    const double source = noise.brown();
    const double s = band.process(source, centre, 2.2) + 0.6 * howl.process(noise.white(), centre * 1.6, 9);
    return soften.process(s, 1600, 0.7) * curve(gust, t);
  });
}

struct Effect {
  const char* stem;  // its name in sfx.dat's map
  Signal (*make)();
};

constexpr Effect kEffects[] = {
    {"drown", makeDrown},       {"lava", makeLava},         {"mine", makeMine},
    {"moof", makeMoof},         {"muu", makeMuu},           {"psychomuu", makePsychomuu},
    {"starwars", makeStarwars}, {"wind", makeWind},
};

}  // namespace

void makeSounds(const Paths& paths) {
  try {
    for (const Effect& effect : kEffects) writeWav(stagedPath(paths, kSfxDatFile, effect.stem), effect.make());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "herdtrek-assets: %s\n", e.what());
    std::exit(1);
  }
}
