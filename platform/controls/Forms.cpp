#include "Forms.h"

#include <climits>
#include <utility>

#include "Icon.h"
#include "InputEvents.h"
#include "KeyboardInput.h"
#include "MessageBox.h"
#include "MouseInput.h"
#include "NativeWindow.h"
#include "Resources.h"
#include "Saturate.h"
#include "Screen.h"
#include "Streaming.h"
#include "Text.h"
#include "Video.h"
#include "WindowEvents.h"

namespace {

const TEnumInfo kFormBorderStyleNames{
    {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
const TEnumInfo kPositionNames{{"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                                "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}};

// A description with pictures in it runs to a few hundred kilobytes.
constexpr std::size_t kMaxDescriptionBytes = 64u << 20;

// The scaling of a form laid out at D pixels per inch to a screen of M.
class TScaling {
 public:
  TScaling(int m, int d) : M(m), D(d) {}

  // MulDiv: v × M / D to the nearest integer, halves away from zero, so that a layout and
  // its mirror image scale alike (-5 at 3/2 is -8, as 5 is 8).
  long long operator()(long long v) const {
    const long long product = v * M;
    return (product + (product < 0 ? -(D / 2) : D / 2)) / D;
  }

  // Both edges scaled, the size their difference: controls that meet still meet.
  void ScaleBounds(TControl& c) const {
    const long long left = (*this)(c.Left()), top = (*this)(c.Top());
    const long long right = (*this)(static_cast<long long>(c.Left()) + c.Width());
    const long long bottom = (*this)(static_cast<long long>(c.Top()) + c.Height());
    c.SetBounds(Fit(left, c), Fit(top, c), Fit(right - left, c), Fit(bottom - top, c));
  }

  // A font taken from the parent follows the parent's, already scaled.
  void ScaleOwnFont(TControl& c) const {
    if (!c.ParentFont()) c.Font()->SetHeight(Fit((*this)(c.Font()->Height()), c));
  }

  // Parents before their children; each control's bounds before its font, so that a label
  // fitting itself to its text fits the scaled text.
  void ScaleChildren(TWinControl& parent) const {
    for (int i = 0; i < parent.ControlCount(); ++i) {
      TControl& c = *parent.Controls(i);
      ScaleBounds(c);
      ScaleOwnFont(c);
      if (auto* w = dynamic_cast<TWinControl*>(&c)) ScaleChildren(*w);
    }
  }

  int Fit(long long v, const TComponent& of) const {
    if (v < INT_MIN || v > INT_MAX)
      throw EReadError(of.Name() + " does not fit in integer coordinates at " + IntToStr(M) + " pixels per inch");
    return static_cast<int>(v);
  }

 private:
  long long M, D;
};

// A window's frame on the classic desktop at 96 pixels per inch: the frame on each side of the
// client area and the caption above it. The sizing frame (4) and the caption (19) are the
// system metrics measured with the standard controls; the fixed frame of dialogs and single
// frames (3) and the small caption of tool windows (15), which those measurements leave out,
// are the classic desktop's own.
constexpr int kClassicDensity = 96;
struct TFrameMetrics {
  int Side;
  int Caption;
};

TFrameMetrics ClassicFrame(TBorderStyle style) {
  switch (style) {
    case bsNone:
      return {0, 0};
    case bsSizeable:
      return {4, 19};
    case bsToolWindow:
      return {3, 15};
    case bsSizeToolWin:
      return {4, 15};
    default:
      // bsSingle, bsDialog, and a value outside the enumeration (a cast), which opens a window
      // as bsSingle does.
      return {3, 19};
  }
}

// The boxes below Forms take their title from the program's application.
TApplication* MakeApplication() {
  ApplicationTitle = [] { return Application ? Application->Title() : ExecutableName(); };
  return new TApplication(nullptr);
}

}  // namespace

TApplication* Application = MakeApplication();
std::function<void()> InitProc;

// --- TForm

TForm::TForm(TComponent* owner)
    : TWinControl(owner),
      FPixelsPerInch(Screen->PixelsPerInch()),
      FMouse(std::make_unique<TMouseInput>(*this)),
      FKeyboard(std::make_unique<TKeyboardInput>(*this)) {
  SetBounds(0, 0, 320, 240);
  SetColor(clBtnFace);
  SetParentFont(false);
  SetVisible(false);
}

TForm::~TForm() {
  // Only a form whose OnCreate came: a form class whose constructor failed is half gone here.
  if (FCreated) try {
      OnDestroy(this);
    } catch (const Exception& e) {
      // Nothing can be raised out of a destructor: shown as the message loop shows it.
      if (!dynamic_cast<const EAbort*>(&e) && Application) Application->ShowException(e);
    }
  if (FMainFormOf) FMainFormOf->FMainForm = nullptr;
}

TForm* TForm::CreateOwned(std::span<const std::uint8_t> data, TComponent* owner, const TReadTolerance& tolerance,
                          const TDescriptionOrigin& origin) {
  // A form's own class is seldom registered: a plain form stands in for the root.
  TReadTolerance t = tolerance;
  t.MissingClass = [inner = tolerance.MissingClass](const AnsiString& className, TComponent* o,
                                                    const TComponent* parent) -> TComponent* {
    if (!parent) return new TForm(o);
    return inner ? inner(className, o, parent) : nullptr;
  };
  std::unique_ptr<TComponent> root(CreateComponentFromDescription(data, owner, t, origin));
  auto* form = dynamic_cast<TForm*>(root.get());
  if (!form) {
    const AnsiString of = origin.Name.empty() ? AnsiString() : " " + origin.Name;
    throw EReadError("The description" + of + " is of a " + root->ClassInfo().Name() + ", not of a form");
  }
  form->Created();
  root.release();
  return form;
}

TForm* TForm::CreateOwnedFromFile(const AnsiString& path, TComponent* owner) {
  return CreateOwned(ReadRegularFile(path, kMaxDescriptionBytes), owner, {}, FileOrigin(path));
}

TForm* TForm::CreateOwnedFromResource(const AnsiString& resourceName, TComponent* owner) {
  const TDescriptionResource resource = FindDescriptionResource(resourceName);
  return CreateOwned(resource.Data, owner, {}, resource.Origin);
}

std::unique_ptr<TForm> TForm::CreateFromDescription(std::span<const std::uint8_t> data, const TReadTolerance& tolerance,
                                                    const TDescriptionOrigin& origin) {
  return std::unique_ptr<TForm>(CreateOwned(data, nullptr, tolerance, origin));
}

std::unique_ptr<TForm> TForm::CreateFromFile(const AnsiString& path) {
  return std::unique_ptr<TForm>(CreateOwnedFromFile(path, nullptr));
}

std::unique_ptr<TForm> TForm::CreateFromResource(const AnsiString& resourceName) {
  return std::unique_ptr<TForm>(CreateOwnedFromResource(resourceName, nullptr));
}

void TForm::ReadFormResource() {
  ReadComponentResource(*this, UpperCase(ClassInfo().Name()));
  Created();
}

// A form of a registered class made from a description reads its class's resource first: its
// OnCreate comes then, not again when the description is read over it.
void TForm::Created() {
  if (std::exchange(FCreated, true)) return;
  OnCreate(this);
}

int TForm::TextHeight() const { return FTextHeight > 0 ? FTextHeight : MeasureFont(*Font()).Height(); }

void TForm::SetBorderStyle(TBorderStyle style) {
  if (style == FBorderStyle) return;
  FBorderStyle = style;
  // The window takes its frame when it opens; a shown one opens again with the new one,
  // the form still shown all along.
  if (FWindow) {
    bool shown = Showing();
    FWindow.reset();
    if (!shown) return;
    OpenWindow();
    FWindow->Show();
  }
}

void TForm::Show() {
  const bool wasShowing = Showing();
  if (!FWindow) OpenWindow();
  SetVisible(true);
  if (!wasShowing) {
    // Before the window appears, so that what the handler changes is in its first picture.
    const TComponentRef<TForm> self(this);
    OnShow(this);
    if (!self || !Showing()) return;
  }
  FWindow->Show();
}

void TForm::Hide() {
  const bool wasShowing = Showing();
  SetVisible(false);
  if (FWindow) FWindow->Hide();
  if (wasShowing) OnHide(this);
}

void TForm::Close() {
  // Either handler may free the form.
  const TComponentRef<TForm> self(this);
  if (!CloseQuery() || !self) return;
  TCloseAction action = caHide;
  OnClose(this, action);
  // A handler that freed the form has closed it for good.
  if (!self || action == caNone) return;
  TApplication* const mainFormOf = FMainFormOf;
  switch (action) {
    case caFree:
      Release();
      break;
    case caMinimize:
      if (FWindow) FWindow->Minimize();
      break;
    default:
      Hide();
      break;
  }
  if (mainFormOf) mainFormOf->Terminate();
}

void TForm::Release() {
  // Out of sight at once; freed when the loop is back to itself, by the application that
  // owns it or else the program's.
  const TComponentRef<TForm> self(this);
  Hide();
  if (!self || !Owner()) return;
  auto* app = dynamic_cast<TApplication*>(Owner());
  if (!app) app = Application;
  if (!app) return;
  for (const TComponentRef<TForm>& released : app->FReleased)
    if (released == this) return;
  app->FReleased.emplace_back(this);
}

bool TForm::Showing() const { return FWindow && Visible(); }

std::uint32_t TForm::WindowId() const { return FWindow ? FWindow->Id() : 0; }

void TForm::OpenWindow() {
  // A broken icon fails before any window appears.
  std::optional<IconImage> icon;
  if (const TBytes* file = FindResource(0, ResourceType::Icon, "MAINICON")) icon = ReadIcon(*file);
  WindowOptions options;
  options.Title = Caption();
  switch (FPosition) {
    case poDefault:
    case poDefaultPosOnly:
      options.Origin = WindowOrigin::SystemChoice;
      break;
    case poScreenCenter:
    case poDesktopCenter:
    case poMainFormCenter:
    case poOwnerFormCenter:
      options.Origin = WindowOrigin::Centred;
      break;
    default:
      options.Origin = WindowOrigin::At;
      break;
  }
  options.Position = {Left(), Top()};
  options.ClientWidth = ClientWidth();
  options.ClientHeight = ClientHeight();
  options.Resizable = FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin;
  options.Borderless = FBorderStyle == bsNone;
  options.Dialog = FBorderStyle == bsDialog;
  FWindow = std::make_unique<NativeWindow>(options);
  if (icon) FWindow->SetIcon(*icon);
  // The form was read for the screen's density; a window on Wayland knows its output's scale.
  FWindowScale = 1;
  FollowWindowScale(FWindow->PixelScale());
  FDirty = true;
}

void TForm::FollowWindowScale(int scale) {
  if (scale == FWindowScale) return;
  FWindowScale = scale;
  ScaleTo(Screen->PixelsPerInchAtScale(scale));
  FWindow->SetClientSize(ClientWidth(), ClientHeight());
}

Surface TForm::Render() {
  Surface surface(ClientWidth(), ClientHeight());
  Render(surface);
  return surface;
}

void TForm::Render(Surface& target, TPoint origin) {
  // Cleared first: a paint that fails (a control's paint failing is shown by the control and
  // does not get here) is shown once, not retried in a loop; and a request the paint itself
  // makes is kept.
  FDirty = false;
  PaintTo(target, origin, target.Clip());
}

void TForm::InvalidateWindow() {
  if (std::exchange(FDirty, true)) return;
  if (OnInvalidate) OnInvalidate();
}

void TForm::UpdateWindow() {
  if (!Showing()) return;
  // Both cleared first (Render clears NeedsRepaint before it paints): a paint or a present
  // that fails (a control's paint failing is shown by the control and does not get here) is
  // shown once, not retried in a loop.
  if (FDirty) {
    FBackBuffer = Render();
    FShowAgain = true;
  }
  if (!std::exchange(FShowAgain, false)) return;
  FWindow->Present(FBackBuffer);
}

// Every handler it calls may free the form: nothing touches it after one.
void TForm::HandleWindowEvent(const WindowEvent& event) {
  switch (event.What) {
    case WindowEvent::Exposed:
      FShowAgain = true;
      if (event.Focus == WindowEvent::FocusGained) OnActivate(this);
      if (event.Focus == WindowEvent::FocusLost) OnDeactivate(this);
      break;
    case WindowEvent::CloseRequest:
      Close();
      break;
    case WindowEvent::Destroyed: {
      // Nothing is left to hide and nobody to ask: the form is hidden, and a later Show opens
      // a new window.
      const bool wasShowing = Showing();
      FWindow.reset();
      SetVisible(false);
      TApplication* const mainFormOf = FMainFormOf;
      if (wasShowing) OnHide(this);
      if (mainFormOf) mainFormOf->Terminate();
      break;
    }
    case WindowEvent::Resized:
      if (!FWindow) break;
      FShowAgain = true;
      if (event.Scale != FWindowScale)
        FollowWindowScale(event.Scale);
      else
        SetBounds(Left(), Top(), event.Width, event.Height);
      break;
    default:
      if (event.Native) HandleEvent(*event.Native);
      break;
  }
}

TWinControl* TForm::ActiveControl() const { return FKeyboard->Focused(); }

void TForm::SetActiveControl(TWinControl* control) {
  if (control)
    control->SetFocus();
  else
    FKeyboard->Focus(nullptr);
}

bool TForm::CloseQuery() {
  bool canClose = true;
  OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::InputLost(TControl& control) {
  FMouse->Lost(control);
  // A form hidden or disabled keeps its active control for when it takes input again.
  if (&control != this) FKeyboard->Lost(control);
}

TWinControl* TForm::FocusedControl() const { return FKeyboard->Focused(); }

bool TForm::TakeFocus(TWinControl& control) { return GetParentForm(control) == this && FKeyboard->Focus(&control); }

bool TForm::HandleEvent(const SDL_Event& event, TPoint origin) {
  std::optional<TInputEvent> input = TranslateInput(event, InputPixelScale(event));
  if (!input) return false;
  input->Pos = {input->Pos.X - origin.X, input->Pos.Y - origin.Y};
  HandleInput(*input);
  return true;
}

void TForm::HandleInput(const TInputEvent& event) {
  switch (event.What) {
    case TInputEvent::KeyDown:
    case TInputEvent::KeyUp:
    case TInputEvent::TextInput:
      FKeyboard->Handle(event, FKeyPreview);
      break;
    default:
      FMouse->Handle(event);
      break;
  }
}

TForm* GetParentForm(const TControl& control) {
  const TControl* top = &control;
  while (top->Parent()) top = top->Parent();
  return dynamic_cast<TForm*>(const_cast<TControl*>(top));
}

void TForm::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(Color());
  canvas.FillRect(ClientRect());
  OnPaint(this);
}

void TForm::PaintFailed(const Exception& failure) {
  if (auto* app = dynamic_cast<TApplication*>(Owner()))
    app->ShowException(failure);
  else
    TWinControl::PaintFailed(failure);
}

void TForm::TextChanged() {
  if (FWindow) FWindow->SetTitle(Caption());
}

void TForm::SetBounds(int left, int top, int width, int height) {
  // OnResize may free the form.
  const TComponentRef<TForm> self(this);
  TWinControl::SetBounds(left, top, width, height);
  if (!self || !FWindow) return;
  FWindow->SetPosition({Left(), Top()});
  FWindow->SetClientSize(ClientWidth(), ClientHeight());
}

TForm::TExtent TForm::FrameExtent() const {
  const TFrameMetrics metrics = ClassicFrame(FBorderStyle);
  // The frame grows with the form where the form is scaled; one that is not keeps the pixels.
  const TScaling at(FScaled && FPixelsPerInch > 0 ? FPixelsPerInch : kClassicDensity, kClassicDensity);
  const long long side = at(metrics.Side);
  return {SaturateToInt(2 * side), SaturateToInt(2 * side + at(metrics.Caption))};
}

int TForm::OuterWidth() const { return SaturateToInt(std::int64_t{ClientWidth()} + FrameExtent().Width); }

int TForm::OuterHeight() const { return SaturateToInt(std::int64_t{ClientHeight()} + FrameExtent().Height); }

void TForm::TSizeRows::Take(bool outer, bool loading) {
  // The first row of a read, or a row written outside one, replaces what the form had.
  if (!(loading && Reading)) Client = Outer = false;
  Reading = loading;
  (outer ? Outer : Client) = true;
}

void TForm::SetClientWidthRow(int value) {
  FWidthRows.Take(false, Loading());
  SetClientWidth(value);
}

void TForm::SetClientHeightRow(int value) {
  FHeightRows.Take(false, Loading());
  SetClientHeight(value);
}

void TForm::SetOuterWidth(int value) {
  SetOuterSize(FWidthRows, value, &TControl::SetClientWidth, FrameExtent().Width);
}

void TForm::SetOuterHeight(int value) {
  SetOuterSize(FHeightRows, value, &TControl::SetClientHeight, FrameExtent().Height);
}

void TForm::SetOuterSize(TSizeRows& axis, int value, void (TControl::*setClient)(int), int frame) {
  axis.Take(true, Loading());
  if (Loading())
    axis.ReadOuter = value;
  else
    (this->*setClient)(SaturateToInt(std::int64_t{value} - frame));
}

void TForm::ClientSizeFromOuter(TSizeRows& axis, void (TControl::*setClient)(int), int frame) {
  // A client size stored beside the outer one is the exact one.
  if (axis.ReadOuter && !axis.Client) (this->*setClient)(SaturateToInt(std::int64_t{*axis.ReadOuter} - frame));
  axis.ReadOuter.reset();
  axis.Reading = false;
}

void TForm::Loaded() {
  // The frame of the stored border style at the stored density, before the form is scaled.
  const TExtent frame = FrameExtent();
  ClientSizeFromOuter(FWidthRows, &TControl::SetClientWidth, frame.Width);
  ClientSizeFromOuter(FHeightRows, &TControl::SetClientHeight, frame.Height);
  // Scaled while every control is still loading: their stored bounds are not aligned yet,
  // and the alignment at the end places the aligned ones from their scaled sizes.
  ScaleTo(Screen->PixelsPerInch());
  TWinControl::Loaded();
}

void TForm::ScaleTo(int screen) {
  // A density of 0 or less says nothing the form could be scaled from.
  if (!FScaled || FPixelsPerInch <= 0 || FPixelsPerInch == screen) return;
  // Refused rather than clamped: no screen is that sparse or that dense, and scaling from it
  // would make the form and its fonts many times larger than any screen shows.
  if (FPixelsPerInch < kMinPixelsPerInch || FPixelsPerInch > kMaxPixelsPerInch)
    throw EReadError(Name() + " is laid out at " + IntToStr(FPixelsPerInch) +
                     " pixels per inch, which no screen has: a form is scaled from " + IntToStr(kMinPixelsPerInch) +
                     " to " + IntToStr(kMaxPixelsPerInch));
  const TScaling scaling(screen, FPixelsPerInch);
  scaling.ScaleOwnFont(*this);
  scaling.ScaleChildren(*this);
  SetBounds(Left(), Top(), Width() - ClientWidth() + scaling.Fit(scaling(ClientWidth()), *this),
            Height() - ClientHeight() + scaling.Fit(scaling(ClientHeight()), *this));
  if (FTextHeight > 0) FTextHeight = scaling.Fit(scaling(FTextHeight), *this);
  FPixelsPerInch = screen;
}

const TClassInfo& TForm::StaticClassInfo() {
  static const TClassInfo info(
      "TForm", &TControl::StaticClassInfo(),
      {Prop::Enumeration<TForm>("BorderStyle", kFormBorderStyleNames, bsSizeable, &TForm::BorderStyle,
                                &TForm::SetBorderStyle),
       Prop::String<TForm>("Caption", &TForm::Caption, &TForm::SetCaption),
       Prop::StoredWhen(
           Prop::Integer<TForm>("ClientHeight", std::nullopt, &TControl::ClientHeight, &TForm::SetClientHeightRow),
           [](const TPersistent& o) { return static_cast<const TForm&>(o).FHeightRows.Client; },
           "the form's height did not come in as Height alone"),
       Prop::StoredWhen(
           Prop::Integer<TForm>("ClientWidth", std::nullopt, &TControl::ClientWidth, &TForm::SetClientWidthRow),
           [](const TPersistent& o) { return static_cast<const TForm&>(o).FWidthRows.Client; },
           "the form's width did not come in as Width alone"),
       Prop::Color<TControl>("Color", clBtnFace, &TControl::Color, &TControl::SetColor),
       Prop::Boolean<TControl>("Enabled", true, &TControl::Enabled, &TControl::SetEnabled),
       Prop::Object<TControl>("Font", &TControl::Font),
       // The outer size, which older descriptions store instead of the client size.
       Prop::StoredWhen(
           Prop::Integer<TForm>("Height", std::nullopt, &TForm::OuterHeight, &TForm::SetOuterHeight),
           [](const TPersistent& o) { return static_cast<const TForm&>(o).FHeightRows.Outer; },
           "the form's height came in as Height"),
       Prop::Boolean<TForm>("KeyPreview", false, &TForm::KeyPreview, &TForm::SetKeyPreview),
       Prop::Integer<TForm>("PixelsPerInch", std::nullopt, &TForm::PixelsPerInch, &TForm::SetPixelsPerInch),
       Prop::Enumeration<TForm>("Position", kPositionNames, poDesigned, &TForm::Position, &TForm::SetPosition),
       Prop::Boolean<TForm>("Scaled", true, &TForm::Scaled, &TForm::SetScaled),
       Prop::StoredWhen(
           Prop::Integer<TForm>("Width", std::nullopt, &TForm::OuterWidth, &TForm::SetOuterWidth),
           [](const TPersistent& o) { return static_cast<const TForm&>(o).FWidthRows.Outer; },
           "the form's width came in as Width"),
       Prop::Event<TForm>("OnActivate", &TForm::OnActivate), Prop::Event<TControl>("OnClick", &TControl::OnClick),
       Prop::Event<TForm>("OnClose", &TForm::OnClose), Prop::Event<TForm>("OnCloseQuery", &TForm::OnCloseQuery),
       Prop::Event<TForm>("OnCreate", &TForm::OnCreate), Prop::Event<TControl>("OnDblClick", &TControl::OnDblClick),
       Prop::Event<TForm>("OnDeactivate", &TForm::OnDeactivate), Prop::Event<TForm>("OnDestroy", &TForm::OnDestroy),
       Prop::Event<TForm>("OnHide", &TForm::OnHide), Prop::Event<TWinControl>("OnKeyDown", &TWinControl::OnKeyDown),
       Prop::Event<TWinControl>("OnKeyPress", &TWinControl::OnKeyPress),
       Prop::Event<TWinControl>("OnKeyUp", &TWinControl::OnKeyUp),
       Prop::Event<TControl>("OnMouseDown", &TControl::OnMouseDown),
       Prop::Event<TControl>("OnMouseEnter", &TControl::OnMouseEnter),
       Prop::Event<TControl>("OnMouseLeave", &TControl::OnMouseLeave),
       Prop::Event<TControl>("OnMouseMove", &TControl::OnMouseMove),
       Prop::Event<TControl>("OnMouseUp", &TControl::OnMouseUp),
       Prop::Event<TControl>("OnMouseWheel", &TControl::OnMouseWheel), Prop::Event<TForm>("OnPaint", &TForm::OnPaint),
       Prop::Event<TControl>("OnResize", &TControl::OnResize), Prop::Event<TForm>("OnShow", &TForm::OnShow),
       Prop::Integer<TForm>("TextHeight", std::nullopt, &TForm::TextHeight, &TForm::SetTextHeight)},
      [](TComponent* owner) -> TComponent* { return new TForm(owner); });
  return info;
}

// --- TApplication

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication() { DestroyComponents(); }

void TApplication::Initialize() {
  if (InitProc) InitProc();
}

void TApplication::RefuseForm(TForm* form, const TClassInfo& wanted, const AnsiString& origin) {
  const AnsiString made = form->ClassInfo().Name();
  delete form;
  throw EReadError("The description " + origin + " is of a " + made + ", not of a " + wanted.Name());
}

void TApplication::FormCreated(TForm* form) {
  if (FMainForm) return;
  FMainForm = form;
  form->FMainFormOf = this;
}

const AnsiString& TApplication::Title() const {
  if (!FTitle) FTitle = ExecutableName();
  return *FTitle;
}

void TApplication::ShowException(const Exception& e) { MessageBoxHook(Title(), e.Message(), MessageKind::Error); }

void TApplication::FreeReleasedForms() {
  // A form's OnDestroy may release another.
  while (!FReleased.empty()) {
    const TComponentRef<TForm> form = FReleased.back();
    FReleased.pop_back();
    delete form.Get();
  }
}

std::vector<TComponentRef<TForm>> TApplication::Forms() const {
  std::vector<TComponentRef<TForm>> forms;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* form = dynamic_cast<TForm*>(Components(i))) forms.emplace_back(form);
  return forms;
}

void TApplication::Run() {
  // Until the main form is shown, a failure is the program's failure to start.
  FFailed = true;
  if (!FMainForm)
    throw EInvalidOperation(
        "The application has no main form to run: create one first (CreateForm, CreateFormFromFile or "
        "CreateFormFromResource)");
  FMainForm->Show();
  FFailed = false;
  while (!FTerminated && FMainForm) {
    try {
      UpdateWindows();
      if (FTerminated) break;  // a paint closed the main form: no event would come
      Dispatch(WaitWindowEvent());
      FreeReleasedForms();
      while (auto event = PollWindowEvent()) {
        Dispatch(*event);
        FreeReleasedForms();
      }
    } catch (const EAbort&) {
    } catch (const EDisplayLost& e) {
      FFailed = true;
      ShowException(e);
      Terminate();
    } catch (const Exception& e) {
      ShowException(e);
    }
    // Also after an event whose handler raised.
    FreeReleasedForms();
  }
}

void TApplication::UpdateWindows() {
  for (const TComponentRef<TForm>& form : Forms())
    if (form) form->UpdateWindow();
}

void TApplication::Dispatch(const WindowEvent& event) {
  if (event.What == WindowEvent::Quit) {
    // The main form may refuse (OnCloseQuery); closing it ends the loop.
    if (FMainForm)
      FMainForm->Close();
    else
      Terminate();
    return;
  }
  for (const TComponentRef<TForm>& form : Forms())
    if (form && event.WindowId && form->WindowId() == event.WindowId) {
      form->HandleWindowEvent(event);
      return;
    }
  // Still queued for a window closed since, a form's freed among them: nobody's.
  if (event.WindowId && !WindowOpen(event.WindowId)) return;
  if (OnForeignEvent && event.Native) OnForeignEvent(*event.Native);
}

void StartVideo() {
  if (!VideoAvailable()) throw EOutOfResources("Cannot start the video: " + VideoProblem());
}

void DoneApplication() {
  Application->DestroyComponents();
  delete std::exchange(Application, nullptr);
  ShutdownVideo();
}
