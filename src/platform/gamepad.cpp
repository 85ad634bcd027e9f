// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gamepad.h"

#include <allegro.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "globals.h"
#include "platform/play_state.h"

namespace {

// What a button or a direction does.
enum class Does { Nothing, Left, Right, Jump, Down, Start, Back, Help, Mission, Other };

// By the kernel's button number. The last four are the d-pad of the pads
// whose driver reports it as buttons instead of a pair of axes.
constexpr Does kButtons[] = {
    Does::Jump,     // 0  A, the bottom face button
    Does::Other,    // 1  B
    Does::Help,     // 2  X, the left face button
    Does::Mission,  // 3  Y, the top face button
    Does::Other,    // 4  left shoulder
    Does::Other,    // 5  right shoulder
    Does::Back,     // 6  Back / Select
    Does::Start,    // 7  Start
    Does::Other,    // 8  the pad's own logo button
    Does::Other,    // 9  left stick pressed
    Does::Other,    // 10 right stick pressed
    Does::Left,     // 11 d-pad left
    Does::Right,    // 12 d-pad right
    Does::Jump,     // 13 d-pad up
    Does::Down,     // 14 d-pad down
};
constexpr int kButtonCount = sizeof kButtons / sizeof kButtons[0];

enum class Stick { Left, DPad };
enum class Way { Left, Right, Up, Down };

struct StickRule {
  Stick stick;
  Way way;
  Does does;
};

// Down on the left stick does nothing: a stick pushed sideways easily dips
// down, and Down stops no walk nor jump the player meant.
constexpr StickRule kStickRules[] = {
    {Stick::Left, Way::Left, Does::Left},   {Stick::Left, Way::Right, Does::Right},
    {Stick::Left, Way::Up, Does::Jump},     {Stick::DPad, Way::Left, Does::Left},
    {Stick::DPad, Way::Right, Does::Right}, {Stick::DPad, Way::Up, Does::Jump},
    {Stick::DPad, Way::Down, Does::Down},
};
constexpr int kStickRuleCount = sizeof kStickRules / sizeof kStickRules[0];

// The library gives a stick's axes from -128 to 128. A direction counts as
// pushed past half way and as let go only back within a quarter, so that a
// stick resting near the line does not chatter out a stream of presses.
constexpr int kPushedAt = 64;
constexpr int kLetGoWithin = 32;

// Where the library looks for the first pad when its configuration names none.
constexpr const char* kDefaultDevices[] = {"/dev/input/js0", "/dev/js0"};

constexpr char kEscChar = 27;
constexpr char kSpaceChar = ' ';

struct Key {
  int scancode;
  char ascii;
};

bool running = false;
int watchFd = -1;  // a descriptor of our own on the pad, never read: it tells when the pad is gone
bool buttonHeld[MAX_JOYSTICK_BUTTONS] = {};
bool directionHeld[kStickRuleCount] = {};

void say(const char* what, const char* why) {
  if (why && *why)
    std::fprintf(stderr, "%s: %s (%s); playing on with the keyboard\n", kGameName, what, why);
  else
    std::fprintf(stderr, "%s: %s; playing on with the keyboard\n", kGameName, what);
}

Key keyFor(Does does) {
  switch (does) {
    case Does::Left: return {KEY_LEFT, 0};
    case Does::Right: return {KEY_RIGHT, 0};
    case Does::Jump: return {KEY_UP, 0};
    case Does::Down: return {KEY_DOWN, 0};
    // F2 starts a game only where none is in progress, Pause works only in one.
    case Does::Start: return inGame() ? Key{KEY_PAUSE, 0} : Key{KEY_F2, 0};
    case Does::Back: return {KEY_ESC, kEscChar};
    case Does::Help: return {KEY_F1, 0};
    case Does::Mission: return {KEY_F3, 0};
    case Does::Other: return {KEY_SPACE, kSpaceChar};
    case Does::Nothing: break;
  }
  return {0, 0};
}

void press(Does does) {
  const Key key = keyFor(does);
  if (key.scancode) simulate_keypress((key.scancode << 8) | key.ascii);
}

Does buttonDoes(int button) { return button < kButtonCount ? kButtons[button] : Does::Other; }

// The library pairs the pad's axes into sticks in the kernel's order: the
// left stick first, and on the pads with more than one pair, the d-pad last.
const JOYSTICK_STICK_INFO* stickOf(const JOYSTICK_INFO& pad, Stick which) {
  if (pad.num_sticks < 1) return nullptr;
  const int index = which == Stick::Left ? 0 : pad.num_sticks - 1;
  const JOYSTICK_STICK_INFO& stick = pad.stick[index];
  return stick.num_axis == 2 ? &stick : nullptr;
}

int reach(const JOYSTICK_STICK_INFO& stick, Way way) {
  switch (way) {
    case Way::Left: return -stick.axis[0].pos;
    case Way::Right: return stick.axis[0].pos;
    case Way::Up: return -stick.axis[1].pos;
    case Way::Down: return stick.axis[1].pos;
  }
  return 0;
}

bool pushed(const JOYSTICK_STICK_INFO& stick, Way way, bool wasPushed) {
  return reach(stick, way) >= (wasPushed ? kLetGoWithin : kPushedAt);
}

// True on the poll where the input goes from let go to held.
bool pressedNow(bool& held, bool now) {
  const bool edge = now && !held;
  held = now;
  return edge;
}

void readButtons(const JOYSTICK_INFO& pad, bool act) {
  for (int b = 0; b < pad.num_buttons && b < MAX_JOYSTICK_BUTTONS; b++)
    if (pressedNow(buttonHeld[b], pad.button[b].b != 0) && act) press(buttonDoes(b));
}

void readSticks(const JOYSTICK_INFO& pad, bool act) {
  // A pad of one pair of axes has only the d-pad; its rules cover it.
  const bool oneStick = stickOf(pad, Stick::Left) == stickOf(pad, Stick::DPad);
  for (int r = 0; r < kStickRuleCount; r++) {
    const StickRule& rule = kStickRules[r];
    const JOYSTICK_STICK_INFO* stick = stickOf(pad, rule.stick);
    if (!stick || (oneStick && rule.stick == Stick::Left)) continue;
    const bool now = pushed(*stick, rule.way, directionHeld[r]);
    if (pressedNow(directionHeld[r], now) && act) press(rule.does);
  }
}

// What the library was given as the first pad's device, as it looks it up.
int openWatch() {
  const char* configured = get_config_string("joystick", "joystick_device_0", nullptr);
  if (!configured) configured = get_config_string("joystick", "joystick_device", nullptr);
  if (configured) return open(configured, O_RDONLY | O_NONBLOCK);
  for (const char* path : kDefaultDevices) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd >= 0) return fd;
  }
  return -1;
}

// Once a pad is pulled out, the kernel marks every descriptor on it hung up.
bool padIsGone() {
  if (watchFd < 0) return false;
  pollfd watch = {watchFd, POLLIN, 0};
  return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLERR | POLLHUP | POLLNVAL));
}

void stopGamepad() {
  running = false;
  remove_joystick();
  if (watchFd >= 0) close(watchFd);
  watchFd = -1;
}

}  // namespace

void startGamepad() {
  if (install_joystick(JOY_TYPE_AUTODETECT) != 0 || num_joysticks < 1) {
    say("no gamepad", allegro_error);
    remove_joystick();
    return;
  }
  running = true;
  watchFd = openWatch();
  // What is held while the game starts counts as already pressed.
  poll_joystick();
  readButtons(joy[0], false);
  readSticks(joy[0], false);
}

void pollGamepad() {
  if (!running) return;
  if (padIsGone()) {
    say("the gamepad is gone", nullptr);
    stopGamepad();
    return;
  }
  poll_joystick();
  readButtons(joy[0], true);
  readSticks(joy[0], true);
}
