// `mrvform view --png`: the view without a display.

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "Png.h"
#include "ViewOutput.h"

namespace {

// Writes the painted form to a file and waits on the descriptors with poll alone, as there are no
// window events.
class TPngOutput : public TViewOutput {
 public:
  explicit TPngOutput(AnsiString path) : FPath(std::move(path)) {}

  void Show(TFormView& view, bool fresh) override {
    // A failed read writes nothing, so the file keeps the last form that read.
    if (fresh) WritePng(view.Paint(view.Form()->ClientWidth(), view.Form()->ClientHeight()), FPath);
  }

  bool Wait(std::span<const int> fds, int timeoutMs) override {
    std::vector<pollfd> wait;
    for (int fd : fds) wait.push_back({fd, POLLIN, 0});
    if (::poll(wait.data(), wait.size(), timeoutMs) < 0 && errno != EINTR)
      throw EOutOfResources(AnsiString("Cannot wait for changes: ") + std::strerror(errno));
    // An interrupted poll counts as a wakeup, and this output never ends the loop itself.
    return true;
  }

 private:
  AnsiString FPath;
};

}  // namespace

std::unique_ptr<TViewOutput> PngOutput(const AnsiString& path) { return std::make_unique<TPngOutput>(path); }
