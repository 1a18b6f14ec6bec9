/*
 * Label rendering and sizing tests that compare pixel pictures with antialiasing off, so each
 * pixel is either the fill colour or a glyph colour. Labels get a fixed Arial font and are
 * rendered onto kBackground. Each line of a multi-line label is checked against a one-line label,
 * or against text drawn straight onto a TCanvas at the position its alignment gives. The AutoSize
 * tests check the bounds a label gives itself after caption, alignment and WordWrap changes. They
 * also check the bounds after loading from a form description, where a label takes its final font
 * before it is fitted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Forms.h"
#include "Ink.h"
#include "PanelTestSupport.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "Text.h"

namespace {

// Fill colour that Render paints under each label and that Band starts from before copying.
constexpr std::uint32_t kBackground = 0xFF00FF;

class Labels : public ::testing::Test {
 protected:
  // With antialiasing off, glyph pixels are exactly the font colour, so pictures compare pixel for
  // pixel. TearDown turns it back on for later tests.
  void SetUp() override { SetTextAntialiasing(false); }
  void TearDown() override { SetTextAntialiasing(true); }

  // AutoSize is turned off before the caption and bounds are set, so the label keeps exactly width
  // by height. The font matches Font(), so measured widths agree with what the label draws.
  static std::unique_ptr<TLabel> MakeLabel(const AnsiString& caption, int width, int height, TAlignment alignment,
                                           bool wordWrap) {
    auto label = std::make_unique<TLabel>(nullptr);
    label->SetAutoSize(false);
    label->Font()->SetName("Arial");
    label->Font()->SetHeight(-13);
    label->Font()->SetColor(clBlack);
    label->SetTransparent(true);
    label->SetAlignment(alignment);
    label->SetWordWrap(wordWrap);
    label->SetCaption(caption);
    label->SetBounds(0, 0, width, height);
    return label;
  }

  // Widths and the line height come from the same Arial -13 font that MakeLabel gives its labels.
  static int Width(const AnsiString& text) { return MeasureText(Font(), text); }
  static int LineHeight() { return MeasureFont(Font()).Height(); }
  static const TFont& Font() {
    // Built once, on first use, and shared by every test.
    static TFont font = [] {
      TFont f;
      f.SetName("Arial");
      f.SetHeight(-13);
      return f;
    }();
    return font;
  }
};

// Row band k of a label's picture: where its line k stands.
Surface Band(const Surface& picture, int k, int lineHeight) {
  // Copying at a vertical offset of -k*lineHeight brings picture row k*lineHeight to band row 0.
  // For example, with k = 2 and a 16-pixel line, picture rows 32 to 47 fill the band.
  Surface band(picture.Width(), lineHeight, kBackground);
  band.Copy(picture, 0, -k * lineHeight);
  return band;
}

// One caption, the width to lay it out in, and the lines it must split into.
struct LineCase {
  const char* Name;
  AnsiString Caption;
  bool WordWrap;
  AnsiString WidthOf;  // the label is this text's width plus Slack
  // Pixels added to WidthOf's width. A negative value makes WidthOf just too wide to fit.
  int Slack;
  std::vector<AnsiString> Lines;
};

}  // namespace

// Each band of the label shows exactly what a one-line label of that line shows, centred in
// the same width, and nothing stands below the last line.
TEST_F(Labels, BreakAtCarriageReturnsAndWrapAtBlanks) {
  const std::vector<LineCase> cases = {
      {"carriage return", "one\rtwo", false, "one two", 0, {"one", "two"}},
      {"carriage return and line feed", "one\r\ntwo", false, "one two", 0, {"one", "two"}},
      {"line feed", "one\ntwo", false, "one two", 0, {"one", "two"}},
      {"empty line", "one\r\rtwo", false, "one two", 0, {"one", "", "two"}},
      {"no wrap without WordWrap", "aaa bbb ccc", false, "aaa", 0, {"aaa bbb ccc"}},
      {"wrap at the last blank that fits", "aaa bbb ccc", true, "aaa bbb", 1, {"aaa bbb", "ccc"}},
      {"blanks at a wrap are dropped", "aaa    bbb", true, "aaa", 1, {"aaa", "bbb"}},
      {"a word too wide stands alone", "abcdefghij xy", true, "abcde", 0, {"abcdefghij", "xy"}},
      {"wrapping and carriage returns", "aaa bbb\rccc ddd", true, "aaa bbb", -1, {"aaa", "bbb", "ccc", "ddd"}},
      {"a trailing blank does not wrap", "aaa bbb ", true, "aaa bbb", 0, {"aaa bbb "}},
      {"a blank before a carriage return", "aaa \rbbb", true, "aaa", 0, {"aaa ", "bbb"}},
  };
  const int h = LineHeight();
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // For "wrap at the last blank that fits", the width is that of "aaa bbb" plus 1, so "aaa bbb"
    // fits and "ccc" moves to the next line. With a slack of -1, "aaa bbb" no longer fits and
    // breaks at its blank.
    const int width = Width(c.WidthOf) + c.Slack;
    // Two bands past the expected lines, so a stray extra line would show up as ink below the last
    // one.
    const int bands = static_cast<int>(c.Lines.size()) + 2;
    auto label = MakeLabel(c.Caption, width, bands * h, taCenter, c.WordWrap);
    Surface picture = Render(*label, kBackground);
    for (int k = 0; k < bands; ++k) {
      Surface band = Band(picture, k, h);
      if (k < static_cast<int>(c.Lines.size())) {
        // The reference label never wraps and is one line high, so the band must equal that line
        // drawn alone in the same width and alignment.
        auto single = MakeLabel(c.Lines[k], width, h, taCenter, false);
        EXPECT_EQ(band, Render(*single, kBackground))
            << "line " << k << " \"" << c.Lines[k] << "\"" << Picture(band, kBackground, 0);
      } else {
        // Bands past the expected lines must hold no ink at all.
        EXPECT_EQ(InkOf(band, kBackground).Count, 0) << "band " << k << " below the last line";
      }
    }
  }
}

// A line stands where the canvas draws it at x = 0, width - w or (width - w) / 2, w being
// the width of the line without its trailing blanks.
TEST_F(Labels, EveryLineIsPlacedByAlignment) {
  const int width = 120, h = LineHeight();
  const AnsiString lines[] = {"Wide line here", "i", "Mid "};
  for (TAlignment alignment : {taLeftJustify, taRightJustify, taCenter}) {
    SCOPED_TRACE(alignment);
    // Each line is cut at a carriage return. The last line ends in a blank that must not shift it
    // when right-justified or centred.
    auto label = MakeLabel("Wide line here\ri\rMid ", width, 3 * h, alignment, false);
    Surface expected(width, 3 * h, kBackground);
    TCanvas canvas;
    // The canvas draws into expected over its whole bounds, in the label's font, with a clear
    // brush so that only glyphs are painted over the fill.
    canvas.Bind(&expected, {0, 0}, expected.Bounds());
    canvas.Font()->Assign(label->Font());
    canvas.Brush()->SetStyle(bsClear);
    for (int k = 0; k < 3; ++k) {
      // Trailing blanks are cut before measuring, so "Mid " becomes "Mid". For a line of blanks
      // only, npos + 1 wraps to 0 and the ink is empty.
      AnsiString ink = lines[k].substr(0, lines[k].find_last_not_of(' ') + 1);
      int slack = width - Width(ink);
      // With width 120, right-justified text starts at 120 minus the line's width. Centred text
      // starts at half of that, rounded down by integer division.
      int x = alignment == taLeftJustify ? 0 : alignment == taRightJustify ? slack : slack / 2;
      canvas.TextOut(x, k * h, ink);
    }
    canvas.Unbind();
    Surface actual = Render(*label, kBackground);
    EXPECT_EQ(actual, expected) << Picture(actual, kBackground, 0);
  }
}

TEST_F(Labels, OpaqueFillsWithColourTransparentPaintsOnlyGlyphsInTheFontColour) {
  auto label = MakeLabel("Hello\rWorld", 60, 2 * LineHeight() + 4, taLeftJustify, false);
  label->Font()->SetColor(clRed);
  label->SetColor(clYellow);
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    label->SetTransparent(transparent);
    Surface s = Render(*label, kBackground);
    // An opaque label fills with yellow and a transparent one leaves the fill colour. Every other
    // pixel must be a red glyph pixel.
    const std::uint32_t ground = transparent ? kBackground : Px(clYellow);
    int glyphs = 0, others = 0;
    for (std::uint32_t p : s.Pixels()) {
      if (p == Px(clRed))
        ++glyphs;
      else if (p != ground)
        ++others;
    }
    // More than 20 red pixels shows that the text was drawn. With antialiasing off, no blended
    // pixel may appear.
    EXPECT_GT(glyphs, 20);
    EXPECT_EQ(others, 0) << Picture(s, ground, Px(clRed));
  }
}

TEST_F(Labels, AutoSizeFitsTheTextAChangeAtATime) {
  const int h = LineHeight();
  TLabel label(nullptr);
  label.Font()->SetName("Arial");
  label.Font()->SetHeight(-13);
  label.SetBounds(10, 20, 65, 17);
  label.SetCaption("Two\rlines");
  // AutoSize is never set here, yet the label fits itself. The 65 by 17 bounds become the width of
  // the wider line, "lines", and two line heights. The top-left corner stays at (10, 20).
  EXPECT_EQ(label.BoundsRect(), Rect(10, 20, 10 + Width("lines"), 20 + 2 * h));

  // Right-justified text keeps its right edge.
  label.SetAlignment(taRightJustify);
  // The right edge before the caption change. The label must grow leftwards to keep it.
  const int right = label.Left() + label.Width();
  label.SetCaption("A much longer single line");
  EXPECT_EQ(label.Left() + label.Width(), right);
  EXPECT_EQ(label.Width(), Width("A much longer single line"));
  EXPECT_EQ(label.Height(), h);

  // With WordWrap the width stays and the height takes the wrapped lines.
  label.SetAlignment(taLeftJustify);
  // The width is one pixel more than "A much longer", so the caption breaks into two lines. The
  // height of 5 becomes 2*h while the width stays.
  label.SetBounds(0, 0, Width("A much longer") + 1, 5);
  label.SetWordWrap(true);
  EXPECT_EQ(label.BoundsRect(), Rect(0, 0, Width("A much longer") + 1, 2 * h));

  label.SetAutoSize(false);
  label.SetBounds(0, 0, 30, 7);
  label.SetCaption("Now\rthree\rlines");
  // With AutoSize off, neither the new caption nor its three lines change the bounds.
  EXPECT_EQ(label.BoundsRect(), Rect(0, 0, 30, 7));
}

// The end of reading fits an auto-sized label to its text in the font it ends up with (its
// own, or the form's taken then): with WordWrap the stored width stays, without it the text
// decides both; a label stored without bounds shows its whole text; AutoSize off keeps them.
TEST_F(Labels, ALoadedLabelFitsItsTextInTheFontItEndsUpWith) {
  // Four labels: Label1 with its own font and WordWrap, Label2 in the form's font, Label3 with no
  // stored size, and Label4 with AutoSize off.
  const char* text =
      "object Form1: TForm\n"
      "  Left = 0\n  Top = 0\n  ClientHeight = 120\n  ClientWidth = 200\n"
      "  object Label1: TLabel\n"
      "    Left = 8\n    Top = 16\n    Width = 147\n    Height = 56\n"
      "    Alignment = taCenter\n    Caption = 'This is a '#13'test'\n"
      "    Font.Charset = ANSI_CHARSET\n    Font.Color = clBlack\n    Font.Height = -11\n"
      "    Font.Name = 'Arial'\n    Font.Style = []\n    ParentFont = False\n"
      "    Transparent = True\n    WordWrap = True\n"
      "  end\n"
      "  object Label2: TLabel\n"
      "    Left = 4\n    Top = 80\n    Width = 100\n    Height = 30\n    Caption = 'Form font'\n"
      "  end\n"
      "  object Label3: TLabel\n"
      "    Left = 2\n    Top = 100\n    Caption = 'A TLabel from a file, sized by its text'\n"
      "  end\n"
      "  object Label4: TLabel\n"
      "    Left = 4\n    Top = 40\n    Width = 20\n    Height = 9\n    AutoSize = False\n"
      "    Caption = 'Kept as stored'\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TForm> form =
      TForm::CreateFromDescription(std::span(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)));
  // Throws instead of returning null, so a missing label, or a component that is not a label,
  // fails the test with a message instead of crashing it.
  auto label = [&](const char* name) {
    auto* l = dynamic_cast<TLabel*>(form->FindComponent(name));
    if (!l) throw Exception(AnsiString("no label ") + name);
    return l;
  };
  TFont own;
  own.SetName("Arial");
  own.SetHeight(-11);
  const TFont& formFont = *form->Font();
  const int ownLine = MeasureFont(own).Height(), formLine = MeasureFont(formFont).Height();
  // Because of WordWrap, Label1 keeps its stored left, top and width of 147 (8 + 147 = 155). Its
  // height is two lines of its own Arial -11 font, one on each side of the #13 break.
  EXPECT_EQ(label("Label1")->BoundsRect(), Rect(8, 16, 155, 16 + 2 * ownLine));
  // Label2 does not set ParentFont = False, so it is measured in the form's font. Its stored 100
  // by 30 is replaced by the size of its text.
  EXPECT_EQ(label("Label2")->BoundsRect(), Rect(4, 80, 4 + MeasureText(formFont, "Form font"), 80 + formLine));
  const AnsiString whole = "A TLabel from a file, sized by its text";
  // Label3 was stored without a width or height, yet its whole caption fits on one line.
  EXPECT_EQ(label("Label3")->BoundsRect(), Rect(2, 100, 2 + MeasureText(formFont, whole), 100 + formLine));
  // AutoSize False keeps the stored bounds: 4 + 20 = 24 and 40 + 9 = 49.
  EXPECT_EQ(label("Label4")->BoundsRect(), Rect(4, 40, 24, 49));
  // The #13 in the stored caption reads back as a carriage return.
  EXPECT_EQ(label("Label1")->Caption(), "This is a \rtest");
}
