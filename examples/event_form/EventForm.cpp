#include "EventForm.h"

#include <cstdio>

#include <murvane/VirtualKeys.h>

namespace {

// What each handler did, one line, as soon as it did it.
void Say(TObject* sender, const AnsiString& what) {
  // The sender is the control the event happened to, whichever handler answers it.
  const auto* component = dynamic_cast<TComponent*>(sender);
  std::printf("%s: %s\n", component ? component->Name().c_str() : "?", what.c_str());
  std::fflush(stdout);
}

TMurvane* NewPanel(TEventForm& form, TWinControl* parent, const char* name, int left, int top) {
  auto* panel = new TMurvane(&form);
  panel->SetName(name);
  panel->SetText("");  // the stock panel's centred text, which the name gave
  panel->SetParent(parent);
  panel->SetBounds(left, top, 140, 70);
  panel->SetBevelOuter(bvRaised);
  panel->SetBevelInner(bvLowered);
  panel->Font()->SetName("Arial");
  panel->Font()->SetHeight(-13);
  panel->Font()->SetStyle(FontStyle(fsBold));
  return panel;
}

// Two colours in diagonal stripes: tiled and stretched, they look plainly different.
void GiveStripes(TMurvane& panel) {
  TBitmap stripes;
  stripes.SetSize(16, 16);
  TCanvas& canvas = *stripes.Canvas();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) canvas.SetPixel(x, y, (x + y) % 16 < 8 ? RGB(90, 140, 200) : RGB(230, 235, 245));
  panel.SetBitmap(&stripes);
}

const char* const kWallPaperNames[] = {"Tiled", "Once", "Auto"};

}  // namespace

TEventForm::TEventForm(TComponent* owner) : TForm(owner) {
  SetName("EventForm");
  SetCaption("Events");
  SetBorderStyle(bsDialog);
  SetClientWidth(320);
  SetClientHeight(200);
  // The form sees every key before the control with the focus.
  SetKeyPreview(true);
  OnKeyDown = TKeyEvent(this, &TEventForm::FormKeyDown);

  Page = new TMurvane(this);
  Page->SetName("Page");
  Page->SetText("");
  Page->SetParent(this);
  Page->SetAlign(alClient);
  Page->SetColor(RGB(200, 220, 235));
  Page->SetCaption("Arrow keys");
  Page->SetFGColor(clNavy);
  Page->Font()->SetName("Arial");
  Page->Font()->SetHeight(-13);

  Light = NewPanel(*this, Page, "Light", 16, 28);
  Light->SetColor(clGray);
  Light->SetCaption("Light off");
  Light->OnClick = TNotifyEvent(this, &TEventForm::LightClick);

  Letters = NewPanel(*this, Page, "Letters", 164, 28);
  Letters->SetCaption("Double-click");
  Letters->SetFGColor(clMaroon);
  Letters->SetBGColor(clYellow);
  Letters->OnDblClick = TNotifyEvent(this, &TEventForm::LettersDblClick);
  // A press gives it the focus, and with it the keys the form lets through: the space bar
  // does what a double-click does.
  Letters->SetTabStop(true);
  Letters->OnKeyDown = [this](TObject* sender, WORD& key, TShiftState) {
    if (key == VK_SPACE) LettersDblClick(sender);
  };

  Tiles = NewPanel(*this, Page, "Tiles", 16, 110);
  GiveStripes(*Tiles);
  Tiles->SetCaption(kWallPaperNames[Tiles->WallPaper()]);
  Tiles->SetCaptionBorder(cbBottom);
  // A lambda as handler: one notch away from the user goes back, one towards goes on.
  Tiles->OnMouseWheel = [this](TObject* sender, TShiftState, int delta, TPoint, bool& handled) {
    const int step = delta < 0 ? 1 : 2;  // three modes: 2 steps forward is one back
    Tiles->SetWallPaper(static_cast<TWallPaper>((Tiles->WallPaper() + step) % 3));
    Tiles->SetCaption(kWallPaperNames[Tiles->WallPaper()]);
    Say(sender, Tiles->Caption());
    handled = true;  // the page, its parent, is not asked
  };

  Note = new TLabel(this);
  Note->SetName("Note");
  Note->SetParent(Page);
  Note->SetBounds(164, 118, 140, 50);
  Note->SetAutoSize(false);
  Note->SetWordWrap(true);
  Note->SetTransparent(true);
  Note->Font()->SetName("Arial");
  Note->Font()->SetHeight(-12);
  Note->SetCaption("Click this label.");
  Note->OnClick = [this](TObject* sender) {
    Note->SetCaption("The label was clicked.");
    Say(sender, Note->Caption());
  };
}

void TEventForm::LightClick(TObject* sender) {
  FLightOn = !FLightOn;
  Light->SetColor(FLightOn ? clYellow : clGray);
  Light->SetCaption(FLightOn ? "Light on" : "Light off");
  Say(sender, Light->Caption());
}

void TEventForm::LettersDblClick(TObject* sender) {
  static const char* const names[] = {"Normal", "Raised", "Lowered"};
  Letters->SetCaptionType(static_cast<TCaptionType>((Letters->CaptionType() + 1) % 3));
  Letters->SetCaption(names[Letters->CaptionType()]);
  Say(sender, Letters->Caption());
}

void TEventForm::FormKeyDown(TObject* sender, WORD& key, TShiftState) {
  // Clockwise with the right arrow: top, right, bottom, left.
  static const TCaptionBorder clockwise[] = {cbTop, cbRight, cbBottom, cbLeft};
  static const char* const names[] = {"top", "right", "bottom", "left"};
  int at = 0;
  while (clockwise[at] != Page->CaptionBorder()) ++at;
  if (key == VK_RIGHT)
    at = (at + 1) % 4;
  else if (key == VK_LEFT)
    at = (at + 3) % 4;
  else
    return;
  Page->SetCaptionBorder(clockwise[at]);
  Say(sender, AnsiString("caption on the ") + names[at] + " border");
  key = 0;  // consumed: the control with the focus does not get it
}
