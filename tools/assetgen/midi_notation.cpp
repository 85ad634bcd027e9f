// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "midi_notation.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "midi_smf.h"

namespace midi {

namespace {

// Turns a tune's text into a Song: lists of notes in ticks, one list per voice. parseTune first
// reads the whole text, storing settings and voices and gathering each part's words, and only then
// works out the bar length, since the meter may stand on any line. A fresh VoiceLineReader renders
// each voice's words in each part from tick 0, and the form then strings copies of those parts one
// after another. Words keep their line number, so that fail can name the place of a fault found
// long after reading.
struct DrumName {
  char letter;
  int key;  // General MIDI percussion key
};

// r and - have no entry: take handles both before a drum is looked up, so neither can serve as a
// drum letter.
constexpr DrumName kDrums[] = {
    {'k', 36}, {'n', 37}, {'s', 38}, {'x', 39}, {'l', 45}, {'h', 42}, {'p', 44},
    {'m', 47}, {'o', 46}, {'t', 50}, {'c', 49}, {'y', 51}, {'w', 54}, {'b', 56},
};

struct ChordShape {
  const char* suffix;
  int intervals[4];  // semitones above the root; -1 ends a triad
};

// A suffix must match all that follows the root and its # or b, so m cannot swallow m7 and the
// entries may stand in any order.
constexpr ChordShape kChords[] = {
    {"", {0, 4, 7, -1}},      {"m", {0, 3, 7, -1}},     {"7", {0, 4, 7, 10}},
    {"m7", {0, 3, 7, 10}},    {"maj7", {0, 4, 7, 11}},  {"6", {0, 4, 7, 9}},
    {"dim", {0, 3, 6, -1}},   {"aug", {0, 4, 8, -1}},   {"sus4", {0, 5, 7, -1}},
    {"sus2", {0, 2, 7, -1}},
};

// Semitones above c, where an octave begins, so a and b at the front of the table are its highest
// notes.
constexpr int kNoteSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
// Added to the voice's velocity, which can leave the range 1 to 127: 127 with an accent gives 145.
// Nothing is cut here; Track::note clamps the final sum.
constexpr int kAccent = 18;
constexpr int kSoft = -28;

struct Place {
  const std::string* source;
  int line;
};

[[noreturn]] void fail(const Place& at, const std::string& what) {
  throw NotationError(*at.source + ":" + std::to_string(at.line) + ": " + what);
}

struct Word {
  std::string text;
  int line;
};

// The words of one part for one voice, in the order written.
using Line = std::vector<Word>;

struct Part {
  std::string name;
  // Where the part is declared, for faults that belong to the whole part and not to one word.
  int line;
  std::map<std::string, Line> voices;
};

int parseInt(const Place& at, const std::string& word, int lo, int hi, const char* what) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(word, &used);
  } catch (const std::exception&) {
    // value is still 0 after a throw, so a word that is no number fails the size test below, and
    // the missing beats in a meter such as /4 fail the range test.
    used = 0;
  }
  if (used != word.size() || value < lo || value > hi)
    fail(at, std::string(what) + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                 ", not '" + word + "'");
  return value;
}

// Gives the length in ticks: 4 is 480, 8 is 240 and 8t is 160. The t must come before the dots,
// and whatever is left over at the end is refused.
std::uint32_t parseLength(const Place& at, const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) i++;
  // Text without leading digits gives 0, which the test below refuses before anything is divided
  // by it.
  const int division = i ? std::stoi(text.substr(0, i)) : 0;
  if (division != 1 && division != 2 && division != 4 && division != 8 && division != 16 && division != 32)
    fail(at, "a length must be 1, 2, 4, 8, 16 or 32, not '" + text + "'");
  std::uint32_t length = 4 * kTicksPerQuarter / division;
  if (i < text.size() && text[i] == 't') {  // a triplet: three in the time of two
    length = length * 2 / 3;
    i++;
  }
  // Each dot adds half of what the step before it added: 4. is 480 + 240 = 720 ticks, 4.. is 840.
  std::uint32_t add = length;
  while (i < text.size() && text[i] == '.') {
    add /= 2;
    length += add;
    i++;
  }
  if (i != text.size()) fail(at, "cannot read the length '" + text + "'");
  return length;
}

// Gives the MIDI key: c4 is 0 + 12 * 5 = 60 and bb3 is 11 - 1 + 12 * 4 = 58. An accidental is
// applied before the octave, so cb4 is 59, just below c4.
int parsePitch(const Place& at, const std::string& text) {
  if (text.size() < 2 || text[0] < 'a' || text[0] > 'g') fail(at, "'" + text + "' is not a note");
  int key = kNoteSemitone[text[0] - 'a'];
  std::size_t i = 1;
  if (text[i] == '#') {
    key++;
    // The first letter is already taken as the note, so a b in second place is a flat if something
    // follows it: b3 is a natural, bb3 a flat.
    i++;
  } else if (text[i] == 'b' && i + 1 < text.size()) {
    key--;
    i++;
  }
  if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
    fail(at, "'" + text + "' is not a note (a letter, maybe # or b, and an octave)");
  return key + 12 * (text[i] - '0' + 1);
}

std::vector<int> parseChordName(const Place& at, const std::string& text, int octave) {
  int root = kNoteSemitone[text[0] - 'A'];
  std::size_t i = 1;
  // Cb leaves the root at -1 and B# at 12; the + 12 and % 12 below fold them back to 11 and 0.
  if (i < text.size() && (text[i] == '#' || text[i] == 'b')) root += text[i++] == '#' ? 1 : -1;
  const std::string suffix = text.substr(i);
  for (const ChordShape& shape : kChords) {
    if (suffix != shape.suffix) continue;
    // Roots high in the octave drop down one, to keep every chord near the
    // same place on the neck.
    int base = 12 * (octave + 1) + ((root + 12) % 12);
    // Am at octave 4 starts from 69, drops to 57 and gives 57, 60, 64, while G, with root 7, stays
    // at 67.
    if ((root + 12) % 12 > 7) base -= 12;
    std::vector<int> keys;
    for (int interval : shape.intervals)
      if (interval >= 0) keys.push_back(base + interval);
    return keys;
  }
  fail(at, "unknown chord '" + text + "'");
}

int drumKey(const Place& at, char letter) {
  for (const DrumName& drum : kDrums)
    if (drum.letter == letter) return drum.key;
  fail(at, std::string("unknown drum '") + letter + "'");
}

std::vector<std::string> splitOn(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, separator)) pieces.push_back(piece);
  // getline yields no piece after a closing separator. Adding it makes k+ end in a blank piece,
  // which the callers refuse instead of reading it as k.
  if (!text.empty() && text.back() == separator) pieces.push_back("");
  return pieces;
}

// Turns one voice's words of one part into notes starting at tick 0.
class VoiceLineReader {
 public:
  VoiceLineReader(const Voice& voice, std::uint32_t barLength, const std::string& source)
      : voice_(voice), barLength_(barLength), source_(source) {}

  // Good for one call per object, since notes and position build up in the fields. Words from
  // several text lines run on as one, with the last length carrying over between them.
  std::vector<Note> read(const Line& line, const std::string& partName) {
    for (const Word& word : line) {
      at_ = {&source_, word.line};
      take(word.text, partName);
    }
    if (position_ != barStart_)
      fail(at_, "voice " + voice_.name + " in part " + partName + " does not end with a bar line");
    return notes_;
  }

  std::uint32_t length() const { return position_; }

 private:
  // Peels a word from the outside in: the accent mark, then the length after the colon, then the
  // note. The mark must therefore come last, as in c4:8!, and a length given on a rest or a hold
  // also stays in force for later words.
  void take(const std::string& word, const std::string& partName) {
    if (word == "|") return closeBar(partName);
    if (word == "%") return repeatBar();
    std::string body = word;
    int velocity = voice_.velocity;
    if (body.back() == '!' || body.back() == '?') {
      velocity += body.back() == '!' ? kAccent : kSoft;
      body.pop_back();
    }
    const std::size_t colon = body.find(':');
    if (colon != std::string::npos) {
      length_ = parseLength(at_, body.substr(colon + 1));
      body.erase(colon);
    }
    if (body.empty()) fail(at_, "'" + word + "' has no note");
    if (body == "-") return hold();
    // Any word that reaches this point ends the hold, so a - after a rest fails instead of
    // stretching the note before the rest.
    held_.clear();
    if (body != "r") sound(body, velocity);
    position_ += length_;
  }

  // Adds the notes at the current position without moving it; take advances once for the whole
  // word, so joined notes and chords start together.
  void sound(const std::string& body, int velocity) {
    std::vector<int> keys;
    if (voice_.channel == kDrumChannel) {
      for (const std::string& piece : splitOn(body, '+')) {
        if (piece.size() != 1) fail(at_, "a drum is one letter, not '" + piece + "'");
        keys.push_back(drumKey(at_, piece[0]));
      }
    } else if (std::isupper(static_cast<unsigned char>(body[0]))) {
      // Keeps the letter within A to G before parseChordName uses it as a table index.
      if (body[0] > 'G') fail(at_, "unknown chord '" + body + "'");
      keys = parseChordName(at_, body, voice_.octave);
    } else {
      for (const std::string& piece : splitOn(body, '+')) keys.push_back(parsePitch(at_, piece));
    }
    for (int key : keys) {
      held_.push_back(notes_.size());
      notes_.push_back({position_, length_, key, velocity});
    }
  }

  // Lengthens the notes already stored instead of adding new ones, so they are not struck again.
  // held_ survives a bar line, which lets a note be tied into the next bar.
  void hold() {
    if (held_.empty()) fail(at_, "'-' holds nothing: no note sounds just before it");
    for (std::size_t index : held_) notes_[index].length += length_;
    position_ += length_;
  }

  void closeBar(const std::string& partName) {
    const std::uint32_t filled = position_ - barStart_;
    if (filled == 0) return;  // the bar line that opens a line of bars
    if (filled != barLength_) {
      std::ostringstream what;
      what << "a bar of voice " << voice_.name << " in part " << partName << " holds "
           << filled * 1.0 / kTicksPerQuarter << " quarters, the meter wants " << barLength_ * 1.0 / kTicksPerQuarter;
      fail(at_, what.str());
    }
    // Keeps the notes that start in this bar, with starts counted from the bar line, so that % can
    // place them anywhere. A bar at tick 1920 with a note at 2400 stores it at 480.
    previousBar_.assign(notes_.begin() + static_cast<long>(barFirstNote_), notes_.end());
    for (Note& note : previousBar_) note.start -= barStart_;
    havePreviousBar_ = true;
    barStart_ = position_;
    barFirstNote_ = notes_.size();
  }

  // Fills a whole bar but does not close it: the bar line that follows does, and stores the copy
  // as the previous bar, so % | % | repeats the same bar twice.
  void repeatBar() {
    if (!havePreviousBar_) fail(at_, "'%' has no bar before it to repeat");
    if (position_ != barStart_) fail(at_, "'%' must stand alone in its bar");
    for (Note note : previousBar_) {
      note.start += position_;
      notes_.push_back(note);
    }
    // A - straight after % therefore fails.
    held_.clear();
    position_ += barLength_;
  }

  // Both the voice and the source name are held by reference and must outlive the reader.
  const Voice& voice_;
  const std::uint32_t barLength_;
  const std::string& source_;
  Place at_{&source_, 0};
  std::vector<Note> notes_;
  // Indexes into notes_, not pointers, because notes_ may move its elements as it grows.
  std::vector<std::size_t> held_;
  std::vector<Note> previousBar_;
  bool havePreviousBar_ = false;
  std::uint32_t length_ = kTicksPerQuarter;
  std::uint32_t position_ = 0;
  std::uint32_t barStart_ = 0;
  std::size_t barFirstNote_ = 0;
};

std::vector<Word> wordsOf(const std::string& text, int line) {
  std::vector<Word> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    // Only a # at the start of a word opens a comment, so f#5 stays whole.
    if (word[0] == '#') break;
    words.push_back({word, line});
  }
  return words;
}

// Reads name and value pairs from the third word on; a setting given twice keeps its last value.
Voice parseVoice(const Place& at, const std::vector<Word>& words) {
  if (words.size() < 2) fail(at, "a voice needs a name");
  Voice voice;
  voice.name = words[1].text;
  // Channel 0 is both the default and a valid channel, so the number alone cannot show whether one
  // was given.
  bool haveChannel = false;
  for (std::size_t i = 2; i < words.size(); i += 2) {
    if (i + 1 >= words.size()) fail(at, "'" + words[i].text + "' needs a value");
    const std::string& key = words[i].text;
    const std::string& value = words[i + 1].text;
    if (key == "channel") {
      voice.channel = parseInt(at, value, 1, 16, "a channel") - 1;
      haveChannel = true;
    } else if (key == "program") {
      voice.program = parseInt(at, value, 1, 128, "a program") - 1;
    } else if (key == "velocity") {
      voice.velocity = parseInt(at, value, 1, 127, "a velocity");
    } else if (key == "volume") {
      voice.volume = parseInt(at, value, 0, 127, "a volume");
    } else if (key == "octave") {
      voice.octave = parseInt(at, value, 1, 8, "an octave");
    } else {
      fail(at, "a voice has no setting '" + key + "'");
    }
  }
  if (!haveChannel) fail(at, "voice " + voice.name + " needs a channel");
  return voice;
}

}  // namespace

// Throws NotationError at the first fault it finds itself; no partial Song is returned.
Song parseTune(const std::string& text, const std::string& sourceName) {
  Song song;
  std::vector<Part> parts;
  std::vector<Word> form;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    lineNumber++;
    const Place at{&sourceName, lineNumber};
    const std::vector<Word> words = wordsOf(raw, lineNumber);
    if (words.empty()) continue;
    const std::string& head = words[0].text;
    const auto needs = [&](std::size_t count) {
      if (words.size() != count) fail(at, "'" + head + "' takes " + std::to_string(count - 1) + " value(s)");
    };
    if (head == "tempo") {
      needs(2);
      song.tempo = parseInt(at, words[1].text, 30, 300, "the tempo");
    } else if (head == "swing") {
      needs(2);
      song.swing = parseInt(at, words[1].text, 50, 75, "the swing");
    } else if (head == "meter") {
      needs(2);
      const std::size_t slash = words[1].text.find('/');
      if (slash == std::string::npos) fail(at, "a meter is written like 4/4");
      song.beatsPerBar = parseInt(at, words[1].text.substr(0, slash), 1, 12, "the beats of a bar");
      song.beatUnit = parseInt(at, words[1].text.substr(slash + 1), 2, 8, "the beat's note");
    } else if (head == "voice") {
      // Lines inside a part are checked against the voices known so far, so the voices must be
      // complete by then.
      if (!parts.empty()) fail(at, "voices come before the first part");
      Voice voice = parseVoice(at, words);
      for (const Voice& other : song.voices)
        if (other.name == voice.name) fail(at, "voice " + voice.name + " is named twice");
      song.voices.push_back(voice);
    } else if (head == "part") {
      needs(2);
      for (const Part& other : parts)
        if (other.name == words[1].text) fail(at, "part " + other.name + " is written twice");
      parts.push_back({words[1].text, lineNumber, {}});
    } else if (head == "form") {
      // The names are looked up only after all parts are rendered, so the form may come before
      // them; a second form line replaces the first.
      form.assign(words.begin() + 1, words.end());
      if (form.empty()) fail(at, "the form names no part");
    } else {
      if (parts.empty()) fail(at, "'" + head + "' is neither a setting nor inside a part");
      const bool known = std::any_of(song.voices.begin(), song.voices.end(),
                                     [&](const Voice& v) { return v.name == head; });
      if (!known) fail(at, "there is no voice '" + head + "'");
      // Further lines for the same voice in the same part continue the earlier ones.
      Line& line = parts.back().voices[head];
      line.insert(line.end(), words.begin() + 1, words.end());
    }
  }
  if (song.voices.empty()) fail({&sourceName, lineNumber}, "the tune has no voices");
  if (form.empty()) fail({&sourceName, lineNumber}, "the tune has no form");

  // 4/4 gives 4 * 1920 / 4 = 1920 ticks and 6/8 gives 1440.
  const std::uint32_t barLength = static_cast<std::uint32_t>(song.beatsPerBar * 4 * kTicksPerQuarter / song.beatUnit);
  struct Rendered {
    std::uint32_t length = 0;
    std::vector<std::vector<Note>> notes;
  };
  std::map<std::string, Rendered> rendered;
  // Parts the form never names are rendered too, so their faults are still reported.
  for (const Part& part : parts) {
    Rendered r;
    // Indexed like song.voices; a resting voice keeps a blank list, so the indexes stay aligned.
    r.notes.resize(song.voices.size());
    bool first = true;
    for (std::size_t v = 0; v < song.voices.size(); v++) {
      const auto found = part.voices.find(song.voices[v].name);
      if (found == part.voices.end()) continue;  // this voice rests through the part
      VoiceLineReader reader(song.voices[v], barLength, sourceName);
      r.notes[v] = reader.read(found->second, part.name);
      // The first voice written sets the part's length and the others must match it; otherwise the
      // voices would drift apart in the next part.
      if (!first && reader.length() != r.length)
        fail({&sourceName, part.line}, "in part " + part.name + " voice " + song.voices[v].name + " lasts " +
                                           std::to_string(reader.length() / barLength) + " bars, the others " +
                                           std::to_string(r.length / barLength));
      r.length = reader.length();
      first = false;
    }
    if (first || r.length == 0) fail({&sourceName, part.line}, "part " + part.name + " is empty");
    rendered[part.name] = std::move(r);
  }

  song.notes.resize(song.voices.size());
  for (const Word& name : form) {
    const auto found = rendered.find(name.text);
    if (found == rendered.end()) fail({&sourceName, name.line}, "the form names a part '" + name.text + "' that is not written");
    for (std::size_t v = 0; v < song.voices.size(); v++)
      for (Note note : found->second.notes[v]) {
        note.start += song.length;
        song.notes[v].push_back(note);
      }
    song.length += found->second.length;
  }
  return song;
}

}  // namespace midi
