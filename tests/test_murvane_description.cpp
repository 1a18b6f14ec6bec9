/*
 * Tests loading and saving TMurvane through the text description format. TPanelHolder is a
 * registered container class used as the root of each description. Read parses text into a
 * component tree the caller owns, and PanelIn finds the component named Panel1 in it. Most tests
 * write the tree back with WriteComponentText and compare the text or read it again. They cover
 * explicit values, defaults, stored bitmap bytes, a missing picture file, window text, parent
 * colour and font, and resource pictures.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "Dialogs.h"
#include "Forms.h"
#include "PanelTestSupport.h"
#include "Streaming.h"
#include "Text.h"

namespace {

// A root to read panels into: a plain container control.
class TPanelHolder : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // Paired with the StaticClassInfo definition below, which gives the reader a class record to
  // match "TPanelHolder" against.
  MRV_CLASS_INFO;
};

const TClassInfo& TPanelHolder::StaticClassInfo() {
  // The factory lets the reader create a holder for a given owner when a description names this
  // class.
  static const TClassInfo info("TPanelHolder", &TCustomControl::StaticClassInfo(), {},
                               [](TComponent* owner) -> TComponent* { return new TPanelHolder(owner); });
  return info;
}

// Registers the class during static initialisation, so the reader can find it by name before any
// test runs.
[[maybe_unused]] const bool kRegistered = (RegisterClass(TPanelHolder::StaticClassInfo()), true);

// Views the string's own bytes, so the span is valid only while text lives.
std::span<const std::uint8_t> Bytes(const AnsiString& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::unique_ptr<TComponent> Read(const AnsiString& text) {
  // Read with a null owner; the returned pointer is the only owner of the whole tree.
  return std::unique_ptr<TComponent>(CreateComponentFromDescription(Bytes(text), nullptr));
}

TMurvane* PanelIn(TComponent& root) { return dynamic_cast<TMurvane*>(root.FindComponent("Panel1")); }

// Turns each byte into two upper-case hex digits, so {0x0A, 0xFF} becomes "0AFF". The third char
// of pair holds snprintf's terminating null.
AnsiString Hex(const TBytes& bytes) {
  AnsiString hex;
  char pair[3];
  for (std::uint8_t b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", b);
    hex += pair;
  }
  return hex;
}

// Written exactly as the writer emits it, so saving the loaded tree must reproduce it byte for
// byte. BevelOuter is absent because it stays at its default, bvRaised.
const AnsiString kHandWritten =
    "object Holder: TPanelHolder\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 300\n"
    "  Height = 200\n"
    "  object Panel1: TMurvane\n"
    "    Left = 10\n"
    "    Top = 20\n"
    "    Width = 150\n"
    "    Height = 90\n"
    "    Caption = 'Right?'\n"
    "    CaptionType = ctLowered\n"
    "    CaptionBorder = cbRight\n"
    "    WallPaper = wpOnce\n"
    "    FGColor = clTeal\n"
    "    BGColor = clBlack\n"
    "    TransparentColor = clWhite\n"
    "    Alignment = taRightJustify\n"
    "    Font.Charset = ANSI_CHARSET\n"
    "    Font.Color = clRed\n"
    "    Font.Height = -19\n"
    "    Font.Name = 'Arial'\n"
    "    Font.Style = [fsBold]\n"
    "    Color = clBtnFace\n"
    "    BevelInner = bvLowered\n"
    "    BevelWidth = 2\n"
    "    BorderWidth = 3\n"
    "  end\n"
    "end\n";

}  // namespace

TEST(PanelDescription, AHandWrittenDescriptionLoadsEveryValueAndWritesItBack) {
  auto root = Read(kHandWritten);
  TMurvane* p = PanelIn(*root);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Parent(), root.get());
  EXPECT_EQ(p->Owner(), root.get());
  // Left 10, Top 20, Width 150 and Height 90 give right 160 and bottom 110.
  EXPECT_EQ(p->BoundsRect(), Rect(10, 20, 160, 110));
  EXPECT_EQ(p->Caption(), "Right?");
  EXPECT_EQ(p->CaptionType(), ctLowered);
  EXPECT_EQ(p->CaptionBorder(), cbRight);
  EXPECT_EQ(p->WallPaper(), wpOnce);
  EXPECT_EQ(p->FGColor(), clTeal);
  EXPECT_EQ(p->BGColor(), clBlack);
  EXPECT_EQ(p->TransparentColor(), clWhite);
  EXPECT_EQ(p->Alignment(), taRightJustify);
  EXPECT_EQ(p->Font()->Name(), "Arial");
  EXPECT_EQ(p->Font()->Height(), -19);
  EXPECT_EQ(p->Font()->Color(), clRed);
  EXPECT_EQ(p->Font()->Style(), FontStyle(fsBold));
  // Loading explicit Font values leaves ParentFont false.
  EXPECT_FALSE(p->ParentFont());
  EXPECT_EQ(p->BevelInner(), bvLowered);
  EXPECT_EQ(p->BevelOuter(), bvRaised);
  EXPECT_EQ(p->BevelWidth(), 2);
  EXPECT_EQ(p->BorderWidth(), 3);
  EXPECT_FALSE(p->Loading());
  EXPECT_EQ(p->Text(), "") << "a loaded panel's window text stays empty";
  EXPECT_EQ(WriteComponentText(*root), kHandWritten);
}

TEST(PanelDescription, ADefaultPanelStoresItsBoundsAndColorAlone) {
  TPanelHolder root(nullptr);
  root.SetName("Holder");
  auto* p = new TMurvane(&root);
  p->SetName("Panel1");
  p->SetParent(&root);
  // The text is cleared explicitly so the panel stores nothing beyond its bounds and Color.
  p->SetText("");
  EXPECT_EQ(WriteComponentText(root),
            "object Holder: TPanelHolder\n"
            "  Left = 0\n"
            "  Top = 0\n"
            "  Width = 0\n"
            "  Height = 0\n"
            "  object Panel1: TMurvane\n"
            "    Left = 0\n"
            "    Top = 0\n"
            "    Width = 185\n"
            "    Height = 41\n"
            "    Color = clBtnFace\n"
            "  end\n"
            "end\n");
}

TEST(PanelDescription, StoredPictureDataGoesIntoThePanelsOwnBitmapAndTravelsBack) {
  TBitmap picture;
  picture.LoadFromFile(MRV_TEST_DATA "/bmpsuite/g/pal4.bmp");
  TMemoryStream data;
  picture.WriteData(data);
  // The hex form of the picture's own stored bytes, placed in Bitmap.Data.
  const AnsiString text = "object Holder: TPanelHolder\n  object Panel1: TMurvane\n    Bitmap.Data = {" +
                          Hex(data.Bytes()) + "}\n  end\nend\n";
  auto root = Read(text);
  TMurvane* p = PanelIn(*root);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Bitmap()->Width(), 127);
  EXPECT_EQ(p->Bitmap()->PixelFormat(), pf4bit);
  EXPECT_EQ(p->Bitmap()->DrawSurface(), picture.DrawSurface());
  // Loading stored data sets neither a file name nor a resource number.
  EXPECT_EQ(p->Picture(), "");
  EXPECT_EQ(p->ResourceID(), -1);

  TMemoryStream again;
  p->Bitmap()->WriteData(again);
  EXPECT_EQ(again.Bytes(), data.Bytes()) << "the stored bytes come back unchanged";
  AnsiString written = WriteComponentText(*root);
  EXPECT_NE(written.find("Bitmap.Data = {"), AnsiString::npos);
  auto reread = Read(written);
  EXPECT_EQ(PanelIn(*reread)->Bitmap()->DrawSurface(), picture.DrawSurface());
}

TEST(PanelDescription, AStoredPictureOfAMissingFileShowsTheMessageAndLoadingGoesOn) {
  std::vector<AnsiString> shown;
  // The hook records each message instead of showing it and is restored right after reading.
  // Loading carries on past the failed picture, so Caption is still read.
  MessageBoxHook = [&](const AnsiString&, const AnsiString& text, MessageKind) { shown.push_back(text); };
  auto root = Read(
      "object Holder: TPanelHolder\n  object Panel1: TMurvane\n"
      "    Picture = '/no/such/picture.bmp'\n    Caption = 'after'\n  end\nend\n");
  MessageBoxHook = SystemMessageBox;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("\"/no/such/picture.bmp\""), AnsiString::npos);
  TMurvane* p = PanelIn(*root);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Caption(), "after");
  EXPECT_EQ(p->Picture(), "");
}

TEST(PanelDescription, TheWindowTextOfALoadedPanelShowsInTheMiddleOnlyOnceSet) {
  SetTextAntialiasing(false);
  auto root = Read(
      "object Holder: TPanelHolder\n  object Panel1: TMurvane\n    Width = 120\n    Height = 60\n"
      "    Caption = 'Band'\n    Font.Color = clBlack\n  end\nend\n");
  TMurvane* p = PanelIn(*root);
  ASSERT_NE(p, nullptr);
  // The caption is painted in FGColor, red, not in the black font colour, so only window text can
  // produce black pixels.
  p->SetFGColor(clRed);
  auto blackRows = [](const Surface& s) {
    std::vector<int> rows;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x)
        if (s.Pixel(x, y) == 0) {
          rows.push_back(y);
          break;
        }
    return rows;
  };
  EXPECT_TRUE(blackRows(Render(*p)).empty()) << "the caption is red, nothing is black";
  p->SetText("Middle");
  auto rows = blackRows(Render(*p));
  ASSERT_FALSE(rows.empty());
  // In a 60-high panel, the black rows lie between 20 and 40, around the vertical middle.
  EXPECT_GT(rows.front(), 20);
  EXPECT_LT(rows.back(), 40);
  SetTextAntialiasing(true);
}

TEST(PanelDescription, EveryPanelReadsBackTheColourAndFontItHad) {
  struct Case {
    const char* Name;
    std::function<void(TMurvane&)> Setup;
  };
  // Each case gets its own panel on a teal form with an Arial -19 font. After a round trip, each
  // panel must keep its colour, font and parent flags.
  const Case cases[] = {
      {"its own colour equal to the default", [](TMurvane& p) { p.SetColor(clWindow); }},
      {"the colour it starts with", [](TMurvane&) {}},
      {"its parent's colour", [](TMurvane& p) { p.SetParentColor(true); }},
      {"its parent's font", [](TMurvane& p) { p.SetParentFont(true); }},
      {"a font of its own", [](TMurvane& p) { p.Font()->SetHeight(-11); }},
  };
  TForm form(nullptr);
  form.SetName("Holder");
  form.SetColor(clTeal);
  form.Font()->SetName("Arial");
  form.Font()->SetHeight(-19);
  std::vector<TMurvane*> panels;
  for (const Case& c : cases) {
    auto* p = new TMurvane(&form);
    p->SetName("Panel" + std::to_string(panels.size() + 1));
    p->SetParent(&form);
    c.Setup(*p);
    panels.push_back(p);
  }
  const AnsiString text = WriteComponentText(form);
  auto reread = Read(text);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    SCOPED_TRACE(cases[i].Name);
    const TMurvane& before = *panels[i];
    auto* after = dynamic_cast<TMurvane*>(reread->FindComponent(before.Name()));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Color(), before.Color());
    EXPECT_EQ(after->ParentColor(), before.ParentColor());
    EXPECT_EQ(after->Font()->Name(), before.Font()->Name());
    EXPECT_EQ(after->Font()->Height(), before.Font()->Height());
    EXPECT_EQ(after->ParentFont(), before.ParentFont());
  }
  // The first case writes its colour explicitly even though it equals a default.
  EXPECT_NE(text.find("Color = clWindow\n"), AnsiString::npos) << "an explicit value, which every reader understands";
  EXPECT_NE(text.find("ParentColor = True\n"), AnsiString::npos);
}

TEST(PanelDescription, APanelStoredWithoutAPictureComesBackWithoutOne) {
  struct Case {
    const char* Name;
    std::function<void(TMurvane&)> Setup;
    bool Picture;
  };
  // The expected ResourceID after reading again is 0 when a picture exists and -1 otherwise, so
  // only a non-empty resource picture keeps its number.
  const Case cases[] = {
      {"a name that did not load, leaving resource number 0", [](TMurvane& p) { p.SetResourceName("NOSUCH"); }, false},
      {"resource number 0, which loads", [](TMurvane& p) { p.SetResourceID(0); }, true},
      {"a resource picture emptied in place",
       [](TMurvane& p) {
         p.SetResourceID(0);
         TBitmap empty;
         p.Bitmap()->Assign(&empty);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPanelHolder root(nullptr);
    root.SetName("Holder");
    auto* p = new TMurvane(&root);
    p->SetName("Panel1");
    p->SetParent(&root);
    c.Setup(*p);
    // Confirms that the setup gave the expected picture state before anything is written.
    ASSERT_EQ(!p->Bitmap()->Empty(), c.Picture);
    auto reread = Read(WriteComponentText(root));
    TMurvane* again = PanelIn(*reread);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(!again->Bitmap()->Empty(), c.Picture);
    EXPECT_EQ(again->ResourceID(), c.Picture ? 0 : -1);
  }
}
