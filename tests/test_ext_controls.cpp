// TPanel, TBevel and TShape: the pixels of each bevel and each shape on small sizes, the
// panel's rows as a new one holds them, and each class through both description forms.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "Streaming.h"

namespace {

// After painting, any pixel still equal to this value counts as untouched and shows as '.' in the
// pictures below.
constexpr std::uint32_t kBack = 0x123456;  // what lies under the control

// Builds a surface exactly the control's size, filled with kBack. It then paints the control at
// the origin, clipped to the whole surface, so every pixel the control leaves alone keeps kBack.
Surface Painted(TControl& control) {
  Surface target(control.Width(), control.Height(), kBack);
  control.PaintTo(target, {0, 0}, target.Bounds());
  return target;
}

// A picture as rows of letters, each letter standing for a pixel value; '.' is the back.
void ExpectPicture(const Surface& shown, const std::vector<std::string>& rows,
                   const std::vector<std::pair<char, std::uint32_t>>& letters) {
  // The size checks are ASSERTs so that a wrong size stops the test before rows[y] or a pixel is
  // read out of range.
  ASSERT_EQ(shown.Height(), static_cast<int>(rows.size()));
  for (int y = 0; y < shown.Height(); ++y) {
    ASSERT_EQ(shown.Width(), static_cast<int>(rows[y].size()));
    std::string seen;
    for (int x = 0; x < shown.Width(); ++x) {
      // A pixel that matches neither kBack nor any letter stays '?', so an unexpected colour shows
      // up in the failing row. A later letter overrides both '.' and an earlier letter.
      char letter = '?';
      if (shown.Pixel(x, y) == kBack) letter = '.';
      for (auto [l, pixel] : letters)
        if (shown.Pixel(x, y) == pixel) letter = l;
      seen += letter;
    }
    // Rows are compared one at a time, so a failure names the row and prints the whole seen and
    // expected strings.
    EXPECT_EQ(seen, rows[y]) << "row " << y;
  }
}

// Copies the characters from begin to end only, so no terminator is added to the bytes.
TBytes Bytes(const AnsiString& text) { return TBytes(text.begin(), text.end()); }

}  // namespace

TEST(Bevel, EachShapeAndStyleDrawsItsLinesAsTheClassicPlatform) {
  struct Case {
    TBevelShape shape;
    TBevelStyle style;
    int width, height;
    std::vector<std::string> rows;  // S shadow, H highlight
  };
  // A frame is two one-pixel outlines, one at (0,0) and one shifted by (1,1). Where they cross,
  // the outer outline's colour wins: at (3,1) the lowered frame shows S and the raised frame shows
  // H.
  const Case cases[] = {
      {bsBox, bsLowered, 4, 4, {"SSSH", "S..H", "S..H", "SHHH"}},
      {bsBox, bsRaised, 4, 4, {"HHHS", "H..S", "H..S", "HSSS"}},
      {bsFrame, bsLowered, 5, 5, {"SSSS.", "SHHSH", "SH.SH", "SSSSH", ".HHHH"}},
      {bsFrame, bsRaised, 5, 5, {"HHHH.", "HSSHS", "HS.HS", "HHHHS", ".SSSS"}},
      {bsTopLine, bsLowered, 4, 3, {"SSSS", "HHHH", "...."}},
      {bsTopLine, bsRaised, 4, 3, {"HHHH", "SSSS", "...."}},
      {bsBottomLine, bsLowered, 4, 3, {"....", "SSSS", "HHHH"}},
      {bsLeftLine, bsLowered, 3, 2, {"SH.", "SH."}},
      {bsRightLine, bsRaised, 3, 2, {".HS", ".HS"}},
      {bsSpacer, bsLowered, 3, 2, {"...", "..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << ", style " << c.style);
    // With no owner and no parent, the bevel is painted directly through PaintTo. It lives only
    // for this case.
    TBevel bevel(nullptr);
    bevel.SetShape(c.shape);
    bevel.SetStyle(c.style);
    bevel.SetBounds(0, 0, c.width, c.height);
    // System colours are compared after ResolvePixel turns them into the pixel values the painting
    // writes.
    ExpectPicture(Painted(bevel), c.rows, {{'S', ResolvePixel(clBtnShadow)}, {'H', ResolvePixel(clBtnHighlight)}});
  }
}

TEST(Shape, EachKindOutlinesWithThePenAndFillsWithTheBrush) {
  struct Case {
    TShapeType shape;
    int width, height;
    std::vector<std::string> rows;  // P pen, B brush
  };
  // In the 7 by 4 square case the side is 4, starting at x = (7 - 4) / 2 = 1. In the 3 by 6 case
  // the side is 3, starting at y = (6 - 3) / 2 = 1.
  const Case cases[] = {
      {stRectangle, 5, 4, {"PPPPP", "PBBBP", "PBBBP", "PPPPP"}},
      // The smaller side, centred and rounded down.
      {stSquare, 7, 4, {".PPPP..", ".PBBP..", ".PBBP..", ".PPPP.."}},
      {stSquare, 3, 6, {"...", "PPP", "PBP", "PPP", "...", "..."}},
      {stEllipse, 6, 4, {".PPPP.", "PBBBBP", "PBBBBP", ".PPPP."}},
      {stCircle, 9, 5, {"...PPP...", "..PBBBP..", "..PBBBP..", "..PBBBP..", "...PPP..."}},
      {stEllipse, 7, 7, {"..PPP..", ".PBBBP.", "PBBBBBP", "PBBBBBP", "PBBBBBP", ".PBBBP.", "..PPP.."}},
      // A flat ellipse keeps an unbroken outline.
      {stEllipse, 12, 3, {"..PPPPPPPP..", "PPBBBBBBBBPP", "..PPPPPPPP.."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << ", " << c.width << " x " << c.height);
    TShape shape(nullptr);
    shape.SetShape(c.shape);
    shape.SetBounds(0, 0, c.width, c.height);
    // Distinct pen and brush colours let each pixel be read as outline ('P') or fill ('B').
    shape.Pen()->SetColor(clRed);
    shape.Brush()->SetColor(clYellow);
    ExpectPicture(Painted(shape), c.rows, {{'P', ResolvePixel(clRed)}, {'B', ResolvePixel(clYellow)}});
  }
}

TEST(Shape, RoundCornersGrowWithTheSmallerSideAndAClearBrushLeavesTheInside) {
  TShape shape(nullptr);
  shape.SetShape(stRoundSquare);
  // The side is min(40, 32) = 32, so x runs from (40 - 32) / 2 = 4 to 35, and the corner ellipse
  // is 32 / 4 = 8 across.
  shape.SetBounds(0, 0, 40, 32);  // a 32 square from x 4, corners of an ellipse 8 across
  shape.Brush()->SetStyle(bsClear);
  const Surface shown = Painted(shape);
  // No pen colour is set, so the outline is expected in black.
  const std::uint32_t pen = ResolvePixel(clBlack);
  // At mid-height, y = 16, the sides are straight, so the outline sits exactly on x = 4 and x = 35
  // with the back on either side.
  EXPECT_EQ(shown.Pixel(3, 16), kBack);
  EXPECT_EQ(shown.Pixel(4, 16), pen);
  EXPECT_EQ(shown.Pixel(35, 16), pen);
  EXPECT_EQ(shown.Pixel(36, 16), kBack);
  // The top row starts two pixels in, the next one pixel in, the third at the edge.
  EXPECT_EQ(shown.Pixel(5, 0), kBack);
  EXPECT_EQ(shown.Pixel(6, 0), pen);
  EXPECT_EQ(shown.Pixel(33, 0), pen);
  EXPECT_EQ(shown.Pixel(34, 0), kBack);
  EXPECT_EQ(shown.Pixel(4, 1), kBack);
  EXPECT_EQ(shown.Pixel(5, 1), pen);
  EXPECT_EQ(shown.Pixel(4, 3), pen);
  EXPECT_EQ(shown.Pixel(20, 16), kBack) << "a clear brush fills nothing";

  // A rounded rectangle takes its corners from the smaller side too: 16 high, 4 across.
  shape.SetShape(stRoundRect);
  // With a smaller side of 16, the corners are 16 / 4 = 4 across. That is enough to leave the very
  // corner pixels at (0,0) and (39,15) as back.
  shape.SetBounds(0, 0, 40, 16);
  const Surface rounded = Painted(shape);
  EXPECT_EQ(rounded.Pixel(0, 0), kBack);
  EXPECT_EQ(rounded.Pixel(1, 0), pen);
  EXPECT_EQ(rounded.Pixel(0, 1), pen);
  EXPECT_EQ(rounded.Pixel(39, 15), kBack);
  EXPECT_EQ(rounded.Pixel(38, 15), pen);
}

TEST(Panel, ANewPanelHoldsTheClassicDefaultsAndStoresOnlyItsCaptionAndColour) {
  TForm form(nullptr);
  // The form owns the panel and frees it, so no delete is needed.
  auto* panel = new TPanel(&form);
  panel->SetName("Panel1");
  panel->SetParent(&form);
  EXPECT_EQ(panel->Width(), 185);
  EXPECT_EQ(panel->Height(), 41);
  EXPECT_EQ(panel->BevelOuter(), bvRaised);
  EXPECT_EQ(panel->BevelInner(), bvNone);
  EXPECT_EQ(panel->BevelWidth(), 1);
  EXPECT_EQ(panel->BorderStyle(), bsNone);
  EXPECT_EQ(panel->Alignment(), taCenter);
  EXPECT_EQ(panel->Color(), clBtnFace);
  EXPECT_FALSE(panel->ParentColor());
  // The panel's text is compared from its object line to the end of the description. Rows holding
  // their defaults (bevels, alignment, border) must not be written.
  const AnsiString written = WriteComponentText(form);
  const std::size_t at = written.find("  object Panel1: TPanel\n");
  ASSERT_NE(at, AnsiString::npos) << written;
  EXPECT_EQ(written.substr(at),
            "  object Panel1: TPanel\n"
            "    Left = 0\n"
            "    Top = 0\n"
            "    Width = 185\n"
            "    Height = 41\n"
            "    Caption = 'Panel1'\n"  // named, it takes its name as its text
            "    Color = clBtnFace\n"
            "  end\n"
            "end\n");
}

// Every row given a value other than its default, read from the text and from the binary
// form, written back as it was given.
TEST(ExtControls, EachClassGoesThroughBothDescriptionFormsUnchanged) {
  const AnsiString children =
      "  object Panel1: TPanel\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 120\n"
      "    Height = 60\n"
      "    Align = alTop\n"
      "    Alignment = taLeftJustify\n"
      "    BevelInner = bvLowered\n"
      "    BevelOuter = bvNone\n"
      "    BevelWidth = 2\n"
      "    BorderWidth = 3\n"
      "    BorderStyle = bsSingle\n"
      "    Caption = 'Panel one'\n"
      "    Color = clWindow\n"
      "    Enabled = False\n"
      "    Font.Charset = DEFAULT_CHARSET\n"
      "    Font.Color = clRed\n"
      "    Font.Height = -13\n"
      "    Font.Name = 'Arial'\n"
      "    Font.Style = [fsBold]\n"
      "    ParentFont = False\n"
      "    TabOrder = 0\n"
      "    TabStop = True\n"
      "    Visible = False\n"
      "    OnClick = PanelClick\n"
      "    OnResize = PanelResize\n"
      "  end\n"
      "  object Bevel1: TBevel\n"
      "    Left = 8\n"
      "    Top = 80\n"
      "    Width = 50\n"
      "    Height = 2\n"
      "    Shape = bsTopLine\n"
      "    Style = bsRaised\n"
      "  end\n"
      "  object Shape1: TShape\n"
      "    Left = 70\n"
      "    Top = 80\n"
      "    Width = 65\n"
      "    Height = 65\n"
      "    Brush.Color = clYellow\n"
      "    Brush.Style = bsClear\n"
      "    Pen.Color = clRed\n"
      "    Shape = stRoundSquare\n"
      "    OnMouseDown = ShapeMouseDown\n"
      "  end\n";
  // Writing an empty form gives the form's own rows exactly as the writer produces them. That way
  // the expected text needs no hand-written header.
  const AnsiString text = WriteComponentText(*TForm::CreateFromDescription(Bytes("object F: TForm\nend\n")));
  // Drops the form's closing "end\n", its last 4 characters, so the children can go before it.
  const AnsiString given = text.substr(0, text.size() - 4) + children + "end\n";
  // The same description is read once as text and once converted to binary. Either way, writing
  // the result back must reproduce the given text byte for byte.
  for (const TBytes& description : {Bytes(given), ObjectTextToBinary(Bytes(given))}) {
    std::unique_ptr<TForm> form = TForm::CreateFromDescription(description);
    EXPECT_EQ(WriteComponentText(*form), given);
  }
}

TEST(ExtControls, AValueNoneOfTheNamesGivesIsRefused) {
  // Each row gives a property a value name that is not one of that property's own values.
  for (const char* row :
       {"object B: TBevel\n  Shape = bsCircle\nend\n", "object S: TShape\n  Brush.Style = bsCross\nend\n",
        "object P: TPanel\n  BorderStyle = bsDialog\nend\n"}) {
    SCOPED_TRACE(row);
    // The delete frees the component if reading unexpectedly succeeds, so a missing throw does not
    // also leak.
    EXPECT_THROW(delete CreateComponentFromDescription(Bytes(row), nullptr), std::exception);
  }
}
