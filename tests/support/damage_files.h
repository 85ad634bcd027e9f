// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged copies of a resource file, made by a seeded generator: the same
// seed always gives the same copies, so a copy that breaks something can be
// made again from its number.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

enum class Damage {
  Truncated,     // cut at a random length
  FlippedBytes,  // a few bytes anywhere set to other values
  FlippedHeader, // a few bytes of one object's properties or header changed
  HugeSize,      // a count, size, dimension or length made enormous
  Swapped,       // two objects change places
  WrongKind,     // an object replaced by a sound one of another kind
  ResizedBitmap, // a bitmap replaced by one a pixel larger or smaller
  Shortened,     // the last objects left out, the count told so
};

constexpr Damage kAllDamages[] = {
    Damage::Truncated, Damage::FlippedBytes, Damage::FlippedHeader, Damage::HugeSize,
    Damage::Swapped,   Damage::WrongKind,    Damage::ResizedBitmap, Damage::Shortened,
};

const char* damageName(Damage damage);

struct DamagedCopy {
  Damage damage;
  std::string bytes;
  std::string what;             // one line saying what was done
  std::vector<int> positions;   // the objects it changed, when it changed whole objects
};

// One object of a sound datafile, as it lies in the file.
struct ObjectSpan {
  std::size_t start;      // its first property
  std::size_t sizeField;  // its two size fields
  std::size_t data;       // its contents
  std::size_t end;        // one past its contents
  std::uint32_t type;
  int depth = 0, width = 0, height = 0;  // bitmaps only
};

// The objects of a sound, unpacked datafile (empty when it is not one).
std::vector<ObjectSpan> listObjects(const std::string& bytes);

// The contents of object `index` (after its header), and a copy of the file
// with them replaced; the object's two size fields follow the new length.
std::string objectContents(const std::string& bytes, int index);
std::string withObjectContents(const std::string& bytes, int index, const std::string& contents);

class DatafileDamager {
 public:
  DatafileDamager(std::string original, std::uint32_t seed);

  // The next copy, cycling through every kind of damage in turn.
  DamagedCopy next();
  DamagedCopy make(Damage damage);

 private:
  std::size_t pick(std::size_t below);
  std::uint32_t number(std::uint32_t from, std::uint32_t to);
  DamagedCopy truncated();
  DamagedCopy flippedBytes();
  DamagedCopy flippedHeader();
  DamagedCopy hugeSize();
  DamagedCopy swapped();
  DamagedCopy wrongKind();
  DamagedCopy resizedBitmap();
  DamagedCopy shortened();

  std::string original_;
  std::vector<ObjectSpan> objects_;
  std::mt19937 random_;
  std::size_t turn_ = 0;
};
