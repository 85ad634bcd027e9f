/*
 * Runs the game as a separate process on an X display and acts on its window from outside.
 * PrivateDisplay starts an Xvfb server, makeGameFolder copies the program and its data to a
 * temporary folder, and runGame starts it there, then polls until it ends or its time is up.
 * Between polls runGame calls launch.drive, which can look up the window with findGameWindow and
 * send it keys or a close request. The exit status or signal and both output streams come back in
 * a GameRun.
 */
#include "support/game_process.h"

// Xlib is reached through dlopen: the test programs do not link it, and the
// close request needs only these few calls.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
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

#include "support/harness.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

bool displayAnswers(const std::string& name) {
  return runCommand("xdpyinfo -display " + name + " >/dev/null") == 0;
}

// Returns the child's pid, or -1 if it could not be started. The pointer arrays borrow the strings
// of argv and envp, which stay alive until posix_spawnp returns.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& envp,
            const std::string& out, const std::string& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args, vars;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& v : envp) vars.push_back(const_cast<char*>(v.c_str()));
  vars.push_back(nullptr);
  pid_t pid = -1;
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

const Xlib* xlib() {
  static Xlib calls{};
  static bool loaded = false;
  if (!loaded) {
    // Set before the attempt, so a failed dlopen is not repeated: later calls find the pointers
    // still null and return nullptr. The library stays open because the pointers refer into it.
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

PrivateDisplay::PrivateDisplay() {
  for (int attempt = 0; attempt < 20 && pid_ < 0; attempt++) {
    // Gives 200 to 899, spread by process id so that tests running side by side tend to start at
    // different numbers. Process 1000 tries 200 first, then 331.
    const int number = 200 + (getpid() * 7 + attempt * 131) % 700;
    const std::string candidate = ":" + std::to_string(number);
    if (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) continue;
    // -noreset: the server must not restart between one run's last client
    // and the next run's first, or that run cannot open its display.
    const pid_t pid = spawn(
        {"Xvfb", candidate, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"}, {},
        "/dev/null", "/dev/null");
    if (pid < 0) continue;
    for (int i = 0; i < 100 && !displayAnswers(candidate); i++)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Still running: the server that answers is ours, not one started on
    // the same number a moment earlier by another test.
    if (displayAnswers(candidate) && waitpid(pid, nullptr, WNOHANG) == 0) {
      name_ = candidate;
      pid_ = pid;
    } else {
      ::kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
}

// SIGTERM lets the server remove its lock file and socket; waitpid then collects it, so no zombie
// is left.
PrivateDisplay::~PrivateDisplay() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

void PrivateDisplay::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // Keeps the destructor from signalling this pid again, which the system may have given to
  // another process.
  pid_ = -1;
}

std::string makeGameFolder(const std::vector<std::string>& without) {
  const std::string folder = makeTempDir();
  const std::string game = HERDTREK_GAME_DIR;
  std::string command = "cp " + std::string(HERDTREK_BINARY) + " '" + folder + "'";
  for (const char* file : {"game.dat", "music.dat", "sfx.dat", "intro.dat", "credit.dat",
                           "patches.dat"}) {
    bool skip = false;
    for (const auto& w : without) skip = skip || w == file;
    if (!skip && access((game + "/" + file).c_str(), F_OK) == 0)
      command += " && cp '" + game + "/" + file + "' '" + folder + "'";
  }
  runCommand(command);
  return folder;
}

GameRun runGame(const GameLaunch& launch) {
  std::vector<std::string> envp;
  // The launch's own variables, DISPLAY among them, replace inherited ones.
  auto replaced = [&](const std::string& var) {
    // Dropped even when launch.display is empty, so the game does not reach the developer's own
    // screen by accident. The names below are compared with their "=", so replacing PATH leaves a
    // variable such as PATHEXT alone.
    if (var.rfind("DISPLAY=", 0) == 0) return true;
    for (const auto& [name, value] : launch.env)
      if (var.rfind(name + "=", 0) == 0) return true;
    return false;
  };
  for (char** e = environ; *e; e++)
    if (!replaced(*e)) envp.push_back(*e);
  if (!launch.display.empty()) envp.push_back("DISPLAY=" + launch.display);
  for (const auto& [name, value] : launch.env) envp.push_back(name + "=" + value);

  const std::string out = launch.folder + "/stdout.txt", err = launch.folder + "/stderr.txt";
  const std::string program = launch.folder + "/herdtrek";
  std::vector<std::string> argv = {program};
  GameRun run;
  const std::string cwd = get_current_dir_name();
  // The child inherits the working directory, so it is changed just for the spawn and restored
  // straight after, as it belongs to the whole test process.
  if (chdir(launch.folder.c_str()) != 0) return run;
  const pid_t pid = spawn(argv, envp, out, err);
  if (chdir(cwd.c_str()) != 0) return run;
  if (pid < 0) return run;

  const auto deadline = Clock::now() + seconds(launch.timeoutSeconds);
  auto nextDrive = Clock::now();
  int status = 0;
  while (true) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      run.timedOut = true;
      break;
    }
    if (launch.drive && Clock::now() >= nextDrive) {
      // Runs on this thread, so the deadline is not checked until it returns. The pause of
      // pollSeconds counts from its end, not from its start.
      launch.drive(pid);
      nextDrive = Clock::now() + seconds(launch.pollSeconds);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // After a timeout the status only reflects the SIGKILL sent above, so neither field is filled
  // from it.
  if (!run.timedOut && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  if (!run.timedOut && WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.out = readFile(out);
  run.err = readFile(err);
  return run;
}

std::string findGameWindow(const std::string& display) {
  std::string ids;
  runCommand("DISPLAY=" + display + " xdotool search --name '^herdTrek$' 2>/dev/null", &ids);
  std::istringstream lines(ids);
  // xdotool prints one id per line; the first is taken, and the string stays empty if no window
  // matched.
  std::string first;
  lines >> first;
  return first;
}

void typeKeys(const std::string& display, const std::string& window,
              const std::vector<std::string>& keys) {
  // The keys name no window and go to whichever has the focus, so --sync waits for the focus to
  // arrive before the first one.
  std::string command = "DISPLAY=" + display + " xdotool windowfocus --sync " + window;
  for (const auto& k : keys) command += " key " + k;
  runCommand(command + " >/dev/null 2>&1");
}

void typeQuitKeys(const std::string& display, const std::string& window) {
  typeKeys(display, window, {"Escape", "y"});
}

bool requestWindowClose(const std::string& display, const std::string& window) {
  const Xlib* x = xlib();
  if (!x || window.empty()) return false;
  Display* d = x->openDisplay(display.c_str());
  if (!d) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = x->internAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // This is the message a window manager sends for its close button. It asks the program to close
  // and leaves the decision to it, unlike killing the process.
  event.xclient.data.l[0] = static_cast<long>(x->internAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = x->sendEvent(d, event.xclient.window, False, NoEventMask, &event);
  x->flush(d);
  x->closeDisplay(d);
  // Tells that the event was sent, not that the game acted on it.
  return sent != 0;
}
