/*
 * Runs a private Weston compositor for tests that need a real Wayland display. The constructor
 * makes a temporary runtime directory, points XDG_RUNTIME_DIR at it, starts Weston on a unique
 * socket, and then polls until the compositor advertises xdg_wm_base. The destructor stops the
 * process, prints the log if startup never succeeded, and deletes the directory.
 */
#include "TestCompositor.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

bool TestCompositor::Installed() {
  // Both programs are needed: weston runs the compositor, and weston-info is the readiness probe.
  return std::system("command -v weston >/dev/null && command -v weston-info >/dev/null") == 0;
}

TestCompositor::TestCompositor(const std::vector<std::string>& options, const std::string& config) {
  char runtime[] = "/tmp/test-compositor-XXXXXX";
  if (!::mkdtemp(runtime)) return;
  FRuntime = runtime;
  // Weston and its clients find the socket there; so does the test's own connection.
  ::setenv("XDG_RUNTIME_DIR", FRuntime.c_str(), 1);
  static int made = 0;
  // The process id keeps concurrent test processes apart, and the counter keeps compositors within
  // one process apart.
  FSocket = "test-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
  const std::string ini = FRuntime + "/weston.ini";
  if (!config.empty()) std::ofstream(ini) << config;
  std::vector<std::string> args = {"weston", "--socket=" + FSocket, "--idle-time=0",
                                   config.empty() ? "--no-config" : "--config=" + ini,
                                   "--log=" + FRuntime + "/weston.log"};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "weston", nullptr, nullptr, argv.data(), environ) != 0) return;
  FPid = pid;
  const std::string ready = "WAYLAND_DISPLAY=" + FSocket + " weston-info 2>/dev/null | grep -q xdg_wm_base";
  // Polls up to 200 times, 100 ms apart, for about 20 s in all.
  for (int i = 0; i < 200 && !FReady; ++i) {
    FReady = std::system(ready.c_str()) == 0;
    if (!FReady) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

TestCompositor::~TestCompositor() {
  if (FPid > 0) {
    ::kill(FPid, SIGTERM);
    ::waitpid(FPid, nullptr, 0);
  }
  // The log is dumped only when the compositor never became ready, to show why.
  if (!FReady && FPid > 0) std::system(("cat " + FRuntime + "/weston.log >&2").c_str());
  if (!FRuntime.empty()) std::filesystem::remove_all(FRuntime);
}
