#pragma once
// Where `mrvform view` shows its form: a window, or a PNG file kept up to date.

#include <memory>
#include <span>

#include "FormView.h"

class TViewOutput {
 public:
  virtual ~TViewOutput() = default;
  // Shows the view after a read; fresh when the read gave a new form.
  virtual void Show(TFormView& view, bool fresh) = 0;
  // Waits once: until one of fds can be read, timeoutMs passes (never, when negative), or the
  // output has an event of its own, which it takes in; the caller looks which it was. False
  // once the output is closed: the view ends.
  virtual bool Wait(std::span<const int> fds, int timeoutMs) = 0;
};

// A sizeable window titled with the form's caption, kept in its place and at its size
// across reloads; EOutOfResources without a display.
std::unique_ptr<TViewOutput> WindowOutput();
// The file at path written anew, atomically, with each good read, as `render` writes it; a
// picture that cannot be written is a problem of the view.
std::unique_ptr<TViewOutput> PngOutput(const AnsiString& path);
