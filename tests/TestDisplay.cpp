/*
 * Runs a private Xvfb and keeps one Xlib connection to it, so a test can set the root window's
 * resource property before the code under test connects. The constructor starts the server and
 * reads its display number from a pipe. Ready, Name and SetResources all depend on that
 * connection. The destructor closes the connection first and then stops the server.
 */
#include "TestDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

// Passed to posix_spawnp so that Xvfb inherits the test's own environment.
extern char** environ;

struct TestDisplay::Server {
  pid_t Pid = 0;
  std::string Name;
  Display* Connection = nullptr;
};

TestDisplay::TestDisplay() : FServer(std::make_unique<Server>()) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  // Xvfb picks a free display itself and writes its number to descriptor 3.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The pipe's write end becomes descriptor 3 in the child, the one named to -displayfd. The
  // parent closes its own copy below, so the read loop sees end of file if Xvfb exits early.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>("Xvfb"),      const_cast<char*>("-displayfd"), const_cast<char*>("3"),
                  const_cast<char*>("-screen"),   const_cast<char*>("0"),          const_cast<char*>("320x320x24"),
                  const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),        nullptr};
  bool spawned = posix_spawnp(&FServer->Pid, "Xvfb", &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  // A Pid of 0 keeps the destructor from signalling or waiting on anything.
  if (!spawned) FServer->Pid = 0;
  std::string number;
  char c;
  while (spawned && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) return;
  FServer->Name = ":" + number;
  FServer->Connection = XOpenDisplay(FServer->Name.c_str());
}

TestDisplay::~TestDisplay() {
  if (FServer->Connection) XCloseDisplay(FServer->Connection);
  if (FServer->Pid > 0) {
    ::kill(FServer->Pid, SIGTERM);
    ::waitpid(FServer->Pid, nullptr, 0);
  }
}

bool TestDisplay::Ready() const { return FServer->Connection != nullptr; }

const std::string& TestDisplay::Name() const { return FServer->Name; }

void TestDisplay::SetResources(const char* resources) {
  Display* d = FServer->Connection;
  ::Window root = DefaultRootWindow(d);
  // Requires Ready(), because d is null without a connection. A null string removes the property
  // instead of storing an empty one.
  if (resources)
    XChangeProperty(d, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources), static_cast<int>(std::strlen(resources)));
  else
    XDeleteProperty(d, root, XA_RESOURCE_MANAGER);
  // XSync makes sure the server holds the change before a client started afterwards reads it.
  XSync(d, False);
}
