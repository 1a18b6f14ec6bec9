// What examples/event_form's window must show after the user's input, painted without a
// window: the example's form, its handlers called straight through its controls' events in
// the order given, as the input would have reached them.
//   event_form_render STEP... OUT.png
// STEP: click (the light), label (the note), dblclick (the lettering), wheel-up, wheel-down
// (the tiles, a notch away from or towards the user), left, right, space (a key, with the
// focus on the lettering).
// Exit status 0 on success, 1 with a message, 2 for a wrong command line.

#include <cstdio>
#include <string>

#include <murvane/Png.h>
#include <murvane/VirtualKeys.h>

// As a program includes them: the headers of the package alone, no bare names of the tree's.
#include "EventForm.h"

namespace {

void Wheel(TMurvane& panel, int delta) {
  bool handled = false;
  panel.OnMouseWheel(&panel, 0, delta, TPoint{10, 10}, handled);
}

// The form sees the key first (KeyPreview); what it leaves goes to the lettering panel, which
// the test's double-click gave the focus.
void Key(TEventForm& form, WORD key) {
  form.OnKeyDown(&form, key, 0);
  if (key) form.Letters->OnKeyDown(form.Letters, key, 0);
}

// False for a step that is none of the above.
bool Apply(TEventForm& form, const std::string& step) {
  if (step == "click")
    form.Light->OnClick(form.Light);
  else if (step == "label")
    form.Note->OnClick(form.Note);
  else if (step == "dblclick")
    form.Letters->OnDblClick(form.Letters);
  else if (step == "wheel-up")
    Wheel(*form.Tiles, 120);
  else if (step == "wheel-down")
    Wheel(*form.Tiles, -120);
  else if (step == "left")
    Key(form, VK_LEFT);
  else if (step == "right")
    Key(form, VK_RIGHT);
  else if (step == "space")
    Key(form, VK_SPACE);
  else
    return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: event_form_render STEP... OUT.png\n");
    return 2;
  }
  try {
    TEventForm form(nullptr);
    for (int i = 1; i + 1 < argc; ++i)
      if (!Apply(form, argv[i])) {
        std::fprintf(stderr, "event_form_render: no step '%s'\n", argv[i]);
        return 2;
      }
    WritePng(form.Render(), argv[argc - 1]);
  } catch (const Exception& e) {
    std::fprintf(stderr, "event_form_render: %s\n", e.Message().c_str());
    return 1;
  }
  DoneApplication();
  return 0;
}
