// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/real_run/game_process.h"

#include <gtest/gtest.h>

// Xlib is reached through dlopen: the test programs do not link it, and the
// close request needs only these few calls.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/in_process/harness.h"
#include "support/real_run/monitor_layout.h"

// Runs X servers and the game as child processes of the test and steers the game through xdotool
// and Xlib. Both kinds of child go through spawn(), which returns a pid that the caller must reap
// with waitpid. A PrivateDisplay owns its server from start() until kill() or its destructor; its
// name then goes into a GameLaunch, and runGame() blocks until the game ends or its time is up.
// Meanwhile the launch's drive callback is the place to look up the window and send it keys or a
// close request.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Converts to the clock's own whole ticks, since deadlines are sums of time points: 0.7 becomes
// 700 ms. The clock is steady, so setting the machine's time moves no deadline.
Clock::duration seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

constexpr int kPassedFd = 3;
constexpr int kServerStartMs = 10000;

// xdpyinfo exits with 0 only if it could open the display, so this proves that a client can really
// connect.
bool displayAnswers(const std::string& name) {
  return runCommand("xdpyinfo -display " + name + " >/dev/null") == 0;
}

// `passFd`, when not -1, is handed to the child as its descriptor 3.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& envp,
            const std::string& out, const std::string& err, int passFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in the order added. A descriptor made by dup2 does not inherit
  // close-on-exec, so number 3 outlives the exec while the pipe's own O_CLOEXEC ends are closed by
  // it.
  if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, kPassedFd);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Both arrays only borrow the characters of argv and envp, which must stay unchanged until
  // posix_spawnp returns. Each needs a closing null pointer, as exec knows no lengths.
  std::vector<char*> args, vars;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& v : envp) vars.push_back(const_cast<char*>(v.c_str()));
  vars.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp returns an error number rather than -1, so anything but 0 is turned into the pid
  // -1 that callers test for.
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), vars.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

struct Xlib {
  Display* (*openDisplay)(const char*);
  Atom (*internAtom)(Display*, const char*, Bool);
  Status (*sendEvent)(Display*, Window, Bool, long, XEvent*);
  int (*flush)(Display*);
  int (*closeDisplay)(Display*);
};

// Loads the library on the first call and keeps it open for the life of the process, as the
// pointers lead into it. After a failed load the table stays empty, so later calls return null as
// well without trying again.
const Xlib* xlib() {
  static Xlib calls{};
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    calls.openDisplay = reinterpret_cast<decltype(calls.openDisplay)>(dlsym(library, "XOpenDisplay"));
    calls.internAtom = reinterpret_cast<decltype(calls.internAtom)>(dlsym(library, "XInternAtom"));
    calls.sendEvent = reinterpret_cast<decltype(calls.sendEvent)>(dlsym(library, "XSendEvent"));
    calls.flush = reinterpret_cast<decltype(calls.flush)>(dlsym(library, "XFlush"));
    calls.closeDisplay = reinterpret_cast<decltype(calls.closeDisplay)>(dlsym(library, "XCloseDisplay"));
  }
  const bool complete =
      calls.openDisplay && calls.internAtom && calls.sendEvent && calls.flush && calls.closeDisplay;
  return complete ? &calls : nullptr;
}

}  // namespace

PrivateDisplay::PrivateDisplay(int width, int height, const std::vector<std::string>& options, int depth) {
  // Xvfb wants one word for the screen, e.g. "1024x768x24" for the defaults.
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
  // -noreset: the server must not restart between one run's last client
  // and the next run's first, or that run cannot open its display.
  std::vector<std::string> command{"Xvfb", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  command.insert(command.end(), options.begin(), options.end());
  start(command);
}

PrivateDisplay::PrivateDisplay(const Monitors& monitors) {
  const std::string socket = makeTempDir() + "/vnc";
  // The server starts with a screen that already reaches the far edges of the monitors; the layout
  // sent afterwards splits it into outputs.
  const Size screen = xScreenAround(monitors);
  start({"Xtigervnc", "-geometry", std::to_string(screen.w) + "x" + std::to_string(screen.h), "-depth", "24",
         "-SecurityTypes", "None", "-rfbport", "-1", "-rfbunixpath", socket, "-AcceptSetDesktopSize=1",
         "-nolisten", "tcp", "-noreset"});
  if (!ok()) return;
  // start() must have succeeded first: the socket belongs to the running server, and name_ is what
  // the layout is checked on. After a failure the server is killed, so ok() turns false and no
  // test runs on a wrong desktop.
  if (const std::string wrong = layOutMonitors(socket, monitors, name_); !wrong.empty()) {
    ADD_FAILURE() << "no desktop of " << monitors.size() << " monitors: " << wrong;
    kill();
  }
}

void PrivateDisplay::start(std::vector<std::string> command) {
  // The server picks a free display number itself and says which once it
  // takes connections: two tests never end up on one server, and a test
  // never starts on a server that another test is about to kill.
  int ready[2];
  // Close-on-exec keeps both ends out of children that other threads or later spawns start; a
  // stray copy of the write end would hold back the end of file awaited below.
  if (pipe2(ready, O_CLOEXEC) != 0) return;
  // Goes in right after the program's name, which must stay first: "Xvfb -displayfd 3 -screen 0
  // ...".
  command.insert(command.begin() + 1, {"-displayfd", std::to_string(kPassedFd)});
  const pid_t pid = spawn(command, {}, "/dev/null", "/dev/null", ready[1]);
  // With the parent's copy closed, the server holds the only write end. If it dies early, read()
  // returns 0 and the loop ends at once instead of waiting out the poll.
  close(ready[1]);
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  char c = 0;
  // The server writes its number and a newline, e.g. "143\n", which gives ":143". The time bound
  // applies to each byte, not to the whole number.
  while (pid > 0 && poll(&wait, 1, kServerStartMs) == 1 && read(ready[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(ready[0]);
  // Only a server that gave its number and answers a client is kept. Otherwise it is killed and
  // reaped here, and pid_ stays -1, which is how ok() reports the failure.
  if (pid > 0 && !number.empty() && displayAnswers(":" + number)) {
    name_ = ":" + number;
    pid_ = pid;
  } else if (pid > 0) {
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

PrivateDisplay::~PrivateDisplay() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Reaps the server, so that no zombie is left; the wait has no time bound and relies on the
  // server obeying SIGTERM.
  waitpid(pid_, nullptr, 0);
}

void PrivateDisplay::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // Keeps the destructor from signalling a pid that the system may have given to another process
  // by then. name_ stays, but nothing answers there any more.
  pid_ = -1;
}

std::string makeGameFolder(const std::vector<std::string>& without) {
  const std::string folder = makeTempDir();
  const std::string game = HERDTREK_GAME_DIR;
  std::string command = "cp " + std::string(HERDTREK_BINARY) + " '" + folder + "'";
  for (const char* file : {"game.dat", "music.dat", "sfx.dat", "intro.dat", "credit.dat",
                           "patches.dat", "herdtrek-icon.bmp"}) {
    bool skip = false;
    for (const auto& w : without) skip = skip || w == file;
    // A file that the game directory lacks is passed over, because one failing cp would stop the
    // whole chain of && after it.
    if (!skip && access((game + "/" + file).c_str(), F_OK) == 0)
      command += " && cp '" + game + "/" + file + "' '" + folder + "'";
  }
  runCommand(command);
  return folder;
}

GameLaunch launchOn(const PrivateDisplay& display, const std::vector<std::string>& without) {
  GameLaunch launch;
  launch.folder = makeGameFolder(without);
  launch.display = display.name();
  return launch;
}

GameRun runGame(const GameLaunch& launch) {
  std::vector<std::string> envp;
  // The launch's own variables, DISPLAY among them, replace inherited ones.
  auto replaced = [&](const std::string& var) {
    // The "=" is part of the comparison, so a variable whose name merely begins with DISPLAY is
    // still inherited. An inherited DISPLAY is dropped even when the launch names none, which
    // gives a run without any display.
    if (var.rfind("DISPLAY=", 0) == 0 || var.rfind("XDG_CONFIG_HOME=", 0) == 0) return true;
    for (const auto& [name, value] : launch.env)
      if (var.rfind(name + "=", 0) == 0) return true;
    return false;
  };
  for (char** e = environ; *e; e++)
    if (!replaced(*e)) envp.push_back(*e);
  if (!launch.display.empty()) envp.push_back("DISPLAY=" + launch.display);
  for (const auto& [name, value] : launch.env) envp.push_back(name + "=" + value);
  // The game keeps its display settings in the configuration folder: a run
  // from a test keeps them in its own folder, never in the user's.
  bool ownConfig = false;
  for (const auto& [name, value] : launch.env) ownConfig = ownConfig || name == "XDG_CONFIG_HOME";
  if (!ownConfig) envp.push_back("XDG_CONFIG_HOME=" + launch.folder + "/config");

  const std::string out = launch.stdoutPath.empty() ? launch.folder + "/stdout.txt" : launch.stdoutPath;
  const std::string err = launch.folder + "/stderr.txt";
  const std::string program = launch.folder + "/herdtrek";
  // With the launcher {"nohup"} the command becomes "nohup <folder>/herdtrek <args>". The pid
  // waited for, and handed to drive, is then that of the launcher's process.
  std::vector<std::string> argv = launch.launcher;
  argv.push_back(program);
  argv.insert(argv.end(), launch.args.begin(), launch.args.end());
  GameRun run;
  // The child inherits the working directory, so the test itself moves into the folder for the
  // spawn and back right after. The directory belongs to the whole process: other threads must not
  // rely on relative paths meanwhile.
  const std::string cwd = get_current_dir_name();
  if (chdir(launch.folder.c_str()) != 0) return run;
  const pid_t pid = spawn(argv, envp, out, err);
  if (chdir(cwd.c_str()) != 0) return run;
  if (pid < 0) return run;

  const auto deadline = Clock::now() + seconds(launch.timeoutSeconds);
  auto nextDrive = Clock::now();
  int status = 0;
  while (true) {
    // Looked at before the deadline, so a game that has ended by itself is never reported as timed
    // out.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      run.timedOut = true;
      break;
    }
    // drive runs on this thread: while it works, neither the game's end nor the deadline is
    // noticed. The next call is counted from its return, so slow calls do not pile up.
    if (launch.drive && Clock::now() >= nextDrive) {
      launch.drive(pid);
      nextDrive = Clock::now() + seconds(launch.pollSeconds);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // After a timeout the status only shows the test's own SIGKILL, so exitStatus stays -1 and
  // signal 0.
  if (!run.timedOut && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  if (!run.timedOut && WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  if (!run.timedOut && WIFSIGNALED(status)) run.coreDumped = WCOREDUMP(status);
  if (launch.stdoutPath.empty()) run.out = readFile(out);
  run.err = readFile(err);
  return run;
}

namespace {

// The game's window by its title: the game's name, with its sign while M
// has the sound off.
std::string searchWindows(const std::string& display, const std::string& conditions) {
  std::string ids;
  // --all makes xdotool demand every condition at once; by default a window matching any one of
  // them would do.
  runCommand("DISPLAY=" + display + " xdotool search --all " + conditions +
                 " --name '^herdTrek( [(]sound off[)])?$' 2>/dev/null",
             &ids);
  return firstWindowIn(ids);
}

}  // namespace

std::vector<std::string> windowsIn(const std::string& searchPrinted) {
  std::vector<std::string> windows;
  std::istringstream words(searchPrinted);
  for (std::string word; words >> word;)
    if (word.find_first_not_of("0123456789") == std::string::npos) windows.push_back(word);
  return windows;
}

std::string firstWindowIn(const std::string& searchPrinted) {
  const std::vector<std::string> windows = windowsIn(searchPrinted);
  return windows.empty() ? "" : windows.front();
}

std::string findGameWindow(const std::string& display, bool onlyVisible) {
  return searchWindows(display, onlyVisible ? "--onlyvisible" : "");
}

std::string findGameWindowOf(const std::string& display, pid_t pid, bool onlyVisible) {
  return searchWindows(display, std::string(onlyVisible ? "--onlyvisible " : "") + "--pid " +
                                    std::to_string(pid));
}

void typeKeys(const std::string& display, const std::string& window,
              const std::vector<std::string>& keys) {
  // One xdotool call does it all in order, e.g. "windowfocus --sync 123 key Escape key y". --sync
  // waits for the focus to arrive; the keys go to whichever window has it, so typing sooner could
  // lose them.
  std::string command = "DISPLAY=" + display + " xdotool windowfocus --sync " + window;
  for (const auto& k : keys) command += " key " + k;
  runCommand(command + " >/dev/null 2>&1");
}

void typeQuitKeys(const std::string& display, const std::string& window) {
  typeKeys(display, window, {"Escape", "y"});
}

bool requestWindowClose(const std::string& display, const std::string& window) {
  const Xlib* x = xlib();
  // The empty id is turned away here because std::stoul below throws on it.
  if (!x || window.empty()) return false;
  Display* d = x->openDisplay(display.c_str());
  if (!d) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = x->internAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(x->internAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the X server delivers the event to the client that created the
  // window, whatever events it selected.
  const Status sent = x->sendEvent(d, event.xclient.window, False, NoEventMask, &event);
  x->flush(d);
  x->closeDisplay(d);
  // True means that the request was sent, not that the game has acted on it.
  return sent != 0;
}
