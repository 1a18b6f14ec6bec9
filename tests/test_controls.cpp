/*
 * Exercises the control layer by building small trees of controls in code and checking window
 * text, the rectangles that alignment gives, or the pixels that `Render` and `PaintTo` produce.
 * `TSwatch` fills its client area with its colour and counts its paints, so a test can tell
 * whether a control's own `Paint` ran. `TStockPanel` exposes `TCustomPanel`'s constructors so that
 * a test gets the stock panel frame. `TFailingControl` draws a small yellow square and then runs
 * its `Fail` function if one is set. Two tests change process-wide state, the message box hook and
 * text antialiasing, and set it back before they end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

#include "Dialogs.h"

#include "ExtCtrls.h"
#include "Forms.h"
#include "PanelTestSupport.h"
#include "Text.h"

namespace {

// A control that fills its whole client area with one colour.
class TSwatch : public TCustomControl {
 public:
  TSwatch(TComponent* owner, TColor color) : TCustomControl(owner) { SetColor(color); }
  // Counts calls to `Paint`; it is never reset, so a test reads it as the number of paints since
  // construction.
  int Paints = 0;

 protected:
  // Fills the client rectangle completely, so a swatch leaves no pixel unset inside its own
  // bounds.
  void Paint() override {
    ++Paints;
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
  }
};

// Adds nothing to `TCustomPanel`; it gets the stock frame, which the tests below show to be a
// one-pixel raised outer bevel.
class TStockPanel : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;
};

}  // namespace

// The window text follows the name only while the text still equals the old name. After `SetText`,
// later renames leave the text alone.
TEST(WindowText, FollowsTheNameUnlessTheOwnerIsBeingLoaded) {
  TSwatch owner(nullptr, clWhite);
  auto* made = new TStockPanel(&owner);
  made->SetName("Panel1");
  EXPECT_EQ(made->Text(), "Panel1");
  made->SetName("Panel2");
  EXPECT_EQ(made->Text(), "Panel2") << "the text still equalled the old name";
  made->SetText("Own text");
  made->SetName("Panel3");
  EXPECT_EQ(made->Text(), "Own text");

  // Once the owner is loading, a component created under it gets its name without a matching
  // window text.
  owner.BeginLoading();
  auto* loaded = new TStockPanel(&owner);
  loaded->SetName("Panel4");
  EXPECT_EQ(loaded->Text(), "");
}

// Border 2 plus the bevel gives an inset of 3 in a 100 x 80 panel. Top takes y 3..13 across x
// 3..97. Left takes x 3..23 from y 13 down to 80 - 3 = 77, and the client gets the rest, 23..97 by
// 13..77.
TEST(Alignment, AlignedChildrenShareTheClientAreaInsideTheFrame) {
  TStockPanel parent(nullptr);
  parent.SetBounds(0, 0, 100, 80);
  parent.SetBorderWidth(2);  // with the raised outer bevel: 3 pixels on every side
  auto* top = new TSwatch(&parent, clRed);
  top->SetHeight(10);
  top->SetAlign(alTop);
  top->SetParent(&parent);
  auto* left = new TSwatch(&parent, clRed);
  left->SetWidth(20);
  left->SetAlign(alLeft);
  left->SetParent(&parent);
  auto* client = new TSwatch(&parent, clRed);
  client->SetAlign(alClient);
  client->SetParent(&parent);
  EXPECT_EQ(top->BoundsRect(), Rect(3, 3, 97, 13));
  EXPECT_EQ(left->BoundsRect(), Rect(3, 13, 23, 77));
  EXPECT_EQ(client->BoundsRect(), Rect(23, 13, 97, 77));

  // At 60 x 50 the client's right and bottom edges become 60 - 3 = 57 and 50 - 3 = 47.
  parent.SetBounds(0, 0, 60, 50);
  EXPECT_EQ(client->BoundsRect(), Rect(23, 13, 57, 47));
  // Without the bevel the inset drops to the border's 2, so top spans 2..58 by 2..12.
  parent.SetBevelOuter(bvNone);
  EXPECT_EQ(top->BoundsRect(), Rect(2, 2, 58, 12));
  // A hidden aligned control takes no space, so the client widens to the left edge at 2.
  left->SetVisible(false);
  EXPECT_EQ(client->BoundsRect(), Rect(2, 12, 58, 48));
}

// Each pixel of the 40 x 30 render is checked against what the topmost visible control covering it
// should paint.
TEST(Painting, ChildrenPaintOverTheirParentClippedToEveryParent) {
  TSwatch root(nullptr, clWhite);
  root.SetBounds(0, 0, 40, 30);
  auto* middle = new TSwatch(&root, clRed);
  middle->SetBounds(10, 5, 20, 20);
  middle->SetParent(&root);
  auto* inner = new TSwatch(&root, clBlue);
  inner->SetBounds(15, 15, 20, 20);  // reaches past its parent on the right and bottom
  inner->SetParent(middle);
  auto* hidden = new TSwatch(&root, clLime);
  hidden->SetBounds(0, 0, 5, 5);
  hidden->SetParent(&root);
  hidden->SetVisible(false);

  Surface s = Render(root);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      bool inMiddle = TRect{10, 5, 30, 25}.Contains(x, y);
      // Inner sits at 15,15 inside middle, which is itself at 10,5, so it starts at 25,20 on the
      // root. It is clipped to middle's 10..30 by 5..25, which leaves only 25..30 by 20..25.
      bool inInner = inMiddle && TRect{25, 20, 45, 40}.Contains(x, y);
      std::uint32_t expected = inInner ? 0x0000FF : inMiddle ? 0xFF0000 : 0xFFFFFF;
      ASSERT_EQ(s.Pixel(x, y), expected) << x << "," << y;
    }
}

// A child created without its own colour or font copies the parent's, and it keeps following later
// changes to them.
TEST(Painting, ColourAndFontComeFromTheParentUntilSetOnTheControl) {
  TSwatch parent(nullptr, clTeal);
  parent.Font()->SetHeight(-20);
  auto* child = new TCustomControl(&parent);
  child->SetParent(&parent);
  EXPECT_EQ(child->Color(), clTeal);
  EXPECT_EQ(child->Font()->Height(), -20);
  parent.SetColor(clMaroon);
  parent.Font()->SetName("Arial");
  EXPECT_EQ(child->Color(), clMaroon);
  EXPECT_EQ(child->Font()->Name(), "Arial");
  // Setting any font property on the child clears `ParentFont`, after which changes to the
  // parent's font no longer reach the child.
  child->Font()->SetHeight(-9);
  EXPECT_FALSE(child->ParentFont());
  parent.Font()->SetHeight(-30);
  EXPECT_EQ(child->Font()->Height(), -9);
}

// From the outside in, on a 30 x 20 panel: the raised outer bevel (highlight at 0,0, shadow at
// 29,19), a one-pixel border ring filled with the panel colour at 1, the lowered inner bevel
// (shadow at 2,2, highlight at 27,17), and the fill from 3 on.
TEST(StockPanel, PaintsBevelsBorderRingsFillAndCentredText) {
  TStockPanel p(nullptr);
  p.SetBounds(0, 0, 30, 20);
  p.SetBevelInner(bvLowered);
  p.SetBorderWidth(1);
  p.SetColor(clTeal);
  Surface s = Render(p);
  EXPECT_EQ(s.Pixel(0, 0), Px(clBtnHighlight));
  EXPECT_EQ(s.Pixel(29, 19), Px(clBtnShadow));
  EXPECT_EQ(s.Pixel(1, 1), Px(clTeal));
  EXPECT_EQ(s.Pixel(2, 2), Px(clBtnShadow));
  EXPECT_EQ(s.Pixel(27, 17), Px(clBtnHighlight));
  EXPECT_EQ(s.Pixel(3, 3), Px(clTeal));
  // After painting, the canvas brush is left clear, presumably so that the centred text is drawn
  // without a background box.
  EXPECT_EQ(p.Canvas()->Brush()->Style(), bsClear);

  // The border rings are drawn even with a single bevel.
  p.SetBevelInner(bvNone);
  // With only the outer bevel, the border ring at 1 and the fill from 2 both show the panel
  // colour.
  p.SetColor(clRed);
  Surface one = Render(p);
  EXPECT_EQ(one.Pixel(1, 5), Px(clRed));
  EXPECT_EQ(one.Pixel(2, 5), Px(clRed));
}

TEST(StockPanel, TheWindowTextStandsInTheMiddlePlacedByAlignment) {
  // Antialiasing is off so that glyph pixels are exactly the font colour and the scan for value 0
  // finds only text.
  SetTextAntialiasing(false);
  TStockPanel p(nullptr);
  p.SetBounds(0, 0, 120, 40);
  p.Font()->SetName("Arial");
  p.Font()->SetHeight(-13);
  p.Font()->SetColor(clBlack);
  p.SetText("Wg");
  const int w = MeasureText(*p.Font(), "Wg"), h = MeasureFont(*p.Font()).Height();
  for (TAlignment a : {taLeftJustify, taRightJustify, taCenter}) {
    p.SetAlignment(a);
    Surface s = Render(p);
    int minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x)
        if (s.Pixel(x, y) == 0) {
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    // The bevel leaves x 1..119 and y 1..39, so the area is 118 x 38. Centring text 20 wide puts
    // its left edge at 1 + (118 - 20) / 2 = 50.
    const int left = a == taLeftJustify ? 1 : a == taRightJustify ? 119 - w : 1 + (118 - w) / 2;
    const int top = 1 + (38 - h) / 2;
    EXPECT_GE(minX, left - 1) << a;
    EXPECT_LE(maxX, left + w) << a;
    EXPECT_GE(minY, top) << a;
    EXPECT_LT(maxY, top + h) << a;
    EXPECT_LT(maxX - minX, w + 1);
  }
  SetTextAntialiasing(true);
}

// The two target surfaces start with different colours; equal results prove the covering panel set
// every pixel.
TEST(Painting, AParentWhollyUnderAnOpaqueChildLeavesItsOwnPaintOut) {
  // The child's pixels are the same either way; only the parent's paint is saved.
  TSwatch root(nullptr, clWhite);
  root.SetBounds(0, 0, 30, 20);
  auto* cover = new TStockPanel(&root);
  cover->SetParent(&root);
  cover->SetAlign(alClient);
  Surface untouched(30, 20, 0x123456);
  root.PaintTo(untouched, {0, 0}, untouched.Bounds());
  Surface painted(30, 20, 0xFFFFFF);
  root.PaintTo(painted, {0, 0}, painted.Bounds());
  EXPECT_EQ(untouched, painted);
  // A zero count shows that the root's own `Paint` was skipped when an opaque child covered all of
  // it.
  EXPECT_EQ(root.Paints, 0);

  // A panel whose rings cross leaves pixels unset: it does not count as covering.
  cover->SetBevelWidth(3);
  // With bevel width 3 on a 3 x 3 panel, the rings cross and leave the centre pixel unset, so the
  // root must paint underneath.
  cover->SetAlign(alNone);
  cover->SetBounds(0, 0, 3, 3);
  root.SetBounds(0, 0, 3, 3);
  Surface small(3, 3, 0x123456);
  root.PaintTo(small, {0, 0}, small.Bounds());
  EXPECT_EQ(small.Pixel(1, 1), 0xFFFFFFu) << "the parent's fill shows where the crossed rings leave a gap";
  EXPECT_EQ(root.Paints, 1);
}

// Each huge frame is paired with the same frame narrowed to the 50-pixel panel width. Equal
// renders show that widths large enough to overflow an int sum paint and align like the narrowed
// ones.
TEST(StockPanel, AFrameWiderThanThePanelPaintsAsTheRingsThatReachItAndAlignsWithoutOverflow) {
  const struct {
    PanelFrameLook Wide, Reaching;
  } cases[] = {
      {{bvRaised, bvNone, 100'000'000, 0}, {bvRaised, bvNone, 50, 0}},
      {{bvRaised, bvLowered, INT_MAX, INT_MAX}, {bvRaised, bvLowered, 50, 0}},
      {{bvLowered, bvRaised, 1'500'000'000, 1'500'000'000}, {bvLowered, bvRaised, 50, 0}},
      {{bvNone, bvNone, 0, INT_MAX}, {bvNone, bvNone, 0, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "bevel width " << c.Wide.BevelWidth << ", border " << c.Wide.BorderWidth);
    auto paint = [](const PanelFrameLook& f) {
      TStockPanel p(nullptr);
      p.SetBounds(0, 0, 50, 40);
      SetFrame(p, f);
      auto* client = new TSwatch(&p, clRed);
      client->SetAlign(alClient);
      client->SetParent(&p);
      // The area the frame leaves is inverted, as for any frame wider than half the panel.
      EXPECT_LT(client->Width(), 0);
      EXPECT_LT(client->Height(), 0);
      return Render(p);
    };
    // Each lambda call builds its own panel and renders it, so the two sides share no state.
    EXPECT_EQ(paint(c.Wide), paint(c.Reaching));
  }
  // Where the sums fit, the inverted area is exactly what the frame leaves.
  TStockPanel p(nullptr);
  p.SetBounds(0, 0, 50, 40);
  p.SetBevelWidth(30);
  auto* client = new TSwatch(&p, clRed);
  client->SetAlign(alClient);
  client->SetParent(&p);
  // A 30-pixel raised bevel on a 50 x 40 panel leaves left 30, top 30, right 50 - 30 = 20 and
  // bottom 40 - 30 = 10. That is an inverted area, -10 wide and -20 high.
  EXPECT_EQ(client->BoundsRect(), Rect(30, 30, 20, 10));
}

namespace {

// A control whose paint fails while Fail is set, after drawing a little.
class TFailingControl : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // When set, runs after the yellow 2 x 2 square is drawn, so part of the paint has already landed
  // when it throws.
  std::function<void()> Fail;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(clYellow);
    Canvas()->FillRect(Rect(0, 0, 2, 2));
    if (Fail) Fail();
  }
};

}  // namespace

// Cases differ only in what is thrown. Platform and standard exceptions show their message, while
// `EAbort` shows nothing.
TEST(Painting, AFailingPaintLeavesTheOtherControlsPaintedAndIsShownOnceWhileItFails) {
  struct Case {
    const char* Name;
    std::function<void()> Fail;
    std::vector<AnsiString> Shown;
  };
  const Case cases[] = {
      {"a platform exception", [] { throw EInvalidOperation("Paint failed"); }, {"Paint failed"}},
      {"a standard exception", [] { throw std::runtime_error("out of range"); }, {"out of range"}},
      {"an abort", [] { throw EAbort("quiet"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<AnsiString> shown;
    // Captures every box instead of showing it; each box must be an error box.
    MessageBoxHook = [&](const AnsiString&, const AnsiString& text, MessageKind kind) {
      EXPECT_EQ(kind, MessageKind::Error);
      shown.push_back(text);
    };
    TSwatch root(nullptr, clWhite);
    root.SetBounds(0, 0, 30, 10);
    auto* failing = new TFailingControl(&root);
    failing->SetBounds(0, 0, 20, 10);
    failing->SetParent(&root);
    failing->Fail = c.Fail;
    auto* inside = new TSwatch(&root, clRed);
    inside->SetBounds(5, 0, 5, 10);
    inside->SetParent(failing);
    auto* after = new TSwatch(&root, clBlue);
    after->SetBounds(20, 0, 10, 10);
    after->SetParent(&root);
    // Three repaints that fail the same way must add up to a single box.
    for (int repaint = 0; repaint < 3; ++repaint) {
      Surface s = Render(root);
      EXPECT_EQ(s.Pixel(0, 0), Px(clYellow)) << "what the failing paint drew before it failed stays";
      EXPECT_EQ(s.Pixel(7, 5), Px(clRed)) << "its child still paints";
      EXPECT_EQ(s.Pixel(25, 5), Px(clBlue)) << "its sibling still paints";
    }
    EXPECT_EQ(shown, c.Shown) << "shown once over three repaints";
    // One paint that succeeds clears the remembered failure, so the next failure is reported
    // again.
    failing->Fail = nullptr;
    Render(root);
    failing->Fail = c.Fail;
    Render(root);
    EXPECT_EQ(shown.size(), 2 * c.Shown.size()) << "failing again after a good paint is shown again";
    // Restores the process-wide hook so that later cases and tests show real boxes.
    MessageBoxHook = SystemMessageBox;
  }
}

// OnResize comes once the children are in place, and its handler may free what it likes:
// its sender, a sibling still to be placed, the form itself.
TEST(Resizing, OnResizeSeesTheChildrenPlacedAndMayFreeItsSenderOrTheForm) {
  // The form is created on the heap because a handler below deletes it.
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 200, 100);
  auto* outer = new TStockPanel(form);
  outer->SetParent(form);
  outer->SetAlign(alClient);
  auto* inner = new TStockPanel(form);
  inner->SetParent(outer);
  inner->SetAlign(alClient);
  std::vector<int> seen;
  outer->OnResize = [&](TObject*) { seen.push_back(inner->Width()); };
  // Outer realigns to 300 wide and inner is placed inside it before outer's handler runs. Inner's
  // width is 300 minus the 1-pixel bevel on each side, 298, and it is recorded once.
  form->SetBounds(0, 0, 300, 100);
  // The stock frame's bevel keeps one pixel each side.
  EXPECT_EQ(seen, std::vector<int>{298});
  // Resized on its own rather than by its parent's alignment.
  outer->SetAlign(alNone);
  // A direct `SetBounds` also fires the handler after realigning children: 100 - 2 = 98.
  outer->SetBounds(0, 0, 100, 100);
  EXPECT_EQ(seen, (std::vector<int>{298, 98}));

  // Two top-aligned panels resized by one Realign: the first's handler frees both.
  auto* top = new TStockPanel(form);
  top->SetParent(inner);
  top->SetAlign(alTop);
  auto* next = new TStockPanel(form);
  next->SetParent(inner);
  next->SetAlign(alTop);
  // Both `top` and `next` are resized by the same realign of `inner`. This handler frees `next`
  // before its turn and then frees itself.
  top->OnResize = [&](TObject* sender) {
    delete next;
    delete sender;
  };
  // Widening `outer` resizes `inner`, which realigns its two top panels and fires `top`'s handler.
  outer->SetBounds(0, 0, 150, 100);
  EXPECT_EQ(inner->ControlCount(), 0);

  form->OnResize = [](TObject* sender) { delete sender; };
  // The reference turns false once the form is destroyed, so the test can check it without
  // touching freed memory.
  const TComponentRef<TForm> gone(form);
  form->SetBounds(0, 0, 260, 100);
  EXPECT_FALSE(gone);
}
