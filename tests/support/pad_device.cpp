// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pad_device.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// A press must outlast a few of the game's polls (one a retrace, 1/60 s),
// and so must the pause after it.
constexpr auto kTapHold = std::chrono::milliseconds(120);

}  // namespace

void nameJoystickDevice(const std::string& folder, const std::string& device) {
  std::ofstream(folder + "/allegro.cfg") << "[joystick]\njoystick_device_0 = " << device << "\n";
}

FakePad::FakePad(const std::string& folder) : path_(folder + "/pad") {
  mkfifo(path_.c_str(), 0600);
  // Held open for writing (and reading, so that opening does not wait for the
  // game) for as long as the pad is plugged in: the game never sees the FIFO
  // without a writer.
  fd_ = open(path_.c_str(), O_RDWR | O_NONBLOCK);
  nameJoystickDevice(folder, path_);
}

FakePad::~FakePad() {
  if (fd_ >= 0) close(fd_);
  unlink(path_.c_str());
}

void FakePad::plugInto(GameLaunch& launch) const {
  launch.env.push_back({"LD_PRELOAD", HERDTREK_FAKE_PAD_LIBRARY});
  launch.env.push_back({"HERDTREK_FAKE_PAD", path_});
  launch.env.push_back({"HERDTREK_FAKE_PAD_AXES", std::to_string(pad::kAxes)});
  launch.env.push_back({"HERDTREK_FAKE_PAD_BUTTONS", std::to_string(pad::kButtons)});
  // A sanitized program wants its runtime first among the libraries; the
  // fake device goes before it, which is harmless here.
  const char* asan = std::getenv("ASAN_OPTIONS");
  launch.env.push_back({"ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") +
                                            "verify_asan_link_order=0"});
}

void FakePad::button(int number, bool down) {
  const js_event event{0, static_cast<__s16>(down ? 1 : 0), JS_EVENT_BUTTON,
                       static_cast<__u8>(number)};
  if (write(fd_, &event, sizeof event) != sizeof event) std::abort();
}

void FakePad::axis(int number, int value) {
  const js_event event{0, static_cast<__s16>(value), JS_EVENT_AXIS, static_cast<__u8>(number)};
  if (write(fd_, &event, sizeof event) != sizeof event) std::abort();
}

void FakePad::tap(int number) {
  button(number, true);
  std::this_thread::sleep_for(kTapHold);
  button(number, false);
  std::this_thread::sleep_for(kTapHold);
}

void FakePad::pullOut() { unlink(path_.c_str()); }
