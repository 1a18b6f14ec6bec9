// The real demo program under a virtual X server: one window with the title, place, size and
// pixels of the description, not resizable, ended by the window manager's close request; and
// the test builds whose description is missing or broken, which show one error box and no
// window. No window manager runs, so the test sends the close request itself.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DemoTestSupport.h"
#include "Png.h"
#include "XServer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(10);

// A program started on the server's display, its standard output read at the end.
class Program {
 public:
  Program(const std::string& path, const std::string& display) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    FPid = ::fork();
    if (FPid == 0) {
      ::close(fds[0]);
      ::dup2(fds[1], STDOUT_FILENO);
      ::setenv("DISPLAY", display.c_str(), 1);
      ::unsetenv("WAYLAND_DISPLAY");
      ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    FOut = fds[0];
  }
  ~Program() {
    if (FPid > 0 && !FStatus) {
      ::kill(FPid, SIGKILL);
      ::waitpid(FPid, nullptr, 0);
    }
    if (FOut >= 0) ::close(FOut);
  }

  bool Running() {
    if (FStatus) return false;
    int status;
    if (::waitpid(FPid, &status, WNOHANG) == FPid) FStatus = status;
    return !FStatus;
  }
  // The exit status, or null when it is still running after the wait.
  std::optional<int> WaitForExit(XServer& x) {
    for (auto end = Clock::now() + kPatience; Running() && Clock::now() < end;) {
      x.TakeEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    x.TakeEvents();
    if (!FStatus || !WIFEXITED(*FStatus)) return std::nullopt;
    return WEXITSTATUS(*FStatus);
  }
  std::string Output() {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(FOut, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    return out;
  }

 private:
  pid_t FPid = -1;
  int FOut = -1;
  std::optional<int> FStatus;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class DemoProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    X = std::make_unique<XServer>();
    ASSERT_TRUE(X->Started()) << "Xvfb did not start";
  }
  std::unique_ptr<XServer> X;
};

const std::string kBin = MRV_BIN_DIR "/";

}  // namespace

TEST_F(DemoProgram, OpensOneFixedWindowShowingTheRenderAndEndsOnTheCloseRequest) {
  Program demo(kBin + "MrvDemo", X->Name());
  XWindow window = 0;
  for (auto end = Clock::now() + kPatience; !window && demo.Running() && Clock::now() < end;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    X->TakeEvents();
    for (XWindow w : X->Mapped())
      if (X->Title(w) == "TMurvanes all around ..") window = w;
  }
  ASSERT_NE(window, 0u) << "no window titled \"TMurvanes all around ..\"";
  EXPECT_EQ(X->Position(window), (TPoint{270, 104}));
  EXPECT_EQ(X->Size(window), (TPoint{420, 265}));
  auto limits = X->Limits(window);
  ASSERT_TRUE(limits) << "no minimum and maximum size: the window can be resized";
  EXPECT_EQ(limits->Min, (TPoint{420, 265}));
  EXPECT_EQ(limits->Max, (TPoint{420, 265}));

  // The window shows what the headless render paints, once it has presented its first frame.
  const Surface& render = DemoRender();
  Surface shown;
  for (auto end = Clock::now() + kPatience; !(shown == render) && Clock::now() < end;) {
    shown = X->Pixels(window, render.Width(), render.Height());
    if (!(shown == render)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(shown == render) << "the window's pixels differ from the headless render; see demo_window_shown.png";
  if (!(shown == render) && !shown.Empty()) WritePng(shown, "demo_window_shown.png");

  X->SendClose(window);
  EXPECT_EQ(demo.WaitForExit(*X), 0) << "the program did not end with status 0 on the close request";
  EXPECT_EQ(X->Mapped(), std::set<XWindow>{window}) << "another window appeared";
}

TEST_F(DemoProgram, TestBuildsWithAMissingOrBrokenDescriptionShowOneErrorBoxAndNoWindow) {
  const struct {
    const char* Program;
    const char* Says;
  } rows[] = {
      {"MrvDemoWithoutForm", "TFORM1"},
      {"MrvDemoBrokenPicture", "Bitmap image is not valid"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Program);
    Program demo(kBin + r.Program, X->Name());
    ASSERT_EQ(demo.WaitForExit(*X), 0);
    std::vector<std::string> lines = Lines(demo.Output());
    ASSERT_EQ(lines.size(), 2u) << demo.Output();
    EXPECT_EQ(lines[0].rfind("error box \"" + std::string(r.Program) + "\": ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(r.Says), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("| Form1 null"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "WinMain returned 0 | main form none");
  }
  EXPECT_TRUE(X->Mapped().empty()) << "a window appeared";
}
