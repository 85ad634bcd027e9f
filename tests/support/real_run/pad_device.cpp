// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/real_run/pad_device.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/real_run/fake_pad/pad_kinds.h"

namespace {

// A tap as a player makes one: held over a few of the game's retraces
// (1/60 s each), then let rest as long. The fake hands every change over at
// a poll of its own, so a game held up for a moment still sees the tap.
constexpr auto kTapHold = std::chrono::milliseconds(120);

}  // namespace

FakePad::FakePad(const std::string& folder) : path_(folder + "/pad") {
  mkfifo(path_.c_str(), 0600);
  // Held open for writing (and reading, so that opening does not wait for
  // the game) for the test's whole life: the fake never reads the end of it.
  fd_ = open(path_.c_str(), O_RDWR | O_NONBLOCK);
}

FakePad::~FakePad() {
  if (fd_ >= 0) close(fd_);
  unlink(path_.c_str());
}

void FakePad::plugInto(GameLaunch& launch, const std::string& kinds) const {
  launch.env.push_back({"LD_PRELOAD", HERDTREK_FAKE_PAD_LIBRARY});
  launch.env.push_back({"HERDTREK_FAKE_PAD", path_});
  if (!kinds.empty()) launch.env.push_back({"HERDTREK_FAKE_PAD_AT_START", kinds});
  // A sanitized program wants its runtime first among the libraries; the
  // fake goes before it, which is harmless here.
  const char* asan = std::getenv("ASAN_OPTIONS");
  launch.env.push_back({"ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") +
                                            "verify_asan_link_order=0"});
}

void FakePad::send(int socket, const std::string& command) {
  const std::string line = std::to_string(socket) + " " + command + "\n";
  if (write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::abort();
}

void FakePad::attach(const std::string& kind, int socket) { send(socket, "attach " + kind); }

void FakePad::pullOut(int socket) { send(socket, "detach"); }

void FakePad::button(int number, bool down, int socket) {
  send(socket, "button " + std::to_string(number) + (down ? " 1" : " 0"));
}

void FakePad::axis(int number, int value, int socket) {
  send(socket, "axis " + std::to_string(number) + " " + std::to_string(value));
}

void FakePad::tap(int number, int socket) {
  button(number, true, socket);
  std::this_thread::sleep_for(kTapHold);
  button(number, false, socket);
  std::this_thread::sleep_for(kTapHold);
}

std::string fakePadGuid(const std::string& kind) {
  const FakePadKind* described = fakePadKind(kind.c_str());
  if (!described || SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return "";
  const SDL_VirtualJoystickDesc desc = virtualDescription(*described);
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  char guid[33] = "";
  if (device >= 0) {
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
    SDL_JoystickDetachVirtual(device);
  }
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  return guid;
}
