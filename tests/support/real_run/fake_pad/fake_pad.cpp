// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Gamepads for tests, preloaded into the game (LD_PRELOAD): SDL virtual
// joysticks in the game's own process. Standing in for SDL_InitSubSystem,
// the fake lets SDL start, plugs in the pads HERDTREK_FAKE_PAD_AT_START
// names (kinds of pad_kinds.h, split by commas, into sockets 0, 1, ...)
// before the game looks for pads, and starts a thread that takes the test's
// commands from the FIFO HERDTREK_FAKE_PAD, one a line, each for a socket:
//   S attach KIND   plugs a pad of that kind into socket S
//   S button N 0|1  a button, numbered as the pad itself numbers it
//   S axis N VALUE  an axis, from -32768 to 32767
//   S hat N BITS    a hat, in SDL's SDL_HAT_* bits
//   S detach        pulls the pad out
// A change reaches the game at its next poll of SDL, as a real pad's does.
// SDL's virtual joystick keeps only where each control stands, where a real
// pad's driver queues every move: a press let go before the game's next poll
// (a game held up for a moment on a busy machine) would be lost. So the
// changes wait in a queue of the pad's own, and each poll takes them in
// order up to the first that moves a control already moved at that poll.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pad_kinds.h"

namespace {

// A pad plugged in mid-room is opened by the game at its next poll; a press
// before that would be a button already held as the pad came, which counts
// for nothing. A player presses after the pad is there, and so does the fake.
constexpr auto kGameOpensWithin = std::chrono::seconds(20);
constexpr auto kLookEvery = std::chrono::milliseconds(5);
constexpr int kLongestCommand = 128;

constexpr int kSockets = 4;

// The serve thread plugs pads in and out, the game's polls move their controls.
std::atomic<SDL_Joystick*> plugged[kSockets] = {};
bool started = false;

enum class Control { Button, Axis, Hat };

struct Change {
  Control control;
  int number;
  int value;
};

// The changes on their way to each socket's pad. The lock is never held
// while the serve thread calls SDL, whose own lock the game's poll holds.
std::mutex pendingLock;
std::deque<Change> pending[kSockets];

void complain(const char* what, const char* why) { std::fprintf(stderr, "fake pad: %s: %s\n", what, why); }

void apply(SDL_Joystick* joystick, const Change& change) {
  switch (change.control) {
    case Control::Button: SDL_JoystickSetVirtualButton(joystick, change.number, static_cast<Uint8>(change.value)); break;
    case Control::Axis: SDL_JoystickSetVirtualAxis(joystick, change.number, static_cast<Sint16>(change.value)); break;
    case Control::Hat: SDL_JoystickSetVirtualHat(joystick, change.number, static_cast<Uint8>(change.value)); break;
  }
}

// SDL calls this at each poll of the pad, on the game's thread, just before
// it reads where the pad's controls stand.
void SDLCALL deliverPending(void* socketAsPointer) {
  const int socket = static_cast<int>(reinterpret_cast<std::intptr_t>(socketAsPointer));
  SDL_Joystick* joystick = plugged[socket];
  if (!joystick) return;
  std::lock_guard<std::mutex> hold(pendingLock);
  std::vector<std::pair<Control, int>> moved;
  std::deque<Change>& queue = pending[socket];
  while (!queue.empty()) {
    const Change& change = queue.front();
    const std::pair<Control, int> which{change.control, change.number};
    if (std::find(moved.begin(), moved.end(), which) != moved.end()) break;
    moved.push_back(which);
    apply(joystick, change);
    queue.pop_front();
  }
}

void queueChange(int socket, const Change& change) {
  std::lock_guard<std::mutex> hold(pendingLock);
  pending[socket].push_back(change);
}

bool nothingPending(int socket) {
  std::lock_guard<std::mutex> hold(pendingLock);
  return pending[socket].empty();
}

// A pad pulled out after its last presses is pulled out after the game saw them.
void waitForPendingToReachTheGame(int socket) {
  const auto until = std::chrono::steady_clock::now() + kGameOpensWithin;
  while (!nothingPending(socket) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(kLookEvery);
  std::lock_guard<std::mutex> hold(pendingLock);
  pending[socket].clear();
}

void attach(int socket, const char* word) {
  const FakePadKind* kind = fakePadKind(word);
  if (!kind || plugged[socket])
    return complain(word, plugged[socket] ? "a pad is plugged in there already" : "no such pad");
  SDL_VirtualJoystickDesc desc = virtualDescription(*kind);
  desc.Update = deliverPending;
  desc.userdata = reinterpret_cast<void*>(static_cast<std::intptr_t>(socket));
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  if (device < 0) return complain(word, SDL_GetError());
  plugged[socket] = SDL_JoystickOpen(device);
  if (!plugged[socket]) complain(word, SDL_GetError());
}

int deviceOf(SDL_Joystick* joystick) {
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  for (int device = 0; device < SDL_NumJoysticks(); device++)
    if (SDL_JoystickGetDeviceInstanceID(device) == id) return device;
  return -1;
}

void waitForTheGameToOpen(SDL_Joystick* joystick) {
  if (!joystick || !SDL_IsGameController(deviceOf(joystick))) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  const auto until = std::chrono::steady_clock::now() + kGameOpensWithin;
  while (!SDL_GameControllerFromInstanceID(id) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(kLookEvery);
}

void detach(int socket) {
  SDL_Joystick* joystick = plugged[socket];
  if (!joystick) return;
  waitForPendingToReachTheGame(socket);
  plugged[socket] = nullptr;
  const int device = deviceOf(joystick);
  if (device >= 0 && SDL_JoystickDetachVirtual(device) != 0) complain("detach", SDL_GetError());
  SDL_JoystickClose(joystick);
}

void obey(const char* line) {
  char word[kLongestCommand];
  int socket = -1, number = 0, value = 0, read = 0;
  if (std::sscanf(line, "%d %n", &socket, &read) != 1 || socket < 0 || socket >= kSockets)
    return complain(line, "no such socket");
  const char* command = line + read;
  SDL_Joystick* joystick = plugged[socket];
  if (std::sscanf(command, "attach %127s", word) == 1) {
    attach(socket, word);
    waitForTheGameToOpen(plugged[socket]);
  } else if (std::strncmp(command, "detach", std::strlen("detach")) == 0) {
    detach(socket);
  } else if (!joystick) {
    complain(line, "no pad is plugged in there");
  } else if (std::sscanf(command, "button %d %d", &number, &value) == 2) {
    queueChange(socket, {Control::Button, number, value});
  } else if (std::sscanf(command, "axis %d %d", &number, &value) == 2) {
    queueChange(socket, {Control::Axis, number, value});
  } else if (std::sscanf(command, "hat %d %d", &number, &value) == 2) {
    queueChange(socket, {Control::Hat, number, value});
  } else {
    complain(line, "no such command");
  }
}

void serve(const std::string& path) {
  FILE* fifo = std::fopen(path.c_str(), "r");
  if (!fifo) return complain(path.c_str(), "cannot be opened");
  char line[kLongestCommand];
  while (std::fgets(line, sizeof line, fifo)) obey(line);
  std::fclose(fifo);
}

void attachAtStart(const std::string& kinds) {
  int socket = 0;
  for (std::size_t from = 0; from <= kinds.size() && socket < kSockets; socket++) {
    const std::size_t comma = std::min(kinds.find(',', from), kinds.size());
    attach(socket, kinds.substr(from, comma - from).c_str());
    from = comma + 1;
  }
}

}  // namespace

extern "C" int SDL_InitSubSystem(Uint32 flags) {
  static auto realInit = reinterpret_cast<int (*)(Uint32)>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
  const int result = realInit(flags);
  if (result != 0 || started || !(flags & (SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER))) return result;
  started = true;
  if (const char* kinds = std::getenv("HERDTREK_FAKE_PAD_AT_START")) attachAtStart(kinds);
  if (const char* path = std::getenv("HERDTREK_FAKE_PAD")) std::thread(serve, std::string(path)).detach();
  return result;
}
