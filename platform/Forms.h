#pragma once
// Forms and the application: a form is a top-level control shown in a window of its own;
// the application owns the forms and runs the message loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <type_traits>

#include "Controls.h"
#include "ExtCtrls.h"
#include "Streaming.h"
#include "Surface.h"

enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

class TApplication;
class NativeWindow;
struct WindowEvent;

class TForm : public TWinControl {
 public:
  // A form without a description, hidden, at (0, 0); its class's description comes in
  // through ReadFormResource.
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // A form made from a description in either form: its root class when that is a
  // registered form class, a plain TForm when the class is not registered at all. Errors
  // name the origin where one is given; a file's always names the file.
  static std::unique_ptr<TForm> CreateFromDescription(std::span<const std::uint8_t> data,
                                                      const TReadTolerance& tolerance = {},
                                                      const TDescriptionOrigin& origin = {});
  static std::unique_ptr<TForm> CreateFromFile(const AnsiString& path);

  // The window text, shown as the window's title.
  const AnsiString& Caption() const { return Text(); }
  void SetCaption(const AnsiString& caption) { SetText(caption); }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  // bsSizeable lets the user resize the window; bsDialog and bsSingle keep its size;
  // bsNone shows no frame at all.
  void SetBorderStyle(TBorderStyle style);
  // poDesigned and poDefaultSizeOnly open the window at Left, Top; the centred ones in the
  // middle of the screen; poDefault and poDefaultPosOnly where the system chooses. The size
  // is always the form's own.
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition position) { FPosition = position; }
  // The display resolution and the font's text height the form was laid out for: the
  // screen's until a description gives them. When the description read stores another
  // density and Scaled is on, the form is scaled to the screen (see Loaded) and both then
  // read as the screen's; with Scaled off they stay as stored, and so do all the bounds.
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
  // Until a description gives one: the cell height of the form's font.
  int TextHeight() const;
  void SetTextHeight(int value) { FTextHeight = value; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool value) { FScaled = value; }

  // Opens the window (EOutOfResources without a display) and shows it.
  void Show();
  void Hide();
  // Hides the form; closing the application's main form ends its message loop.
  void Close();
  bool Showing() const;
  // The id of the form's window, 0 while it has none.
  std::uint32_t WindowId() const;

  // The client area painted into a ClientWidth × ClientHeight surface: the pixels the
  // window shows.
  Surface Render();

  void SetBounds(int left, int top, int width, int height) override;
  // At the end of reading a description, before the stored bounds are aligned: scales the
  // form from its stored PixelsPerInch to the screen's when Scaled is on. Each control's
  // edges go through MulDiv (so neighbours stay edge to edge), the form's client size
  // likewise, and each font a control has of its own (not taken from its parent) grows in
  // height by the same ratio; frame widths and pictures keep their pixels, the form its
  // place on the screen.
  void Loaded() override;
  // Lays the form out again for a screen of that density, as Loaded does from the stored
  // one: when Scaled is on and PixelsPerInch is above 0, from PixelsPerInch, which then says
  // the new density. The form's window follows when its output's scale changes.
  void ScaleTo(int pixelsPerInch);

  MRV_CLASS_INFO;

 protected:
  // Reads the RCDATA resource named after the form's class in capitals (TFORM1) into the
  // form; EResNotFound when the program has none. Every form class with a description calls
  // it at the end of its constructor: C++ builds the base before the class, so only there
  // are the published fields in place and ClassInfo the class's own.
  void ReadFormResource();

  void Paint() override;
  void InvalidateWindow() override { FDirty = true; }
  // Shown by the application that owns the form, in its error box.
  void PaintFailed(const Exception& failure) override;
  void TextChanged() override;

 private:
  friend class TApplication;
  void OpenWindow();
  // Paints into the back buffer if anything asked for it and puts it on the screen.
  void UpdateWindow();
  void HandleWindowEvent(const WindowEvent& event);
  // The window's surface now has scale pixels per point: the form takes the density of that
  // scale and the window the size in points that holds the form's pixels.
  void FollowWindowScale(int scale);

  TBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDesigned;
  int FPixelsPerInch;
  int FTextHeight = 0;
  bool FScaled = true;
  bool FDirty = true;
  // The back buffer has to reach the screen again.
  bool FShowAgain = false;
  int FWindowScale = 1;
  std::unique_ptr<NativeWindow> FWindow;
  Surface FBackBuffer;
  TApplication* FMainFormOf = nullptr;
};

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* owner);
  ~TApplication() override;

  // Runs InitProc when one is set.
  void Initialize();
  // Allocates a T, stores it in reference, then constructs it with the application as its
  // owner; the first form created becomes the main form. When the constructor fails,
  // reference goes back to null and the exception goes on.
  template <class T>
  void CreateForm(T*& reference);
  // Shows the main form and handles window events until the main form is closed or
  // Terminate is called. An exception raised in the loop is shown with ShowException
  // (EAbort silently) and the loop goes on.
  void Run();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  TForm* MainForm() const { return FMainForm; }

  // Until set: the executable's file name without directory or extension.
  const AnsiString& Title() const;
  void SetTitle(const AnsiString& title) { FTitle = title; }
  // An error box titled with Title, showing the exception's message.
  void ShowException(const Exception& e);

 private:
  friend class TForm;
  void FormCreated(TForm* form);
  void Dispatch(const WindowEvent& event);
  void UpdateWindows();

  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  mutable std::optional<AnsiString> FTitle;
};

// The program's application object; it lives until DoneApplication.
extern TApplication* Application;
// What Initialize runs, when set.
extern std::function<void()> InitProc;
// Destroys the application's forms and the application itself, and closes the display: the
// end of a program.
void DoneApplication();

// A program's entry point, which a program defines and Murvane::main (libmurvane-main) calls
// from main with the arguments after the program name as the command line.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showCommand);

template <class T>
void TApplication::CreateForm(T*& reference) {
  static_assert(std::is_base_of_v<TForm, T>, "CreateForm makes forms");
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  // The instance is known by its reference while its constructor runs, as forms expect.
  void* memory = ::operator new(sizeof(T));
  reference = static_cast<T*>(memory);
  try {
    ::new (memory) T(this);
  } catch (...) {
    reference = nullptr;
    ::operator delete(memory);
    throw;
  }
  FormCreated(reference);
}
