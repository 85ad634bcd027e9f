// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/in_process/front_script.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/harness.h"

namespace {

// Long enough for every sequence of the game; a title screen left running
// forever is a script that forgot its last key.
constexpr long kRunawayRetraces = 40000;

// Feeds the game scripted keys from inside its own waits, and builds small datafiles for tests.
// driveKeys stores the script and installs onWait, which decides at each wait whether the next key
// is due and lets handOver queue it in the library's keyboard. Script, position and retrace count
// are shared by the whole file, so one script runs at a time and a new one replaces it. Apart from
// that, writeDatafile makes one source file per object and has the dat tool pack them.
std::vector<ScriptedKey> script;
std::size_t next = 0;
long retracesSinceKey = 0;

void handOver() {
  // This refers into the script itself, so `look` must not start another script: that would
  // replace the vector under it.
  const ScriptedKey& key = script[next++];
  retracesSinceKey = 0;
  if (key.look) key.look();
  // Only a negative value asks for the key's own character; 0 is passed on as a key without one.
  const int ascii = key.ascii >= 0 ? key.ascii : scancode_to_ascii(key.scancode);
  simulate_keypress((key.scancode << 8) | ascii);
}

void onWait(WaitKind kind) {
  if (kind == WaitKind::Retrace) retracesSinceKey++;
  if (next == script.size()) {
    // The bound itself is still allowed: 40000 retraces pass, and the next one aborts.
    if (retracesSinceKey > kRunawayRetraces) {
      std::fprintf(stderr, "the game ran on for %ld retraces after the last key\n",
                   retracesSinceKey);
      std::abort();
    }
    return;
  }
  // A key the game has not read yet holds back the next one, even if its retraces have passed, so
  // the script never piles up keys.
  if (keypressed()) return;
  // A count of 0 is kept out of the retrace test, which it would pass at once. With a count of 3,
  // the third retrace brings the key, or an earlier wait for a key.
  if (kind == WaitKind::Key || (script[next].afterRetraces > 0 &&
                                retracesSinceKey >= script[next].afterRetraces))
    handOver();
}

int scancodeOf(char c) {
  if (c >= 'a' && c <= 'z') return KEY_A + (c - 'a');
  if (c >= '1' && c <= '9') return KEY_1 + (c - '1');
  if (c == '0') return KEY_0;
  // This marks the test as failed but does not stop it, so a usable key must still be returned.
  ADD_FAILURE() << "no key for '" << c << "'";
  return KEY_SPACE;
}

}  // namespace

void driveKeys(std::vector<ScriptedKey> keys) {
  script = std::move(keys);
  next = 0;
  retracesSinceKey = 0;
  // The hook goes in last, once the script and both counters belong to the new run.
  useInstantWaits(onWait);
}

std::size_t keysLeft() { return script.size() - next; }

Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void GameTest::SetUp() {
  loadGame();
  // Runs even when loading failed, since a fatal assertion leaves only loadGame itself.
  stop_midi();
}

void GameTest::play(Keys keys) {
  driveKeys(std::move(keys));
  game();
  EXPECT_EQ(keysLeft(), 0u) << "the game ended before the script did";
}

std::vector<ScriptedKey> typed(const std::string& text) {
  std::vector<ScriptedKey> keys;
  for (char c : text) keys.push_back({scancodeOf(c)});
  return keys;
}

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string le(unsigned value, int bytes) {
  std::string s;
  // Lowest byte first, as RIFF wants it: le(0x1234, 2) gives the bytes 34 12.
  for (int i = 0; i < bytes; i++) s += static_cast<char>((value >> (8 * i)) & 0xff);
  return s;
}

// 0.01 s of 8-bit mono silence.
std::string silentWav() {
  constexpr unsigned kRate = 22050, kSamples = 220;
  // The RIFF size leaves out its own first 8 bytes: 36 of headers and 220 samples make 256.
  return "RIFF" + le(36 + kSamples, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
         le(kRate, 4) + le(kRate, 4) + le(1, 2) + le(8, 2) + "data" + le(kSamples, 4) +
         std::string(kSamples, static_cast<char>(0x80));
}

// One track with one quiet quarter note and its end: the least that the
// game's files check takes for a tune.
std::string oneNoteMidi() {
  // The length is given because the text holds zero bytes, at which a plain C string would end.
  const std::string track = std::string("\x00\x90\x3c\x01\x83\x60\x80\x3c\x00\x00\xff\x2f\x00", 13);
  // The track length takes four bytes, highest first. Three are fixed at zero, so this works only
  // for tracks under 256 bytes.
  return std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xe0", 14) + "MTrk" +
         std::string("\0\0\0", 3) + static_cast<char>(track.size()) + track;
}

const char* datType(FixtureObject::Kind kind) {
  switch (kind) {
    case FixtureObject::Palette: return "PAL";
    // The result goes into the command unquoted, so the words after the type reach the tool as an
    // option of their own.
    case FixtureObject::Bitmap: return "BMP -bpp 8";
    case FixtureObject::Sample: return "SAMP";
    case FixtureObject::Midi: return "MIDI";
  }
  return "";
}

}  // namespace

void writeDatafile(const std::string& path, const std::vector<FixtureObject>& objects) {
  const std::string dir = makeTempDir();
  PALETTE pal;
  // Colour parts run from 0 to 63 in the library: entry 255 gets 63, 0 and 63.
  for (int i = 0; i < PAL_SIZE; i++)
    pal[i] = RGB{static_cast<unsigned char>(i / 4), static_cast<unsigned char>(63 - i / 4),
                 static_cast<unsigned char>(i % 64), 0};
  // The tool adds to a datafile that already exists, so objects from an earlier one would
  // otherwise stay in it.
  std::remove(path.c_str());
  for (std::size_t i = 0; i < objects.size(); i++) {
    const FixtureObject& object = objects[i];
    std::string file = dir + "/object" + std::to_string(i);
    switch (object.kind) {
      case FixtureObject::Palette:
      case FixtureObject::Bitmap: {
        file += ".bmp";
        BITMAP* picture = object.bitmap ? object.bitmap : solidBitmap(1, 1, 0);
        save_bmp(file.c_str(), picture, pal);
        if (!object.bitmap) destroy_bitmap(picture);
        break;
      }
      case FixtureObject::Sample: writeFile(file += ".wav", silentWav()); break;
      case FixtureObject::Midi: writeFile(file += ".mid", oneNoteMidi()); break;
    }
    ASSERT_EQ(runCommand("dat -n0 -c0 -a '" + path + "' -t " + datType(object.kind) + " '" +
                         file + "' >/dev/null"),
              0)
        << file;
  }
}

// The flush before the redirection keeps earlier buffered text out of the match. Standard output
// must take over stderr before stderr is silenced, or the body's output would be lost too.
void expectChildExit(int status, const std::string& stdoutPattern, std::function<int()> body) {
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  // The copy's standard output goes where the death test reads: its stderr.
  // What the copy itself writes to stderr (a file's load failure reason) is
  // not part of what is matched.
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        const int code = body();
        std::fflush(stdout);
        // Leave the temporary folders, so that removing them at exit is quiet.
        if (chdir("/") != 0) std::_Exit(code);
        std::exit(code);
      },
      ::testing::ExitedWithCode(status), stdoutPattern);
}
