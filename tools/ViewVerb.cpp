// mrvform view [--dpi N] [--png OUT.png] FORM: the form in a window, or in a PNG file, read
// again after every save of its description or of a picture file it names.

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "FileWatch.h"
#include "MrvForm.h"
#include "ViewLog.h"
#include "ViewOutput.h"

namespace {

using Clock = std::chrono::steady_clock;

// A save may come as several changes (an editor's backup and its new file, a picture and
// its description): a reload waits this long after the first change of a burst, which
// also keeps it well within a tenth of a second of the save.
constexpr auto kSettle = std::chrono::milliseconds(20);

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

int MillisecondsUntil(Clock::time_point when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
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
  std::optional<Clock::time_point> due = Clock::now();
  for (;;) {
    if (due && Clock::now() >= *due) {
      due.reset();
      const Clock::time_point start = Clock::now();
      const bool fresh = view.Reload();
      watch.Watch(view.Files());
      output->Show(view, fresh);
      log.Read(view, fresh, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    log.Problems(view);
    if (!output->Wait(fds, due ? MillisecondsUntil(*due) : -1) || signals.Caught()) return 0;
    if (watch.TakeChanges() && !due) due = Clock::now() + kSettle;
  }
}
