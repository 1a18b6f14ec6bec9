// A window whose form is made in code: a framed panel filling it, with a caption on its top
// border, and a second panel with a side caption and a label on it. Closing the window ends
// the program.

#include <murvane/Forms.h>
#include <murvane/Murvane.h>
#include <murvane/StdCtrls.h>

namespace {

// The form owns everything made with it as owner and frees it with itself; the parent is
// only where a control is drawn.
void Populate(TForm& form) {
  auto* page = new TMurvane(&form);
  page->SetParent(&form);
  page->SetAlign(alClient);
  page->SetColor(RGB(200, 220, 235));
  page->SetBevelInner(bvLowered);
  page->SetBevelWidth(2);
  page->SetBorderWidth(3);
  page->SetCaption("Made in code");
  page->SetCaptionType(ctRaised);
  page->SetFGColor(clBlack);
  page->SetBGColor(clYellow);
  page->Font()->SetName("Arial");
  page->Font()->SetHeight(-16);

  auto* side = new TMurvane(&form);
  side->SetParent(page);
  side->SetBounds(16, 44, 208, 84);
  side->SetColor(RGB(235, 225, 200));
  side->SetBevelOuter(bvLowered);
  side->SetCaption("Side");
  side->SetCaptionBorder(cbLeft);
  side->SetCaptionType(ctLowered);
  side->SetFGColor(clNavy);
  side->Font()->SetName("Arial");
  side->Font()->SetHeight(-13);
  side->Font()->SetStyle(FontStyle(fsBold));

  auto* note = new TLabel(&form);
  note->SetParent(side);
  note->SetBounds(40, 12, 150, 60);
  note->SetAutoSize(false);
  note->SetWordWrap(true);
  note->SetTransparent(true);
  note->Font()->SetName("Arial");
  note->Font()->SetHeight(-12);
  note->SetCaption("A label on a panel, both owned by the form and freed with it.");
}

}  // namespace

int WinMain(void*, void*, char*, int) {
  try {
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption("A form made in code");
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetClientWidth(240);
    form->SetClientHeight(144);
    Populate(*form);
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
