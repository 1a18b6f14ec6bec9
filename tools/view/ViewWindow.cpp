// `mrvform view` in a window: one window for the whole session, so that it keeps the place
// and the size the user gave it while the form in it is read again and again.

#include <optional>

#include "NativeWindow.h"
#include "ProblemBanner.h"
#include "Screen.h"
#include "ViewOutput.h"
#include "WindowEvents.h"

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
    if (!FWindow) Open(view.Form());
    if (fresh) {
      FollowScale();
      FWindow->SetTitle(TitleOf(view.Form()));
    }
    Repaint();
  }

  bool Wait(std::span<const int> fds, int timeoutMs) override {
    // A repaint waits for the events queued before it, so that dragging the window's border
    // paints once for all the sizes it went through.
    const std::optional<WindowEvent> event = WaitWindowEventOr(fds, FRepaintDue ? 0 : timeoutMs);
    if (!event) {
      if (FRepaintDue) Repaint();
      return true;
    }
    if (event->What == WindowEvent::Quit) return false;
    if (event->WindowId != FWindow->Id()) return true;
    switch (event->What) {
      case WindowEvent::CloseRequest:
      case WindowEvent::Destroyed:
        return false;
      case WindowEvent::Exposed:
        FWindow->Present(FPixels);
        break;
      case WindowEvent::Resized:
        if (event->Scale != FScale) {
          FollowScale();
          FRepaintDue = true;
        } else {
          FRepaintDue |= event->Width != FWidth || event->Height != FHeight;
          FWidth = event->Width;
          FHeight = event->Height;
        }
        break;
      default:
        // The form is shown at the window's (0, 0), one of its pixels to one of the window's:
        // the author clicks and types in it as in the program. Its handlers stay unbound.
        if (TForm* form = FView->Form(); form && event->Native) {
          form->HandleEvent(*event->Native);
          FRepaintDue |= form->NeedsRepaint();
        }
        break;
    }
    return true;
  }

 private:
  void Open(const TForm* form) {
    WindowOptions options;
    options.Title = TitleOf(form);
    options.Origin = form ? WindowOrigin::At : WindowOrigin::SystemChoice;
    if (form) options.Position = {form->Left(), form->Top()};
    options.ClientWidth = FWidth = form ? form->ClientWidth() : AtScreenDensity(kBareWidth);
    options.ClientHeight = FHeight = form ? form->ClientHeight() : AtScreenDensity(kBareHeight);
    FWindow = std::make_unique<NativeWindow>(options);
    FWindow->Show();
  }

  // The form laid out for the density of the window's output, as a program's form is, and the
  // size that gives it taken when it differs from the size of the read before: otherwise the
  // window keeps the size it has, and the form is laid out in it.
  void FollowScale() {
    FScale = FWindow->PixelScale();
    TForm* form = FView->Form();
    if (!form) return;
    form->ScaleTo(Screen->PixelsPerInchAtScale(FScale));
    if (form->ClientWidth() == FDescribedWidth && form->ClientHeight() == FDescribedHeight) return;
    FDescribedWidth = FWidth = form->ClientWidth();
    FDescribedHeight = FHeight = form->ClientHeight();
    FWindow->SetClientSize(FWidth, FHeight);
  }

  void Repaint() {
    FRepaintDue = false;
    FPixels = FView->Paint(FWidth, FHeight);
    DrawProblemBanner(FPixels, FView->Problems(), Screen->PixelsPerInch());
    FWindow->Present(FPixels);
  }

  TFormView* FView = nullptr;
  std::unique_ptr<NativeWindow> FWindow;
  Surface FPixels;
  int FWidth = 0, FHeight = 0;
  // The size of the form as its last good read gave it, at the window's scale.
  int FDescribedWidth = 0, FDescribedHeight = 0;
  int FScale = 1;
  bool FRepaintDue = false;
};

}  // namespace

std::unique_ptr<TViewOutput> WindowOutput() { return std::make_unique<TWindowOutput>(); }
