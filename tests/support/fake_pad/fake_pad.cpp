// SPDX-License-Identifier: GPL-3.0-or-later
// A gamepad for tests, preloaded into the game (LD_PRELOAD). It serves the
// kernel's joystick interface for one path, HERDTREK_FAKE_PAD, which the test
// has made a FIFO and names as the library's joystick device. Through the
// FIFO the test writes the pad's js_event records when it wants them, so it
// can press a button while it watches the screen; select() works on it as on
// a real device.
//
// Removing the FIFO pulls the pad out, as udev removes a real pad's node:
// from then on every read and ioctl on it fails with ENODEV and poll()
// reports it hung up, which is what the kernel does once a pad is gone.
//
// HERDTREK_FAKE_PAD_AXES and HERDTREK_FAKE_PAD_BUTTONS give the pad's shape;
// by default it has the eight axes and eleven buttons of the common pads
// with the Xbox layout.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/joystick.h>
#include <poll.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int kDefaultAxes = 8;
constexpr int kDefaultButtons = 11;
constexpr unsigned kDriverVersion = 0x020100;  // the kernel's joystick interface 2.1.0
constexpr const char kName[] = "herdTrek test pad";
constexpr int kMostFds = 1024;

bool isPad[kMostFds] = {};

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

const char* padPath() { return getenv("HERDTREK_FAKE_PAD"); }

bool isPadPath(const char* path) { return padPath() && path && strcmp(padPath(), path) == 0; }

bool padFd(int fd) { return fd >= 0 && fd < kMostFds && isPad[fd]; }

bool pulledOut() { return access(padPath(), F_OK) != 0; }

unsigned char shape(const char* variable, int fallback) {
  const char* value = getenv(variable);
  return static_cast<unsigned char>(value ? atoi(value) : fallback);
}

int failGone() {
  errno = ENODEV;
  return -1;
}

int copyName(unsigned long request, void* arg) {
  const size_t room = _IOC_SIZE(request);
  if (room == 0) return 0;
  char* out = static_cast<char*>(arg);
  strncpy(out, kName, room - 1);
  out[room - 1] = '\0';
  return static_cast<int>(strlen(out));
}

int openAndNote(const char* path, int flags, mode_t mode) {
  static auto realOpen = real<int (*)(const char*, int, ...)>("open");
  const int fd = realOpen(path, flags, mode);
  if (fd >= 0 && fd < kMostFds) isPad[fd] = isPadPath(path);
  return fd;
}

mode_t modeArgument(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeArgument(flags, args);
  va_end(args);
  return openAndNote(path, flags, mode);
}

int close(int fd) {
  static auto realClose = real<int (*)(int)>("close");
  if (padFd(fd)) isPad[fd] = false;
  return realClose(fd);
}

int ioctl(int fd, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  void* arg = va_arg(args, void*);
  va_end(args);
  static auto realIoctl = real<int (*)(int, unsigned long, void*)>("ioctl");
  if (!padFd(fd)) return realIoctl(fd, request, arg);
  if (pulledOut()) return failGone();
  switch (request) {
    case JSIOCGVERSION: *static_cast<unsigned*>(arg) = kDriverVersion; return 0;
    case JSIOCGAXES:
      *static_cast<unsigned char*>(arg) = shape("HERDTREK_FAKE_PAD_AXES", kDefaultAxes);
      return 0;
    case JSIOCGBUTTONS:
      *static_cast<unsigned char*>(arg) = shape("HERDTREK_FAKE_PAD_BUTTONS", kDefaultButtons);
      return 0;
    default: break;
  }
  if (_IOC_TYPE(request) == 'j' && _IOC_NR(request) == _IOC_NR(JSIOCGNAME(0)))
    return copyName(request, arg);
  errno = EINVAL;
  return -1;
}

ssize_t read(int fd, void* buffer, size_t count) {
  static auto realRead = real<ssize_t (*)(int, void*, size_t)>("read");
  if (padFd(fd) && pulledOut()) return failGone();
  return realRead(fd, buffer, count);
}

int poll(pollfd* fds, nfds_t count, int timeout) {
  static auto realPoll = real<int (*)(pollfd*, nfds_t, int)>("poll");
  bool gone = false;
  for (nfds_t i = 0; i < count; i++) gone = gone || (padFd(fds[i].fd) && pulledOut());
  if (!gone) return realPoll(fds, count, timeout);
  realPoll(fds, count, 0);
  int ready = 0;
  for (nfds_t i = 0; i < count; i++) {
    if (padFd(fds[i].fd)) fds[i].revents = POLLERR | POLLHUP;
    ready += fds[i].revents != 0;
  }
  return ready;
}

}  // extern "C"
