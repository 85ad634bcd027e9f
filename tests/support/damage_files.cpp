// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/damage_files.h"

#include <allegro.h>

#include <algorithm>
#include <utility>

#include "globals.h"

namespace {

constexpr std::size_t kFileHeader = 12;  // the two magics and the object count
constexpr std::size_t kCountField = 8;
// The magics must match byte for byte for a file to be listed. The size taken below drops the
// terminating NUL, so they end exactly where the count field starts, at byte 8.
constexpr const char kUnpackedMagics[] = "slh.ALL.";
constexpr std::size_t kMagicsBytes = sizeof kUnpackedMagics - 1;
constexpr std::size_t kPropertyHeader = 12;  // "prop", its name and its length
constexpr std::size_t kPropertyLengthField = 8;
constexpr std::size_t kObjectHeader = 12;    // its type and its two sizes
constexpr std::size_t kObjectSizeField = 4;
constexpr std::size_t kBitmapHeader = 6;     // depth, width, height
// Still positive in a signed 32-bit integer, so a reader that keeps sizes in an int sees a huge
// length and not a negative one. kHugeDimension does the same for 16-bit fields.
constexpr std::uint32_t kHuge = 0x7FFFFFF0U;
constexpr int kHugeDimension = 0x7FFF;
constexpr int kMidiTracks = 32;

// Big-endian. Each byte goes through unsigned char first, since a plain char of 0xFF may be
// negative and would spread its sign over the higher bytes. The caller must make sure that four
// bytes exist at `at`.
std::uint32_t readU32(const std::string& b, std::size_t at) {
  auto byte = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(b[at + i])}; };
  return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

int readU16(const std::string& b, std::size_t at) {
  return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

void writeU32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

void writeU16(std::string& b, std::size_t at, int v) {
  b[at] = static_cast<char>(v >> 8);
  b[at + 1] = static_cast<char>(v);
}

std::string u32(std::uint32_t v) {
  std::string b(4, '\0');
  writeU32(b, 0, v);
  return b;
}

std::string u16(int v) {
  std::string b(2, '\0');
  writeU16(b, 0, v);
  return b;
}

// The same length goes in both size fields, because the contents are stored unpacked. No
// properties are written, so an object put in place of another loses the old one's properties.
std::string object(std::uint32_t type, const std::string& contents) {
  return u32(type) + u32(contents.size()) + u32(contents.size()) + contents;
}

std::string paletteObject() {
  std::string entries;
  for (int i = 0; i < PAL_SIZE; i++)
    entries += {static_cast<char>(i % 64), static_cast<char>((i / 4) % 64), static_cast<char>(63 - i % 64), 0};
  return object(DAT_PALETTE, entries);
}

std::string bitmapObject(int w, int h) {
  std::string pixels(static_cast<std::size_t>(w) * h, '\0');
  for (std::size_t i = 0; i < pixels.size(); i++) pixels[i] = static_cast<char>(1 + i % 200);
  return object(DAT_BITMAP, u16(8) + u16(w) + u16(h) + pixels);
}

std::string sampleObject() {
  constexpr int kLength = 2000;
  std::string values(kLength, '\0');
  for (int i = 0; i < kLength; i++) values[i] = static_cast<char>(128 + (i % 40 < 20 ? 40 : -40));
  return object(DAT_SAMPLE, u16(8) + u16(22050) + u32(kLength) + values);
}

std::string midiObject() {
  // The length 12 is given because the data starts with a zero byte, where a plain C string would
  // end.
  const std::string track = std::string("\x00\x90\x3C\x40\x60\x80\x3C\x40\x00\xFF\x2F\x00", 12);
  std::string contents = u16(96) + u32(track.size()) + track;
  for (int i = 1; i < kMidiTracks; i++) contents += u32(0);
  return object(DAT_MIDI, contents);
}

bool isOurKind(std::uint32_t type) {
  return type == DAT_PALETTE || type == DAT_BITMAP || type == DAT_SAMPLE || type == DAT_MIDI;
}

// How much of an object's contents is header rather than pixels or sound.
std::size_t headerBytes(std::uint32_t type) {
  switch (type) {
    case DAT_BITMAP: return 6;
    case DAT_SAMPLE: return 8;
    case DAT_MIDI: return 2 + kMidiTracks * 4;
    case DAT_PALETTE: return 16;
    default: return 0;
  }
}

std::string kindName(std::uint32_t type) {
  std::string name = u32(type);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

const char* damageName(Damage damage) {
  switch (damage) {
    case Damage::Truncated: return "truncated";
    case Damage::FlippedBytes: return "flipped bytes";
    case Damage::FlippedHeader: return "flipped header";
    case Damage::HugeSize: return "huge size";
    case Damage::Swapped: return "swapped objects";
    case Damage::WrongKind: return "wrong kind";
    case Damage::ResizedBitmap: return "resized bitmap";
    case Damage::Shortened: return "shortened";
  }
  return "?";
}

// Walks from object to object by their sizes. An object that runs past the end makes the result
// empty instead of partial, so a non-empty list covers every object the count promises.
std::vector<ObjectSpan> listObjects(const std::string& b) {
  std::vector<ObjectSpan> spans;
  if (b.size() < kFileHeader || b.compare(0, kMagicsBytes, kUnpackedMagics) != 0) return {};
  const std::uint32_t count = readU32(b, kCountField);
  std::size_t at = kFileHeader;
  for (std::uint32_t i = 0; i < count; i++) {
    ObjectSpan span{};
    span.start = at;
    // Properties come before the object header and are stepped over one by one, while span.start
    // stays at the first. A property at byte 12 with a 5-byte value moves `at` to 12 + 12 + 5 =
    // 29.
    while (at + kPropertyHeader <= b.size() && readU32(b, at) == DAT_PROPERTY)
      at += kPropertyHeader + readU32(b, at + kPropertyLengthField);
    if (at + kObjectHeader > b.size()) return {};
    span.type = readU32(b, at);
    span.sizeField = at + kObjectSizeField;
    span.data = at + kObjectHeader;
    span.end = span.data + readU32(b, span.sizeField);
    if (span.end > b.size()) return {};
    if (span.type == DAT_BITMAP && span.data + kBitmapHeader <= span.end) {
      // The depth is signed, so 0xFFE0 reads as -32 and not as 65504.
      span.depth = static_cast<std::int16_t>(readU16(b, span.data));
      span.width = readU16(b, span.data + 2);
      span.height = readU16(b, span.data + 4);
    }
    spans.push_back(span);
    at = span.end;
  }
  return spans;
}

// at() throws std::out_of_range for an index that is not there, which covers every index when the
// bytes do not parse as a datafile.
std::string objectContents(const std::string& bytes, int index) {
  const ObjectSpan o = listObjects(bytes).at(index);
  return bytes.substr(o.data, o.end - o.data);
}

std::string withObjectContents(const std::string& bytes, int index, const std::string& contents) {
  const ObjectSpan o = listObjects(bytes).at(index);
  std::string copy = bytes;
  copy.replace(o.data, o.end - o.data, contents);
  writeU32(copy, o.sizeField, contents.size());
  writeU32(copy, o.sizeField + kObjectSizeField, contents.size());
  return copy;
}

// The list is made from original_, as the parameter has been moved from by then. This relies on
// original_ being declared before objects_ in the class, since members are initialised in that
// order.
DatafileDamager::DatafileDamager(std::string original, std::uint32_t seed)
    : original_(std::move(original)), objects_(listObjects(original_)), random_(seed) {}

// Gives 0 to below - 1. `below` must be at least 1: with 0 the upper bound wraps round to the
// largest size_t, and callers use the result as an index.
std::size_t DatafileDamager::pick(std::size_t below) {
  return std::uniform_int_distribution<std::size_t>(0, below - 1)(random_);
}

std::uint32_t DatafileDamager::number(std::uint32_t from, std::uint32_t to) {
  return std::uniform_int_distribution<std::uint32_t>(from, to)(random_);
}

// The ninth call starts again with Truncated. A direct make() leaves turn_ alone but draws from
// the same generator, so it changes the copies that follow; to repeat a copy, repeat the calls
// before it too.
DamagedCopy DatafileDamager::next() {
  const Damage damage = kAllDamages[turn_++ % std::size(kAllDamages)];
  return make(damage);
}

// The result may carry another kind than the one asked for: swapped() falls back to truncated(),
// and resizedBitmap() to wrongKind(), when the file lacks suitable objects. The copy's own damage
// field tells which was done.
DamagedCopy DatafileDamager::make(Damage damage) {
  switch (damage) {
    case Damage::Truncated: return truncated();
    case Damage::FlippedBytes: return flippedBytes();
    case Damage::FlippedHeader: return flippedHeader();
    case Damage::HugeSize: return hugeSize();
    case Damage::Swapped: return swapped();
    case Damage::WrongKind: return wrongKind();
    case Damage::ResizedBitmap: return resizedBitmap();
    case Damage::Shortened: return shortened();
  }
  return truncated();
}

DamagedCopy DatafileDamager::truncated() {
  const std::size_t length = pick(original_.size());
  return {Damage::Truncated, original_.substr(0, length), "cut to " + std::to_string(length) + " bytes", {}};
}

DamagedCopy DatafileDamager::flippedBytes() {
  DamagedCopy copy{Damage::FlippedBytes, original_, "bytes changed at", {}};
  for (std::uint32_t n = number(1, 8); n > 0; n--) {
    const std::size_t at = pick(copy.bytes.size());
    // XOR with a value from 1 to 255 turns at least one bit, so each step changes its byte; a
    // random new value could equal the old one.
    copy.bytes[at] = static_cast<char>(copy.bytes[at] ^ number(1, 255));
    copy.what += " " + std::to_string(at);
  }
  return copy;
}

DamagedCopy DatafileDamager::flippedHeader() {
  const std::size_t index = pick(objects_.size());
  const ObjectSpan& o = objects_[index];
  // The range starts at the properties and ends after the contents' own header, or at the object's
  // end if that comes first. For a bitmap without properties that leaves 12 + 6 = 18 bytes to
  // choose from.
  const std::size_t end = std::min(o.end, o.data + headerBytes(o.type));
  DamagedCopy copy{Damage::FlippedHeader, original_, "object " + std::to_string(index) + ": bytes changed at", {}};
  for (std::uint32_t n = number(1, 3); n > 0; n--) {
    const std::size_t at = o.start + pick(end - o.start);
    copy.bytes[at] = static_cast<char>(copy.bytes[at] ^ number(1, 255));
    copy.what += " " + std::to_string(at);
  }
  return copy;
}

DamagedCopy DatafileDamager::hugeSize() {
  DamagedCopy copy{Damage::HugeSize, original_, "", {}};
  const std::size_t index = pick(objects_.size());
  const ObjectSpan& o = objects_[index];
  const std::string at = "object " + std::to_string(index) + ": ";
  switch (pick(5)) {
    case 0:
      writeU32(copy.bytes, kCountField, kHuge);
      copy.what = "object count made huge";
      break;
    case 1:
      // sizeField - 4 is where the object's type lies. An object that starts there has no
      // property, so the case falls through to the sizes.
      if (o.start != o.sizeField - 4) {
        writeU32(copy.bytes, o.start + 8, kHuge);
        copy.what = at + "first property made huge";
        break;
      }
      [[fallthrough]];
    case 2:
      writeU32(copy.bytes, o.sizeField, kHuge);
      writeU32(copy.bytes, o.sizeField + 4, kHuge);
      copy.what = at + "both sizes made huge";
      break;
    default:
      if (o.type == DAT_BITMAP) {
        writeU16(copy.bytes, o.data + 2 + 2 * pick(2), kHugeDimension);
        copy.what = at + "width or height made huge";
      } else if (o.type == DAT_SAMPLE) {
        writeU32(copy.bytes, o.data + 4, kHuge);
        copy.what = at + "sample length made huge";
      } else if (o.type == DAT_MIDI) {
        writeU32(copy.bytes, o.data + 2, kHuge);
        copy.what = at + "first track length made huge";
      } else {
        writeU32(copy.bytes, o.sizeField, kHuge);
        writeU32(copy.bytes, o.sizeField + 4, kHuge);
        copy.what = at + "both sizes made huge";
      }
  }
  return copy;
}

DamagedCopy DatafileDamager::swapped() {
  std::vector<std::size_t> ours;
  for (std::size_t i = 0; i < objects_.size(); i++)
    if (isOurKind(objects_[i].type)) ours.push_back(i);
  if (ours.size() < 2) return truncated();
  const std::size_t a = ours[pick(ours.size())];
  std::size_t b = a;
  while (b == a) b = ours[pick(ours.size())];
  std::vector<std::size_t> order(objects_.size());
  for (std::size_t i = 0; i < order.size(); i++) order[i] = i;
  std::swap(order[a], order[b]);
  // The spans follow each other without gaps from the end of the file header, so joining them in
  // the new order, plus whatever follows the last object, keeps the file's length and its count
  // right.
  std::string bytes = original_.substr(0, kFileHeader);
  for (std::size_t i : order) bytes += original_.substr(objects_[i].start, objects_[i].end - objects_[i].start);
  bytes += original_.substr(objects_.back().end);
  return {Damage::Swapped, bytes, "objects " + std::to_string(a) + " and " + std::to_string(b) + " swapped",
          {static_cast<int>(a), static_cast<int>(b)}};
}

DamagedCopy DatafileDamager::wrongKind() {
  std::vector<std::size_t> ours;
  for (std::size_t i = 0; i < objects_.size(); i++)
    if (isOurKind(objects_[i].type)) ours.push_back(i);
  const std::size_t index = ours[pick(ours.size())];
  const ObjectSpan& o = objects_[index];
  const std::pair<std::uint32_t, std::string> others[] = {
      {DAT_PALETTE, paletteObject()}, {DAT_BITMAP, bitmapObject(16, 12)},
      {DAT_SAMPLE, sampleObject()},   {DAT_MIDI, midiObject()},
  };
  // There is one replacement for each kind, so redrawing ends as soon as a different kind comes
  // up.
  std::size_t choice = pick(std::size(others));
  while (others[choice].first == o.type) choice = pick(std::size(others));
  std::string bytes = original_;
  bytes.replace(o.start, o.end - o.start, others[choice].second);
  return {Damage::WrongKind, bytes,
          "object " + std::to_string(index) + " (" + kindName(o.type) + ") replaced by " + kindName(others[choice].first),
          {static_cast<int>(index)}};
}

DamagedCopy DatafileDamager::resizedBitmap() {
  std::vector<std::size_t> bitmaps, rooms;
  for (std::size_t i = 0; i < objects_.size(); i++) {
    if (objects_[i].type != DAT_BITMAP) continue;
    bitmaps.push_back(i);
    if (objects_[i].width == kRoomW && objects_[i].height == kRoomH) rooms.push_back(i);
  }
  if (bitmaps.empty()) return wrongKind();
  // When there are room-sized bitmaps they are used two times in three, as pick(3) is non-zero for
  // 1 and 2; otherwise the choice is among all bitmaps.
  const auto& from = !rooms.empty() && pick(3) ? rooms : bitmaps;
  const std::size_t index = from[pick(from.size())];
  const ObjectSpan& o = objects_[index];
  int w = o.width, h = o.height;
  int& side = pick(2) ? w : h;
  // `side` refers to w or h, so one of them changes by a pixel: 16 becomes 15 or 17. A side of 1
  // can only grow, so shrinking does not reach 0.
  side += side > 1 && pick(2) ? -1 : 1;
  std::string bytes = original_;
  bytes.replace(o.start, o.end - o.start, bitmapObject(w, h));
  return {Damage::ResizedBitmap, bytes,
          "object " + std::to_string(index) + " redrawn at " + std::to_string(w) + " x " + std::to_string(h),
          {static_cast<int>(index)}};
}

DamagedCopy DatafileDamager::shortened() {
  const std::size_t kept = pick(objects_.size());
  // Keeping 3 objects cuts after objects_[2]; keeping none leaves just the twelve header bytes.
  // The count is then rewritten to match, so the result still parses.
  std::string bytes = original_.substr(0, kept ? objects_[kept - 1].end : kFileHeader);
  writeU32(bytes, kCountField, static_cast<std::uint32_t>(kept));
  return {Damage::Shortened, bytes, "only the first " + std::to_string(kept) + " objects kept", {}};
}
