// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/real_run/monitor_layout.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

#include "support/in_process/harness.h"

namespace {

// Gives a running VNC server a layout of monitors and reads back what X shows. layOutMonitors()
// connects to the server's Unix socket, goes through the RFB handshake, sends the wanted layout
// and then polls monitorsOf() until xrandr lists the same monitors. Connection moves exact numbers
// of bytes with a time limit on reads, and Message builds what is sent. Failures come back as
// text, with an empty string for success.
constexpr int kAnswerMs = 5000;
constexpr int kLayoutWithinMs = 10000;
constexpr auto kLookEvery = std::chrono::milliseconds(50);

// RFB 3.8 (RFC 6143) and the ExtendedDesktopSize extension.
constexpr char kVersion[] = "RFB 003.008\n";
// Leaves out the string's closing zero, which is not part of the 12 bytes on the wire.
constexpr std::size_t kVersionLength = sizeof kVersion - 1;
constexpr std::uint8_t kSecurityNone = 1;
constexpr std::uint8_t kSharedSession = 1;
constexpr std::size_t kPixelFormatLength = 16;
constexpr std::uint8_t kSetEncodings = 2;
constexpr std::int32_t kExtendedDesktopSize = -308;
constexpr std::uint8_t kSetDesktopSize = 251;

// Builds a message in network byte order, high byte first, whatever the machine's own order. The
// calls chain, so a message reads in the order of its fields.
class Message {
 public:
  Message& u8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  Message& u16(std::uint16_t v) { return u8(v >> 8).u8(v & 0xff); }
  Message& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xffff); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

class Connection {
 public:
  explicit Connection(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit with its closing zero. One that is too long leaves fd_ at -1, so ok() is
    // false, as after a failed connect.
    if (path.size() >= sizeof address.sun_path) return;
    std::strcpy(address.sun_path, path.c_str());
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~Connection() {
    if (fd_ >= 0) close(fd_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool ok() const { return fd_ >= 0; }

  // Fills the whole length or fails. A stream may deliver a message in pieces, so it loops; each
  // piece may take up to kAnswerMs, and a closed connection counts as failure.
  bool read(void* into, std::size_t length) {
    auto* at = static_cast<std::uint8_t*>(into);
    while (length > 0) {
      pollfd ready{fd_, POLLIN, 0};
      if (poll(&ready, 1, kAnswerMs) != 1) return false;
      const ssize_t got = ::read(fd_, at, length);
      if (got <= 0) return false;
      at += got;
      length -= static_cast<std::size_t>(got);
    }
    return true;
  }
  // A failed read gives 0xffffffff, so callers must treat that value as an error: the handshake
  // does so by demanding 0 for the session's result and at most 4096 for the name's length.
  std::uint32_t readU32() {
    std::uint32_t v = 0;
    return read(&v, sizeof v) ? ntohl(v) : 0xffffffffu;
  }
  bool skip(std::size_t length) {
    std::vector<std::uint8_t> ignored(length);
    return read(ignored.data(), length);
  }
  bool write(const void* from, std::size_t length) {
    const auto* at = static_cast<const std::uint8_t*>(from);
    while (length > 0) {
      const ssize_t put = ::write(fd_, at, length);
      if (put <= 0) return false;
      at += put;
      length -= static_cast<std::size_t>(put);
    }
    return true;
  }
  bool write(const Message& m) { return write(m.bytes().data(), m.bytes().size()); }

 private:
  int fd_ = -1;
};

// Version, no security, a shared session, and the server's greeting read
// past: what comes before a client may ask for anything.
std::string handshake(Connection& vnc) {
  char version[kVersionLength];
  // Only the first four bytes are compared, so the server may announce any version.
  if (!vnc.read(version, sizeof version) || std::memcmp(version, "RFB ", 4) != 0) return "no RFB greeting";
  if (!vnc.write(kVersion, kVersionLength)) return "the version could not be sent";
  std::uint8_t count = 0;
  if (!vnc.read(&count, 1) || count == 0) return "the server offers no security type";
  std::vector<std::uint8_t> types(count);
  if (!vnc.read(types.data(), count)) return "the security types could not be read";
  if (std::find(types.begin(), types.end(), kSecurityNone) == types.end()) return "the server asks for a password";
  if (!vnc.write(&kSecurityNone, 1) || vnc.readU32() != 0) return "the server refused the session";
  if (!vnc.write(&kSharedSession, 1)) return "the session could not be opened";
  std::uint16_t size[2];
  if (!vnc.read(size, sizeof size) || !vnc.skip(kPixelFormatLength)) return "no server greeting";
  const std::uint32_t nameLength = vnc.readU32();
  // The bound comes before skip(), which allocates as many bytes as it is told to.
  if (nameLength > 4096 || !vnc.skip(nameLength)) return "the server's name could not be read";
  return "";
}

Message desktopSizeOf(const Monitors& monitors) {
  const Size screen = xScreenAround(monitors);
  Message m;
  // The header takes 8 bytes and each monitor 16, so two monitors make 40. The count has a single
  // byte, which limits a layout to 255 monitors.
  m.u8(kSetDesktopSize).u8(0).u16(screen.w).u16(screen.h).u8(static_cast<std::uint8_t>(monitors.size())).u8(0);
  // Ids start at 1 and count up, as screens in one layout need distinct ids.
  std::uint32_t id = 1;
  for (const Area& r : monitors) m.u32(id++).u16(r.x).u16(r.y).u16(r.w).u16(r.h).u32(0);
  return m;
}

}  // namespace

Size xScreenAround(const Monitors& monitors) {
  const Area desktop = desktopArea(monitors);
  // X screens begin at 0,0, so any space left of or above the monitors counts too: a desktop at x
  // 100 that is 1280 wide needs a screen 1380 wide.
  return {desktop.x + desktop.w, desktop.y + desktop.h};
}

Monitors monitorsOf(const std::string& display) {
  std::string listed;
  runCommand("xrandr --display " + display + " --listmonitors 2>/dev/null", &listed);
  Monitors monitors;
  std::istringstream lines(listed);
  for (std::string line; std::getline(lines, line);) {
    // " 0: +VNC-0 1280/339x1024/271+0+0  VNC-0": pixels/millimetres.
    Area m;
    int wmm = 0, hmm = 0;
    // Finds the space after the monitor's name, which is where the sizes begin. The heading
    // "Monitors: 2" has no space after its number and is passed over.
    const std::size_t geometry = line.find(' ', line.find(": ") + 2);
    if (line.find(": ") == std::string::npos || geometry == std::string::npos) continue;
    // All six numbers must be read for the line to count; the millimetres are parsed only to get
    // past them.
    if (std::sscanf(line.c_str() + geometry, " %d/%dx%d/%d+%d+%d", &m.w, &wmm, &m.h, &hmm, &m.x, &m.y) == 6)
      monitors.push_back(m);
  }
  return monitors;
}

std::string layOutMonitors(const std::string& socketPath, const Monitors& monitors, const std::string& display) {
  Connection vnc(socketPath);
  if (!vnc.ok()) return "cannot connect to " + socketPath;
  if (std::string wrong = handshake(vnc); !wrong.empty()) return wrong;
  // The server lays out screens only for a client that says it knows them.
  Message encodings;
  // The cast keeps the bits of the negative number: -308 goes out as ff ff fe cc.
  encodings.u8(kSetEncodings).u8(0).u16(1).u32(static_cast<std::uint32_t>(kExtendedDesktopSize));
  if (!vnc.write(encodings) || !vnc.write(desktopSizeOf(monitors))) return "the layout could not be sent";
  // The connection stays open until X shows the layout, so that the server
  // never drops the request with its client.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLayoutWithinMs);
  while (std::chrono::steady_clock::now() < until) {
    // The server's reply on the socket is not read; what xrandr lists decides, since that is what
    // a game on this display would find.
    if (monitorsOf(display) == monitors) return "";
    std::this_thread::sleep_for(kLookEvery);
  }
  return "the server never showed the monitors asked for";
}
