// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/in_process/audio_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "support/in_process/harness.h"

namespace {

// Turns ALSA captures, WAV files and library samples into mono signals from -1 to 1, then measures
// their loudness, first sound and likeness to a known waveform. The measuring functions turn
// seconds into sample indexes through one clamped helper, so times outside a signal are harmless.
// To record the game, captureHome prepares a home folder, runWithRealSound runs a test again under
// it, and readCapture reads the file that run left. A file that cannot be read gives an empty
// signal.
std::vector<unsigned char> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts at the highest byte and shifts down, so the bytes 34 12 give 0x1234. Nothing is
// bounds-checked here: the caller must know that `at + bytes` lies inside the vector.
std::uint32_t little(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = v << 8 | b[at + i];
  return v;
}

// Averages neighbouring samples down to `rate`; only whole ratios are needed.
Audio resampled(const Audio& audio, int rate) {
  // Without a whole ratio the signal comes back at its old rate. From 44100 to 22050 the step is
  // 2, so each pair becomes one sample.
  if (audio.rate == rate || rate <= 0 || audio.rate % rate != 0) return audio;
  const std::size_t step = static_cast<std::size_t>(audio.rate / rate);
  Audio out;
  out.rate = rate;
  // A tail shorter than one step is dropped, which keeps the inner loop inside the samples.
  for (std::size_t i = 0; i + step <= audio.samples.size(); i += step) {
    double sum = 0;
    for (std::size_t k = 0; k < step; k++) sum += audio.samples[i + k];
    out.samples.push_back(sum / static_cast<double>(step));
  }
  return out;
}

std::size_t indexAt(const Audio& audio, double seconds) {
  const double i = std::max(0.0, seconds) * audio.rate;
  // A time past the end gives the sample count itself, so the result serves as an exclusive end
  // but may not be a readable index.
  return std::min(audio.samples.size(), static_cast<std::size_t>(i));
}

}  // namespace

Audio readCapture(const std::string& path) {
  const std::vector<unsigned char> bytes = readBytes(path);
  Audio audio;
  audio.rate = kCaptureRate;
  // Four bytes make one stereo frame; a capture cut off in the middle of a frame loses only that
  // frame.
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    // Moves unsigned silence to zero: 0x8000 becomes 0, and 0 becomes -32768, which the division
    // below turns into -1.
    const double left = static_cast<double>(little(bytes, i, 2)) - 0x8000;
    const double right = static_cast<double>(little(bytes, i + 2, 2)) - 0x8000;
    audio.samples.push_back((left + right) / 2 / 32768.0);
  }
  return audio;
}

Audio readWav(const std::string& path) {
  const std::vector<unsigned char> b = readBytes(path);
  Audio audio;
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF") return audio;
  int channels = 1, bits = 16;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    const std::size_t size = little(b, at + 4, 4);
    const std::size_t body = at + 8;
    // The format must be known before the samples are decoded, so this relies on "fmt " coming
    // ahead of "data".
    if (id == "fmt " && body + 16 <= b.size()) {
      channels = static_cast<int>(little(b, body + 2, 2));
      audio.rate = static_cast<int>(little(b, body + 4, 4));
      bits = static_cast<int>(little(b, body + 14, 2));
    } else if (id == "data" && bits == 16 && channels > 0) {
      // A data size larger than the file is cut to the bytes that are there.
      const std::size_t end = std::min(b.size(), body + size);
      const std::size_t frame = 2 * static_cast<std::size_t>(channels);
      for (std::size_t i = body; i + frame <= end; i += frame) {
        double sum = 0;
        for (int c = 0; c < channels; c++)
          sum += static_cast<std::int16_t>(little(b, i + 2 * static_cast<std::size_t>(c), 2));
        audio.samples.push_back(sum / channels / 32768.0);
      }
    }
    // RIFF chunks are padded to an even length: a chunk of 5 bytes is followed by the next one 6
    // bytes after its body.
    at = body + size + (size & 1);
  }
  return audio;
}

Audio fromSample(const SAMPLE* sample) {
  Audio audio;
  audio.rate = sample->freq;
  // The library keeps samples unsigned, at 8 or 16 bits.
  if (sample->bits == 16) {
    const auto* data = static_cast<const std::uint16_t*>(sample->data);
    for (unsigned long i = 0; i < sample->len; i++) audio.samples.push_back((data[i] - 32768.0) / 32768.0);
  } else {
    const auto* data = static_cast<const unsigned char*>(sample->data);
    for (unsigned long i = 0; i < sample->len; i++) audio.samples.push_back((data[i] - 128) / 128.0);
  }
  return audio;
}

double rms(const Audio& audio, double from, double to) {
  const std::size_t a = indexAt(audio, from), b = indexAt(audio, to);
  // An empty or reversed stretch counts as silence, and the division below never sees a zero
  // length.
  if (b <= a) return 0;
  double sum = 0;
  for (std::size_t i = a; i < b; i++) sum += audio.samples[i] * audio.samples[i];
  return std::sqrt(sum / static_cast<double>(b - a));
}

double firstSound(const Audio& audio, double level) {
  for (std::size_t i = 0; i < audio.samples.size(); i++)
    if (std::fabs(audio.samples[i]) > level) return static_cast<double>(i) / audio.rate;
  return -1;
}

double bestMatch(const Audio& audio, const Audio& part, double seconds, double from, double to) {
  const Audio heard = resampled(audio, part.rate);
  const std::size_t length = std::min(part.samples.size(), indexAt(part, seconds));
  double partEnergy = 0;
  for (std::size_t k = 0; k < length; k++) partEnergy += part.samples[k] * part.samples[k];
  // Starting at 0 means that an upside-down waveform, whose correlation is negative, scores as no
  // match.
  double best = 0;
  for (std::size_t lag = indexAt(heard, from); lag < indexAt(heard, to); lag++) {
    // Later lags would overrun the signal as well, so the search can end here.
    if (lag + length > heard.samples.size()) break;
    double dot = 0, energy = 0;
    for (std::size_t k = 0; k < length; k++) {
      dot += heard.samples[lag + k] * part.samples[k];
      energy += heard.samples[lag + k] * heard.samples[lag + k];
    }
    // Dividing by both energies removes loudness: a copy twice as loud has dot 2E and energy 4E,
    // and 2E / sqrt(4E * E) is 1. Silence on either side is skipped, as it would divide by zero.
    if (energy > 0 && partEnergy > 0) best = std::max(best, dot / std::sqrt(energy * partEnergy));
  }
  return best;
}

int runWithRealSound(const std::string& filter, const std::string& home, const std::string& env,
                     std::string* output) {
  // The process id is written out because /proc/self would mean the shell that runs the command.
  // `env` stays unquoted so that its words remain separate assignments.
  const std::string command = "HERDTREK_TEST_SOUND=1 HOME='" + home + "' " + env + " /proc/" +
                              std::to_string(getpid()) + "/exe --gtest_filter=" + filter;
  return runCommand(command, output);
}

std::string captureHome(const std::string& capture) {
  const std::string home = makeTempDir();
  // The temporary stream closes at the end of this statement, so the settings are on disk before
  // the folder is returned.
  std::ofstream(home + "/.asoundrc") << "pcm.!default { type file; slave.pcm \"null\"; file \"" << capture
                                     << "\"; format \"raw\" }\n";
  return home;
}
