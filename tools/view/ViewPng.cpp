// `mrvform view --png`: the view without a display.

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "Png.h"
#include "ViewOutput.h"

namespace {

class TPngOutput : public TViewOutput {
 public:
  explicit TPngOutput(AnsiString path) : FPath(std::move(path)) {}

  // A picture that cannot be written (a form without a client area, a full disk) is a problem
  // of the view, and the next save tries again.
  void Show(TFormView& view, bool fresh) override {
    if (!fresh) return;
    try {
      WritePng(view.Paint(view.Form()->ClientWidth(), view.Form()->ClientHeight()), FPath);
    } catch (const Exception& e) {
      view.Note(TProblemCode::CannotWrite, e.Message());
    }
  }

  bool Wait(std::span<const int> fds, int timeoutMs) override {
    std::vector<pollfd> wait;
    for (int fd : fds) wait.push_back({fd, POLLIN, 0});
    if (::poll(wait.data(), wait.size(), timeoutMs) < 0 && errno != EINTR)
      throw EOutOfResources(AnsiString("Cannot wait for changes: ") + std::strerror(errno));
    return true;
  }

 private:
  AnsiString FPath;
};

}  // namespace

std::unique_ptr<TViewOutput> PngOutput(const AnsiString& path) { return std::make_unique<TPngOutput>(path); }
