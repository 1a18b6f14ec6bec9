// Events: handlers given in code (methods of the form and lambdas), the mouse's and the keys'
// arguments, the focus, handlers found by name for a plain TForm read from a file, and a
// handler that frees its sender.

#include <string>

#include <murvane/Forms.h>
#include <murvane/Murvane.h>
#include <murvane/StdCtrls.h>
#include <murvane/VirtualKeys.h>

class TPlayerForm : public TForm {
 public:
  explicit TPlayerForm(TComponent* owner);
  TMurvane* Play;
  TMurvane* Volume;
  TLabel* Status;
  // Its handlers, public as a description's are.
  void PlayClick(TObject* sender);
  void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);
};

TPlayerForm::TPlayerForm(TComponent* owner) : TForm(owner) {
  Play = new TMurvane(this);
  Play->SetParent(this);
  Play->SetBounds(8, 8, 120, 40);
  Play->SetCaption("Play");
  Volume = new TMurvane(this);
  Volume->SetParent(this);
  Volume->SetBounds(136, 8, 120, 40);
  Status = new TLabel(this);
  Status->SetParent(this);
  Status->SetBounds(8, 56, 248, 16);

  // A method of the form: TEvent(object, &Class::Method).
  Play->OnClick = TNotifyEvent(this, &TPlayerForm::PlayClick);
  // A lambda, or any callable of the event's arguments: the sender comes first.
  Play->OnMouseEnter = [](TObject* sender) { static_cast<TMurvane*>(sender)->SetBevelOuter(bvRaised); };
  Play->OnMouseLeave = [](TObject* sender) { static_cast<TMurvane*>(sender)->SetBevelOuter(bvNone); };
  // Nothing, or nullptr, takes a handler away.
  Play->OnDblClick = nullptr;
}

void TPlayerForm::PlayClick(TObject* sender) {
  // One handler may serve many controls: the sender says which one it was.
  auto* panel = static_cast<TMurvane*>(sender);
  panel->SetCaption(panel->Caption() == "Play" ? "Pause" : "Play");
}

void FollowTheMouse(TPlayerForm& form) {
  // Positions are in the sender's client coordinates; shift holds the keys and buttons down
  // (ssShift, ssCtrl, ssAlt, ssLeft, ssRight, ssMiddle, and ssDouble on a double-click's press).
  form.Volume->OnMouseDown = [&form](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbRight || (shift & ssCtrl))
      form.Status->SetCaption("at " + std::to_string(x) + ", " + std::to_string(y));
  };
  form.Volume->OnMouseMove = [&form](TObject*, TShiftState shift, int x, int) {
    if (shift & ssLeft) form.Status->SetCaption("dragged to " + std::to_string(x));  // a button held: a drag
  };
  // 120 a notch, positive away from the user. Handled left false asks the parent next.
  form.Volume->OnMouseWheel = [&form](TObject*, TShiftState, int delta, TPoint, bool& handled) {
    form.Status->SetCaption(delta > 0 ? "louder" : "softer");
    handled = true;
  };
}

void TakeTheKeys(TPlayerForm& form) {
  // The keys go to the control with the focus; with KeyPreview the form sees each first.
  form.SetKeyPreview(true);
  form.OnKeyDown = TKeyEvent(&form, &TPlayerForm::FormKeyDown);
  // Characters typed, in Windows-1252; 0 consumes one.
  form.OnKeyPress = [](TObject*, char& key) {
    if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');  // the control gets capitals
  };
}

void TPlayerForm::FormKeyDown(TObject*, WORD& key, TShiftState shift) {
  if (key == VK_SPACE && !(shift & ssCtrl)) {
    PlayClick(Play);
    key = 0;  // consumed: the control with the focus never sees it
  }
}

void OrderTheFocus(TPlayerForm& form) {
  // Tab and Shift+Tab go through the controls with TabStop, in TabOrder.
  form.Play->SetTabStop(true);
  form.Play->SetTabOrder(0);
  form.Volume->SetTabStop(true);
  form.Volume->SetTabOrder(1);
  form.Volume->OnEnter = [&form](TObject*) { form.Status->SetCaption("Up and Down change the volume"); };
  form.Volume->OnExit = [&form](TObject*) { form.Status->SetCaption(""); };
  form.Volume->OnKeyDown = [&form](TObject*, WORD& key, TShiftState) {
    if (key == VK_UP || key == VK_DOWN) form.Status->SetCaption(key == VK_UP ? "louder" : "softer");
  };
  // The control to start with; SetFocus moves the focus later (both raise EInvalidOperation
  // for a control that cannot take it: hidden, disabled, or on no form).
  form.SetActiveControl(form.Play);
}

// A description read into a plain TForm (its class is not the program's) names handlers the
// program hands over by name before the read: OnClick = Panel1Click finds "Panel1Click".
TForm* OpenWithHandlers(const AnsiString& path) {
  RegisterHandlers({
      {"Panel1Click", TNotifyEvent([](TObject* sender) { static_cast<TMurvane*>(sender)->SetCaption("Clicked"); })},
      {"FormKeyDown", TKeyEvent([](TObject*, WORD& key, TShiftState) {
         if (key == VK_ESCAPE) Application->Terminate();
       })},
  });
  TForm* form = nullptr;
  Application->CreateFormFromFile(path, form);
  return form;
}

void CloseOnClick(TForm& form) {
  auto* note = new TMurvane(&form);
  note->SetParent(&form);
  note->SetCaption("Click to dismiss");
  // A handler may free its sender, or the form: the platform holds the handler for the call
  // and touches nothing of a control freed under it.
  note->OnClick = [](TObject* sender) { delete static_cast<TMurvane*>(sender); };
}

void ClickAndLookAgain(TMurvane* panel) {
  // Code of the program's own that calls a handler which may free a component holds a
  // TComponentRef to it: it turns null when the component goes.
  TComponentRef<TMurvane> ref(panel);
  panel->OnClick(panel);
  if (ref) ref->SetCaption("still here");
}

// A form class whose description names its handlers: OnClick = Panel1Click in the object
// Panel1 binds to the method published under that name.
class TDialogForm : public TForm {
 public:
  using TForm::TForm;
  TMurvane* Panel1 = nullptr;
  void Panel1Click(TObject* sender) { static_cast<TMurvane*>(sender)->SetCaption("Clicked"); }
  void FormKeyDown(TObject*, WORD& key, TShiftState) {
    if (key == VK_ESCAPE) Close();
  }
  MRV_CLASS_INFO;
};

const TClassInfo& TDialogForm::StaticClassInfo() {
  using F = TDialogForm;
  static const TClassInfo info(
      "TDialogForm", &TForm::StaticClassInfo(), {},
      [](TComponent* owner) -> TComponent* { return new TDialogForm(owner); }, {Prop::Field<F>("Panel1", &F::Panel1)},
      // Each of the event kind its signature gives.
      {Prop::Method<F>("Panel1Click", &F::Panel1Click), Prop::Method<F>("FormKeyDown", &F::FormKeyDown)});
  return info;
}
