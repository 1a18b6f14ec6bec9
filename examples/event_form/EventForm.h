#pragma once
// A form made in code whose panels and label answer the mouse and the keyboard: a click
// switches a light on and off, a double-click (or the space bar, once a press gave the panel
// the focus) changes the lettering of a caption, the wheel turns through the ways a picture is
// laid, and the arrow keys move the page's caption from border to border wherever the focus
// is: the form sees them first and keeps them. Each handler says on standard output what it
// did.

#include <murvane/Forms.h>
#include <murvane/Murvane.h>
#include <murvane/StdCtrls.h>

class TEventForm : public TForm {
 public:
  explicit TEventForm(TComponent* owner);

  TMurvane* Page;     // fills the form; the arrow keys move its caption
  TMurvane* Light;    // a click switches it
  TMurvane* Letters;  // a double-click or the space bar changes its caption's lettering
  TMurvane* Tiles;    // the wheel changes how its picture is laid
  TLabel* Note;       // a click changes its text

 private:
  // Handlers that are methods: TNotifyEvent(this, &TEventForm::LightClick).
  void LightClick(TObject* sender);
  void LettersDblClick(TObject* sender);
  void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

  bool FLightOn = false;
};
