// mrvform view [--dpi N] [--png OUT.png] FORM: the form in a window, or in a PNG file, read
// again after every save of its description or of a picture file it names.

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <span>

#include "FileWatch.h"
#include "MrvForm.h"
#include "ViewLog.h"
#include "ViewOutput.h"

namespace {

using Clock = std::chrono::steady_clock;

// A save comes as several changes (a file emptied and written, an editor's backup and its
// new file, a picture and its description): a read waits this long after the last change,
// and at most kLongest after the first of a burst that goes on.
constexpr auto kSettle = std::chrono::milliseconds(20);
constexpr auto kLongest = std::chrono::milliseconds(100);
// A read that finds problems this soon after a change may have caught a save half-made: it
// is told only when a read after the files have been still this long finds them again.
constexpr auto kStill = std::chrono::milliseconds(100);

// When the view reads its files: first at once, then after each burst of changes, and once
// more after a read whose problems may be those of a save half-made.
class TReadTimes {
 public:
  void Changed() {
    const Clock::time_point now = Clock::now();
    FLastChange = now;
    if (FBurst == kNone) FBurst = now;
    FDue = std::min(now + kSettle, FBurst + kLongest);
  }
  // Whether a read is due; if so, it begins now.
  bool Begin() {
    const Clock::time_point now = Clock::now();
    if (now < FDue) return false;
    FDue = FBurst = kNone;
    FStart = now;
    return true;
  }
  // Whether the problems of the read begun last wait for a read of still files: they do when
  // a change came shortly before it or while it ran (Changed by then).
  bool Hold() {
    if (FStart - FLastChange >= kStill) return false;
    FDue = std::min(FDue, FLastChange + kStill);
    return true;
  }
  double MillisecondsSinceBegin() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - FStart).count();
  }
  // Until the next read is due; -1 when none is.
  int TimeoutMs() const {
    if (FDue == kNone) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(FDue - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
  }

 private:
  static constexpr Clock::time_point kNone = Clock::time_point::max();
  Clock::time_point FStart = Clock::now();
  Clock::time_point FDue = FStart;
  Clock::time_point FBurst = kNone;
  // As though the files had been still since before the view began.
  Clock::time_point FLastChange = FStart - kStill;
};

// SIGINT and SIGTERM through a descriptor that the view waits on beside the others: they end
// it as its window's close box does.
class TEndSignals {
 public:
  TEndSignals() {
    sigemptyset(&FMask);
    sigaddset(&FMask, SIGINT);
    sigaddset(&FMask, SIGTERM);
    sigprocmask(SIG_BLOCK, &FMask, &FPrevious);
    FFd = ::signalfd(-1, &FMask, SFD_NONBLOCK | SFD_CLOEXEC);
    if (FFd < 0) throw EOutOfResources(AnsiString("Cannot take signals: ") + std::strerror(errno));
  }
  ~TEndSignals() {
    ::close(FFd);
    sigprocmask(SIG_SETMASK, &FPrevious, nullptr);
  }
  TEndSignals(const TEndSignals&) = delete;
  TEndSignals& operator=(const TEndSignals&) = delete;

  int Fd() const { return FFd; }
  bool Caught() const {
    signalfd_siginfo info;
    return ::read(FFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info);
  }

 private:
  sigset_t FMask;
  sigset_t FPrevious;
  int FFd;
};

// Which of fds can be read now, in their revents.
void LookReadable(std::span<pollfd> fds) {
  if (::poll(fds.data(), fds.size(), 0) < 0 && errno != EINTR)
    throw EOutOfResources(AnsiString("Cannot wait for changes: ") + std::strerror(errno));
}

}  // namespace

int ViewVerb(const TArgs& given) {
  TArgs args = TakeDensityOption(given);
  const std::optional<AnsiString> png = TakeOption(args, "--png");
  ExpectArgumentCount(args, 1);
  const AnsiString& path = args[0];
  // A description that is not there at all is a mistake on the command line, not a save to
  // wait for.
  ReadInputFile(path);
  TEndSignals signals;
  TFileWatch watch;
  // Watched before the first read, so that no save after it goes unseen.
  watch.Watch({path});
  TFormView view(path);
  TViewLog log;
  std::unique_ptr<TViewOutput> output = png ? PngOutput(*png) : WindowOutput();
  const int fds[] = {watch.Fd(), signals.Fd()};
  pollfd ready[] = {{watch.Fd(), POLLIN, 0}, {signals.Fd(), POLLIN, 0}};
  TReadTimes times;
  bool held = false;
  for (;;) {
    if (times.Begin()) {
      const bool fresh = view.Reload();
      watch.Watch(view.Files());
      if (watch.TakeChanges()) times.Changed();
      held = !view.Problems().empty() && times.Hold();
      if (!held) {
        output->Show(view, fresh);
        log.Read(view, fresh, times.MillisecondsSinceBegin());
      }
    }
    if (!held) log.Problems(view);
    if (!output->Wait(fds, times.TimeoutMs())) return 0;
    LookReadable(ready);
    if (ready[1].revents && signals.Caught()) return 0;
    if (ready[0].revents && watch.TakeChanges()) times.Changed();
  }
}
