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
#include <vector>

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
struct TInputEvent;
union SDL_Event;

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
  // The same from the program's RCDATA resource of that name; EResNotFound when it has none.
  static std::unique_ptr<TForm> CreateFromResource(const AnsiString& resourceName);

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
  // The form's own bounds (Width and Height among them) are its client area, which its window
  // shows. The outer size is that and the window's frame and caption for BorderStyle around
  // it, at the form's density (PixelsPerInch while Scaled is on, else 96): what descriptions
  // call Width and Height. A form read from Width and Height writes those back, one read from
  // ClientWidth and ClientHeight (or made in code) writes these, and one read with both both.
  int OuterWidth() const;
  int OuterHeight() const;

  // Opens the window (EOutOfResources without a display) and shows it; OnShow comes before
  // the window appears. Each of the two calls its event when Showing changes, not otherwise.
  void Show();
  void Hide();
  // Asks OnCloseQuery (which may refuse: nothing happens), then OnClose, and does what its
  // action says: hides the form (caHide, the default), frees it as Release does (caFree),
  // minimises its window (caMinimize), or nothing (caNone). Closing the application's main
  // form, with any action but caNone, ends its message loop.
  void Close();
  // Frees the form once the event being handled is done (Application's FreeReleasedForms,
  // which Run calls after each event), so that the handler running now, the form's own code
  // among it, finishes first. A form with no owner belongs to whoever holds it: it is only
  // hidden.
  void Release();
  // Whether the form may close: OnCloseQuery's answer, true without one.
  virtual bool CloseQuery();

  // The control with the focus, null for none; setting it focuses the control
  // (EInvalidOperation when it cannot take the focus).
  TWinControl* ActiveControl() const;
  void SetActiveControl(TWinControl* control);
  // The form sees each key before the control with the focus does.
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool value) { FKeyPreview = value; }

  // Once, after the form's description was read: at the end of ReadFormResource, of
  // CreateFromDescription, CreateFromFile and CreateFromResource and their application
  // counterparts; for a form of no description, when TApplication::CreateForm has made it.
  TNotifyEvent OnCreate;
  // As the form is freed, before its controls go, when OnCreate's time came. A form class's
  // own members are gone by then (C++ frees them before the form's part); its controls are not.
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  // The form's window took or lost the keyboard focus of the desktop (its window events).
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  // After the form painted its background, before its controls paint; Canvas draws on it.
  // The controls paint after it: a handler frees the form through Release (or Close with
  // caFree), not by deleting it.
  TNotifyEvent OnPaint;

  // For a program that hosts the form in its own loop: an SDL event of its window, whose
  // client area shows the form's (0, 0) at origin (window pixels). The form's controls answer
  // it as in the form's own window; false when it was no input the form takes.
  bool HandleEvent(const SDL_Event& event, TPoint origin = {0, 0});
  // The same from an input event already translated, its position in the form's client area.
  void HandleInput(const TInputEvent& event);
  bool Showing() const;
  // The id of the form's window, 0 while it has none.
  std::uint32_t WindowId() const;

  // The client area painted into a ClientWidth × ClientHeight surface: the pixels the
  // window shows.
  Surface Render();

  // For a program that shows the form in a window of its own and runs its own loop: the
  // form is never shown, and the program paints it when it wants a repaint.
  //
  // The client area painted into target with its top-left pixel at origin; nothing outside
  // target's clip changes. Clears NeedsRepaint.
  void Render(Surface& target, TPoint origin = {0, 0});
  // Whether anything asked for a repaint since the form last painted; a new form does.
  bool NeedsRepaint() const { return FDirty; }
  // Called when the form starts to want a repaint: on the first request after it painted,
  // not on every one. A request can come while a paint runs; the handler notes it (pushes an
  // event to the program's loop, say) and paints later, not there and then.
  std::function<void()> OnInvalidate;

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
  void InvalidateWindow() override;
  // Shown by the application that owns the form, in its error box.
  void PaintFailed(const Exception& failure) override;
  void TextChanged() override;
  void InputLost(TControl& control) override;
  bool HoldsFocus() const override { return true; }
  TWinControl* FocusedControl() const override;
  bool TakeFocus(TWinControl& control) override;

 private:
  friend class TApplication;
  void OpenWindow();
  // OnCreate, the first time only.
  void Created();
  // Paints into the back buffer if anything asked for it and puts it on the screen.
  void UpdateWindow();
  void HandleWindowEvent(const WindowEvent& event);
  // The window's surface now has scale pixels per point: the form takes the density of that
  // scale and the window the size in points that holds the form's pixels.
  void FollowWindowScale(int scale);
  // A form made from a description, owned by owner; null: the caller owns it.
  static TForm* CreateOwned(std::span<const std::uint8_t> data, TComponent* owner, const TReadTolerance& tolerance,
                            const TDescriptionOrigin& origin);
  static TForm* CreateOwnedFromFile(const AnsiString& path, TComponent* owner);
  static TForm* CreateOwnedFromResource(const AnsiString& resourceName, TComponent* owner);

  // Which rows of one axis of the size (ClientWidth, Width) the form was given, and so writes
  // back; a form made in code writes its client size.
  struct TSizeRows {
    bool Client = true;
    bool Outer = false;
    // A row of the description being read came in: the rows read replace the ones above.
    bool Reading = false;
    // The outer size read, made a client size at the end of the read, when BorderStyle and
    // PixelsPerInch are known whatever their order in the description.
    std::optional<int> ReadOuter;
    void Take(bool outer, bool loading);
  };
  // The property rows' writes.
  void SetClientWidthRow(int value);
  void SetClientHeightRow(int value);
  void SetOuterWidth(int value);
  void SetOuterHeight(int value);
  void SetOuterSize(TSizeRows& axis, int value, void (TControl::*setClient)(int), int frame);
  // The client size of an axis read as outer size alone; a client size read wins over it.
  void ClientSizeFromOuter(TSizeRows& axis, void (TControl::*setClient)(int), int frame);
  // The frame around the client area at the form's density: both sides (Width) and both
  // sides with the caption (Height).
  struct TExtent {
    int Width;
    int Height;
  };
  TExtent FrameExtent() const;

  TSizeRows FWidthRows;
  TSizeRows FHeightRows;
  TBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDesigned;
  int FPixelsPerInch;
  int FTextHeight = 0;
  bool FScaled = true;
  bool FKeyPreview = false;
  bool FCreated = false;
  bool FDirty = true;
  // The back buffer has to reach the screen again.
  bool FShowAgain = false;
  int FWindowScale = 1;
  std::unique_ptr<NativeWindow> FWindow;
  Surface FBackBuffer;
  TApplication* FMainFormOf = nullptr;
  // Where the mouse's and the keyboard's input go.
  std::unique_ptr<TMouseInput> FMouse;
  std::unique_ptr<TKeyboardInput> FKeyboard;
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
  // A form read from a description file in either form (TForm::CreateFromFile) or from the
  // program's RCDATA resource of that name (TForm::CreateFromResource), owned by the
  // application and stored in reference; the first form created becomes the main form, as
  // with CreateForm. The description's root class makes the form, a TForm when that class
  // is not registered, and it must be T or derive from it. When the read fails, reference is
  // null and the exception goes on.
  template <class T>
  void CreateFormFromFile(const AnsiString& path, T*& reference);
  template <class T>
  void CreateFormFromResource(const AnsiString& resourceName, T*& reference);
  // Shows the main form and handles window events until the main form is closed or
  // Terminate is called. An exception raised in the loop is shown with ShowException
  // (EAbort silently) and the loop goes on, but for the loss of the display, which is shown
  // and ends it. Without a main form: EInvalidOperation.
  void Run();
  // Told of each event Run takes from the queue that is not for a window of the
  // application's forms, as SDL gave it: the events of the program's own windows, and the
  // events of no window (a user event the program pushed, for one) but the request to quit,
  // which ends Run. Without a handler they are dropped.
  std::function<void(const SDL_Event&)> OnForeignEvent;
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  TForm* MainForm() const { return FMainForm; }
  // What the program's end reports when its WinMain returns 0: 1 once the main form could
  // not be made or shown, or the display went away under it; else 0, a close by the user
  // among them.
  int ExitCode() const { return FFailed ? 1 : 0; }

  // Until set: the executable's file name without directory or extension.
  const AnsiString& Title() const;
  void SetTitle(const AnsiString& title) { FTitle = title; }
  // An error box titled with Title, showing the exception's message.
  void ShowException(const Exception& e);
  // Frees the forms Release asked to free. Run calls it after each event; a program that runs
  // a loop of its own calls it once it has handed an event on.
  void FreeReleasedForms();

 private:
  friend class TForm;
  void FormCreated(TForm* form);
  // A form failed to be made: the main form, when there is none yet.
  void FormFailed() { FFailed |= !FMainForm; }
  template <class T>
  void TakeForm(TForm* form, T*& reference, const AnsiString& origin);
  // Frees a form read from origin for a reference of another class, and says so.
  [[noreturn]] static void RefuseForm(TForm* form, const TClassInfo& wanted, const AnsiString& origin);
  void Dispatch(const WindowEvent& event);
  void UpdateWindows();
  // The forms the application owns now: a handler may free or make one while they are gone
  // through.
  std::vector<TComponentRef<TForm>> Forms() const;

  std::vector<TComponentRef<TForm>> FReleased;

  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  bool FFailed = false;
  mutable std::optional<AnsiString> FTitle;
};

// The form control is on, through its parents; null for a control on no form.
TForm* GetParentForm(const TControl& control);

// The program's application object; it lives until DoneApplication.
extern TApplication* Application;
// What Initialize runs, when set.
extern std::function<void()> InitProc;
// Destroys the application's forms and the application itself, and closes the display: the
// end of a program.
void DoneApplication();
// For a program that opens SDL windows of its own, before its SDL_Init: starts SDL's video
// as the forms' windows start it — the session's first video driver that starts, and an X
// error handler that passes over the late answer to SDL's wake-up message for a window just
// closed, which would end the program with status 1 — and leaves window surfaces without a
// renderer behind them, so a window that shows pixels through a renderer makes its own.
// EOutOfResources, saying why, when there is no display. DoneApplication ends it.
void StartVideo();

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
    FormFailed();
    throw;
  }
  FormCreated(reference);
  // A form of no description has its OnCreate once it is made.
  reference->Created();
}

template <class T>
void TApplication::CreateFormFromFile(const AnsiString& path, T*& reference) {
  reference = nullptr;
  try {
    TakeForm(TForm::CreateOwnedFromFile(path, this), reference, path);
  } catch (...) {
    FormFailed();
    throw;
  }
}

template <class T>
void TApplication::CreateFormFromResource(const AnsiString& resourceName, T*& reference) {
  reference = nullptr;
  try {
    TakeForm(TForm::CreateOwnedFromResource(resourceName, this), reference, "resource " + resourceName);
  } catch (...) {
    FormFailed();
    throw;
  }
}

template <class T>
void TApplication::TakeForm(TForm* form, T*& reference, const AnsiString& origin) {
  static_assert(std::is_base_of_v<TForm, T>, "CreateForm makes forms");
  T* typed = dynamic_cast<T*>(form);
  if (!typed) RefuseForm(form, T::StaticClassInfo(), origin);
  reference = typed;
  FormCreated(typed);
}
