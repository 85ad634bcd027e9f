// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "datafiles/layout.h"

#include <allegro.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kUnpackedMagic = F_NOPACK_MAGIC;  // "slh."
constexpr std::uint32_t kPackedMagic = F_PACK_MAGIC;      // "slh!"
constexpr std::uint32_t kDatafileMagic = DAT_MAGIC;       // "ALL."

// Object contents the library parses itself; ours are only these four, and
// every other parsed kind is refused rather than trusted.
constexpr std::uint32_t kPalette = DAT_PALETTE;
constexpr std::uint32_t kBitmap = DAT_BITMAP;
constexpr std::uint32_t kSample = DAT_SAMPLE;
constexpr std::uint32_t kMidi = DAT_MIDI;
constexpr std::uint32_t kRefusedKinds[] = {
    DAT_FILE, DAT_FONT, DAT_RLE_SPRITE, DAT_C_SPRITE, DAT_XC_SPRITE,
};

constexpr long kPaletteBytes = PAL_SIZE * 4;  // r, g, b and a padding byte
constexpr int kPaletteMaxComponent = 63;
constexpr long kBitmapHeaderBytes = 6;        // depth, width, height
constexpr long kSampleHeaderBytes = 8;        // bits, frequency, length
constexpr int kMidiTracks = 32;
constexpr long kMidiDivisionsBytes = 2;
constexpr long kMidiTrackLengthBytes = 4;
constexpr long kMidiHeaderBytes = kMidiDivisionsBytes + kMidiTracks * kMidiTrackLengthBytes;

// The bytes of a MIDI track's events.
constexpr unsigned char kVarLengthMore = 0x80;  // another byte of the number follows
constexpr unsigned char kVarLengthBits = 0x7F;
constexpr int kVarLengthMaxBytes = 4;
constexpr unsigned char kStatusBit = 0x80;      // a status byte, not running status data
constexpr unsigned char kCommandMask = 0xF0;
constexpr unsigned char kProgramChange = 0xC0;  // these two carry one data byte, the rest two
constexpr unsigned char kChannelPressure = 0xD0;
constexpr unsigned char kSystemMessage = 0xF0;
constexpr unsigned char kMeta = 0xFF, kSysex = 0xF0, kSysexEscape = 0xF7, kEndOfTrack = 0x2F;

struct BitmapDepth {
  int bits;
  int bytesPerPixel;  // as stored in the file: deep colours without alpha take 3
};

constexpr BitmapDepth kBitmapDepths[] = {
    {8, 1}, {15, 2}, {16, 2}, {24, 3}, {32, 3}, {-32, 4},
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Big-endian reads bounded by the end of the file, so that nothing a damaged
// header says can send the walk past it.
class Reader {
 public:
  Reader(std::FILE* f, long size) : f_(f), size_(size) {}

  long pos() const { return pos_; }
  long left() const { return size_ - pos_; }

  bool bytes(unsigned char* out, long n) {
    if (n < 0 || n > left() || std::fread(out, 1, static_cast<std::size_t>(n), f_) != static_cast<std::size_t>(n))
      return false;
    pos_ += n;
    return true;
  }

  bool u32(std::uint32_t& v) {
    unsigned char b[4];
    if (!bytes(b, 4)) return false;
    v = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    return true;
  }

  bool s32(long& v) {
    std::uint32_t u;
    if (!u32(u)) return false;
    v = static_cast<std::int32_t>(u);
    return true;
  }

  bool u16(int& v) {
    unsigned char b[2];
    if (!bytes(b, 2)) return false;
    v = (b[0] << 8) | b[1];
    return true;
  }

  bool s16(int& v) {
    if (!u16(v)) return false;
    v = static_cast<std::int16_t>(v);
    return true;
  }

  bool skip(long n) {
    if (n < 0 || n > left() || std::fseek(f_, n, SEEK_CUR) != 0) return false;
    pos_ += n;
    return true;
  }

 private:
  std::FILE* f_;
  long size_;
  long pos_ = 0;
};

const char* checkPalette(Reader& in, long size) {
  if (size != kPaletteBytes) return "a palette of the wrong size";
  unsigned char entries[kPaletteBytes];
  if (!in.bytes(entries, size)) return "a palette cut short";
  for (long i = 0; i < size; i += 4)
    for (int c = 0; c < 3; c++)
      if (entries[i + c] > kPaletteMaxComponent) return "a palette colour out of range";
  return nullptr;
}

const char* checkBitmap(Reader& in, long size) {
  int bits, w, h;
  if (size < kBitmapHeaderBytes || !in.s16(bits) || !in.s16(w) || !in.s16(h))
    return "a bitmap header cut short";
  int bytesPerPixel = 0;
  for (const auto& depth : kBitmapDepths)
    if (depth.bits == bits) bytesPerPixel = depth.bytesPerPixel;
  if (!bytesPerPixel) return "a bitmap of an unknown colour depth";
  if (w < 1 || h < 1) return "a bitmap without pixels";
  if (size != kBitmapHeaderBytes + static_cast<long>(w) * h * bytesPerPixel)
    return "a bitmap whose size does not match its pixels";
  return nullptr;
}

const char* checkSample(Reader& in, long size) {
  int bits, frequency;
  long length;
  if (size < kSampleHeaderBytes || !in.s16(bits) || !in.u16(frequency) || !in.s32(length))
    return "a sample header cut short";
  const int channels = bits < 0 ? 2 : 1;
  const int bytesPerValue = (bits < 0 ? -bits : bits) / 8;
  if (bits != 8 && bits != 16 && bits != -8 && bits != -16) return "a sample of an unknown format";
  if (frequency < 1 || length < 1) return "an empty sample";
  if (size != kSampleHeaderBytes + length * bytesPerValue * channels)
    return "a sample whose size does not match its length";
  return nullptr;
}

// A longer number than MIDI allows is a fault, not a number to keep reading.
bool readVarLength(const std::vector<unsigned char>& t, std::size_t& at, long& value) {
  value = 0;
  for (int i = 0; i < kVarLengthMaxBytes; i++) {
    if (at >= t.size()) return false;
    const unsigned char b = t[at++];
    value = (value << 7) | (b & kVarLengthBits);
    if (!(b & kVarLengthMore)) return true;
  }
  return false;
}

// What a walk over one track found.
struct TrackWalk {
  const char* fault = nullptr;  // nullptr when every event is sound
  long ticks = 0;               // the deltas up to its End of Track
};

constexpr unsigned char kDataLimit = 0x80;  // every data byte of an event lies below it

// The tune player walks a track by its events, not by its length, so every
// event must lie inside the track and the track must end with End of Track.
// It also uses the data bytes of an event as indices of its own tables, so
// each must be below 0x80.
TrackWalk walkTrack(const std::vector<unsigned char>& t) {
  TrackWalk walk;
  walk.fault = "a tune track with broken events";
  std::size_t at = 0;
  unsigned char running = 0;
  while (at < t.size()) {
    long delta, length;
    if (!readVarLength(t, at, delta) || at >= t.size()) return walk;
    walk.ticks += delta;
    unsigned char status = t[at];
    if (status & kStatusBit) {
      at++;
    } else if (!running) {
      return walk;
    } else {
      status = running;
    }
    if (status == kMeta) {
      if (at >= t.size()) return walk;
      const unsigned char type = t[at++];
      if (!readVarLength(t, at, length) || length > static_cast<long>(t.size() - at)) return walk;
      at += static_cast<std::size_t>(length);
      if (type == kEndOfTrack) {
        if (at == t.size()) walk.fault = nullptr;
        return walk;
      }
    } else if (status == kSysex || status == kSysexEscape) {
      if (!readVarLength(t, at, length) || length > static_cast<long>(t.size() - at)) return walk;
      at += static_cast<std::size_t>(length);
    } else if (status >= kSystemMessage) {
      return walk;  // no other system message belongs in a file
    } else {
      running = status;
      const unsigned char command = status & kCommandMask;
      const std::size_t data = command == kProgramChange || command == kChannelPressure ? 1 : 2;
      if (data > t.size() - at) return walk;
      for (std::size_t i = 0; i < data; i++) {
        if (t[at + i] >= kDataLimit) {
          walk.fault = "a tune event with a data byte of 0x80 or more";
          return walk;
        }
      }
      at += data;
    }
  }
  return walk;
}

// The library's player divides by the ticks per quarter note, and waits for
// the end of a tune that lasts no time without ever getting there. A tune
// that lasts but sounds no note is played as what it is: silence.
const char* checkMidi(Reader& in, long size) {
  int divisions;
  if (size < kMidiHeaderBytes || !in.s16(divisions)) return "a tune header cut short";
  long used = kMidiDivisionsBytes;
  std::vector<unsigned char> track;
  long longestTrack = 0;
  for (int i = 0; i < kMidiTracks; i++) {
    long length;
    if (!in.s32(length)) return "a tune header cut short";
    used += kMidiTrackLengthBytes;
    if (length < 0 || length > size - used) return "a tune track that runs past the tune";
    track.resize(static_cast<std::size_t>(length));
    if (!in.bytes(track.data(), length)) return "a tune track cut short";
    used += length;
    if (length == 0) continue;
    const TrackWalk walk = walkTrack(track);
    if (walk.fault) return walk.fault;
    if (walk.ticks > longestTrack) longestTrack = walk.ticks;
  }
  if (used != size) return "a tune whose size does not match its tracks";
  if (divisions <= 0) return "a tune without ticks per quarter note";
  if (longestTrack <= 0) return "a tune that lasts no time";
  return nullptr;
}

const char* checkContents(Reader& in, std::uint32_t type, long size) {
  for (std::uint32_t refused : kRefusedKinds)
    if (type == refused) return "a kind of object the game never reads";
  switch (type) {
    case kPalette: return checkPalette(in, size);
    case kBitmap: return checkBitmap(in, size);
    case kSample: return checkSample(in, size);
    case kMidi: return checkMidi(in, size);
    default: return nullptr;  // the library keeps it as plain bytes
  }
}

// One object: its properties, its header and, for the kinds the library
// parses, its contents. Leaves the reader just after the object.
const char* checkObject(Reader& in) {
  std::uint32_t type;
  for (;;) {
    if (!in.u32(type)) return "cut short";
    if (type != DAT_PROPERTY) break;
    std::uint32_t name;
    long length;
    if (!in.u32(name) || !in.s32(length)) return "a property cut short";
    if (!in.skip(length)) return "a property that runs past the end of the file";
  }
  long stored, size;
  if (!in.s32(stored) || !in.s32(size)) return "cut short";
  if (size < 0) return "packed, and the game reads only unpacked files";
  if (stored != size) return "sizes that disagree";
  if (size > in.left()) return "data that runs past the end of the file";
  const long end = in.pos() + size;
  if (const char* fault = checkContents(in, type, size)) return fault;
  return in.skip(end - in.pos()) ? nullptr : "cut short";
}

std::string atObject(int index, const char* fault) {
  return "damaged at object " + std::to_string(index) + " (" + fault + ")";
}

}  // namespace

std::string datafileLayoutFault(const char* file) {
  // A folder or a pipe in the file's place: opening a pipe would wait for a
  // writer that never comes.
  struct stat info;
  if (stat(file, &info) != 0)
    return errno == ENOENT ? "missing" : std::string("cannot be read (") + std::strerror(errno) + ")";
  if (!S_ISREG(info.st_mode)) return "not a plain file";
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file, "rb"));
  if (!f) return std::string("cannot be read (") + std::strerror(errno) + ")";
  long size = -1;
  if (std::fseek(f.get(), 0, SEEK_END) == 0) size = std::ftell(f.get());
  if (size < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) return "cannot be read";

  Reader in(f.get(), size);
  std::uint32_t magic, datafileMagic;
  long count;
  if (!in.u32(magic)) return "too short to be a datafile";
  if (magic == kPackedMagic) return "packed, and the game reads only unpacked files";
  if (magic != kUnpackedMagic || !in.u32(datafileMagic) || datafileMagic != kDatafileMagic)
    return "not a datafile";
  if (!in.s32(count) || count < 0) return "damaged (its object count is lost)";
  for (int i = 0; i < count; i++)
    if (const char* fault = checkObject(in)) return atObject(i, fault);
  return "";
}
