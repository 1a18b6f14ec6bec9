// `mrvform view` in a window: one window for the whole session, so that it keeps the place
// and the size the user gave it while the form in it is read again and again.

#include "ProblemBanner.h"
#include "Screen.h"
#include "ViewOutput.h"
#include "Window.h"

namespace {

// Before any read succeeds there is no form to take a size from.
constexpr int kBareWidth = 480;
constexpr int kBareHeight = 160;

int AtScreenDensity(int pixelsAt96) { return (pixelsAt96 * Screen->PixelsPerInch() + 48) / 96; }

AnsiString TitleOf(const TForm* form) { return (form ? form->Caption() + " - " : AnsiString()) + "mrvform view"; }

class TWindowOutput : public TViewOutput {
 public:
  void Show(TFormView& view, bool fresh) override {
    FView = &view;
    const TForm* form = view.Form();
    if (fresh) {
      // The size a save gives the form is taken when it changes; otherwise the window keeps
      // the size it has, and the form is laid out in it.
      if (!FWindow || form->ClientWidth() != FDescribedWidth || form->ClientHeight() != FDescribedHeight) {
        FDescribedWidth = FWidth = form->ClientWidth();
        FDescribedHeight = FHeight = form->ClientHeight();
        if (FWindow) FWindow->SetClientSize(FWidth, FHeight);
      }
      if (FWindow) FWindow->SetTitle(TitleOf(form));
    }
    if (!FWindow) Open(form);
    Repaint();
  }

  bool Wait(std::span<const int> fds, int timeoutMs) override {
    bool repaint = false;
    for (std::optional<WindowEvent> event = WaitWindowEventOr(fds, timeoutMs); event; event = PollWindowEvent()) {
      if (event->What == WindowEvent::Quit) return false;
      if (event->WindowId != FWindow->Id()) continue;
      switch (event->What) {
        case WindowEvent::CloseRequest:
          return false;
        case WindowEvent::Exposed:
          FWindow->Present(FPixels);
          break;
        case WindowEvent::Resized:
          repaint |= event->Width != FWidth || event->Height != FHeight;
          FWidth = event->Width;
          FHeight = event->Height;
          break;
        default:
          break;
      }
    }
    if (repaint) Repaint();
    return true;
  }

 private:
  void Open(const TForm* form) {
    WindowOptions options;
    options.Title = TitleOf(form);
    options.Origin = form ? WindowOrigin::At : WindowOrigin::SystemChoice;
    if (form) options.Position = {form->Left(), form->Top()};
    if (!form) {
      FWidth = AtScreenDensity(kBareWidth);
      FHeight = AtScreenDensity(kBareHeight);
    }
    options.ClientWidth = FWidth;
    options.ClientHeight = FHeight;
    FWindow = std::make_unique<NativeWindow>(options);
    FWindow->Show();
  }

  void Repaint() {
    FPixels = FView->Paint(FWidth, FHeight);
    DrawProblemBanner(FPixels, FView->Problems(), Screen->PixelsPerInch());
    FWindow->Present(FPixels);
  }

  TFormView* FView = nullptr;
  std::unique_ptr<NativeWindow> FWindow;
  Surface FPixels;
  int FWidth = 0, FHeight = 0;
  int FDescribedWidth = 0, FDescribedHeight = 0;
};

}  // namespace

std::unique_ptr<TViewOutput> WindowOutput() { return std::make_unique<TWindowOutput>(); }
