// Who frees what: an owner frees what it owns; a parent only draws its children.

#include <memory>

#include <murvane/Forms.h>
#include <murvane/Murvane.h>
#include <murvane/StdCtrls.h>

void BuildInCode(TForm& form) {
  // Owned by the form: freed with it, the last created first. Never deleted by hand.
  auto* panel = new TMurvane(&form);
  panel->SetParent(&form);
  panel->SetAlign(alClient);
  auto* label = new TLabel(&form);
  label->SetParent(panel);  // drawn in the panel, still owned (and freed) by the form
  label->SetCaption("On the panel");
}

void OwnedByTheProgram(TForm& form) {
  // No owner: the program frees it, before the form or after. A parent frees no child it
  // does not own: were the form freed first, it would leave the panel without a parent.
  auto panel = std::make_unique<TMurvane>(nullptr);
  panel->SetParent(&form);
  panel->SetCaption("Shown while the program keeps it");
  panel.reset();  // freed first: it leaves the form's controls
}
