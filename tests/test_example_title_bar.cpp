// The example descendant (examples/title_bar): the caption band in its bar colour, the stock
// lettering on it, every other pixel as the stock panel paints it.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Forms.h"
#include "PanelTestSupport.h"
#include "Text.h"
#include "TitleBarMurvane.h"

namespace {

// Face, foreground, background and bar colours all differ, so each rendered pixel shows which of
// them painted it.
constexpr TColor kFace = RGB(90, 90, 90), kFG = RGB(255, 0, 0), kBG = RGB(0, 0, 255), kBar = RGB(0, 160, 0);

// Extent exposes FCaptionExtent, the divider's first line, so the test places the band by the
// panel's own value rather than recomputing it.
class TExtentBar : public TTitleBarMurvane {
 public:
  using TTitleBarMurvane::TTitleBarMurvane;
  std::int64_t Extent() const { return FCaptionExtent; }
};

// Both panels receive identical settings, so their renders may differ only where the bar colour
// applies.
template <class Panel>
void Dress(Panel& p, TCaptionBorder border, TCaptionType type) {
  p.SetBounds(0, 0, 150, 120);
  p.SetColor(kFace);
  p.SetBevelInner(bvLowered);
  p.SetBevelWidth(2);
  p.SetBorderWidth(3);
  p.Font()->SetName("Arial");
  p.Font()->SetHeight(-13);
  p.SetFGColor(kFG);
  p.SetBGColor(kBG);
  p.SetCaptionBorder(border);
  p.SetCaptionType(type);
  p.SetCaption("Bar");
}

}  // namespace

TEST(ExampleTitleBar, TheBandTakesTheBarColourUnderTheStockLetteringAndNothingElseChanges) {
  SetTextAntialiasing(false);  // glyph pixels in one colour each: the ground shows where none is
  // Every combination of the four borders and the two caption types is checked.
  for (TCaptionBorder border : {cbTop, cbBottom, cbLeft, cbRight})
    for (TCaptionType type : {ctNormal, ctRaised}) {
      const std::string where = "border " + std::to_string(border) + " type " + std::to_string(type);
      TMurvane stock(nullptr);
      Dress(stock, border, type);
      TExtentBar bar(nullptr);
      Dress(bar, border, type);
      bar.SetBarColor(kBar);
      const Surface expected = Render(stock), actual = Render(bar);
      // The band as the panel's painters describe it: from the caption inset (two bevels and
      // the band, 7) up to the divider's first line e, which is 2 + 3 + 2 lines thick.
      const int W = 150, H = 120, d = 7, R = W - 1 - d, B = H - 1 - d, e = static_cast<int>(bar.Extent());
      const TRect band = border == cbTop      ? Rect(d, d, R + 1, e)
                         : border == cbBottom ? Rect(d, e + 7, R + 1, B + 1)
                         : border == cbLeft   ? Rect(d, d, e, B + 1)
                                              : Rect(e + 1, d, R + 1, B + 1);
      ASSERT_FALSE(band.IsEmpty()) << where;
      int barPixels = 0, letterPixels = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          std::uint32_t want = expected.Pixel(x, y);
          // Inside the band, pixels the stock panel paints in the face colour must become the bar
          // colour. Any other band pixel is lettering and must be unchanged. Outside the band,
          // every pixel must be identical.
          if (band.Contains(x, y) && want == Px(kFace))
            want = Px(kBar), ++barPixels;
          else if (band.Contains(x, y))
            ++letterPixels;
          ASSERT_EQ(actual.Pixel(x, y), want) << where << " at " << x << ", " << y;
        }
      EXPECT_GT(barPixels, 0) << where;
      EXPECT_GT(letterPixels, 0) << where << ": the lettering lies in the band";
    }
  // Antialiasing is switched back on, so later tests render text as they normally would.
  SetTextAntialiasing(true);
}

TEST(ExampleTitleBar, ADescriptionNamesTheClassAndItsBarColour) {
  // Registering the class lets the description name TTitleBarMurvane.
  RegisterClass(TTitleBarMurvane::StaticClassInfo());
  const char* text =
      "object F: TForm\n  object P: TTitleBarMurvane\n    Caption = 'On a bar'\n    BarColor = clTeal\n  end\n"
      "  object Q: TTitleBarMurvane\n  end\nend\n";
  std::unique_ptr<TForm> form =
      TForm::CreateFromDescription({reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)});
  auto* p = dynamic_cast<TTitleBarMurvane*>(form->FindComponent("P"));
  auto* q = dynamic_cast<TTitleBarMurvane*>(form->FindComponent("Q"));
  ASSERT_NE(p, nullptr);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(p->BarColor(), clTeal);
  // Q sets no BarColor, so it gets the default clNavy. That default is left out when the form is
  // written.
  EXPECT_EQ(q->BarColor(), clNavy);
  const AnsiString written = WriteComponentText(*form);
  EXPECT_NE(written.find("BarColor = clTeal"), AnsiString::npos) << written;
  EXPECT_EQ(written.find("BarColor = clNavy"), AnsiString::npos) << "the default is not stored:\n" << written;
}
