// Panels painted the way a window paints them — fills held back and taken out where opaque
// drawing covers them, what opaque children hide and what the clip does not show left out —
// against the plain way: every operation written at once, each control painted whole.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PanelTestSupport.h"

namespace {

// A panel whose paint a test runs on a canvas it bound itself.
class TPlainPanel : public TMurvane {
 public:
  using TMurvane::TMurvane;
  void PaintNow() { Paint(); }
};

// The plain way: each control painted whole through a canvas that writes at once, then its
// children over it.
void PaintPlainly(TPlainPanel& panel, Surface& target, TPoint origin, const TRect& clip) {
  const TRect own = Intersect(clip, {origin.X, origin.Y, origin.X + panel.Width(), origin.Y + panel.Height()});
  if (own.IsEmpty() || !panel.Visible()) return;
  panel.Canvas()->Bind(&target, origin, own);
  panel.PaintNow();
  panel.Canvas()->Unbind();
  for (int i = 0; i < panel.ControlCount(); ++i) {
    auto& child = static_cast<TPlainPanel&>(*panel.Controls(i));
    PaintPlainly(child, target, {origin.X + child.Left(), origin.Y + child.Top()}, own);
  }
}

// Every pixel differs from its neighbours, so a pixel left unwritten shows.
Surface Backdrop(int width, int height) {
  Surface s(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      s.Row(y)[x] = 0x010000u * static_cast<std::uint32_t>(x) + 0x000101u * static_cast<std::uint32_t>(y);
  return s;
}

struct Look {
  TRect Bounds;  // in the parent
  TWallPaper Mode;
  bool Keyed;
  PanelFrameLook Frame;
  const char* Caption;
  TCaptionBorder Border;
  TCaptionType Type;
  int Parent;  // index of the parent look, -1 for the root
};

// Every frame kind (outer and inner bevel each none, lowered or raised, with a band between
// two), tiled, stretched and keyed pictures, captions on every side, a panel nested two deep
// and reaching out of its parent, one at a negative position, one whose rings cross and
// so leaves its parent showing, one without a picture.
const Look kLooks[] = {
    {{13, 7, 13 + 170, 7 + 130}, wpWallPaper, false, {bvRaised, bvNone, 1, 0}, "Root", cbTop, ctRaised, -1},
    {{4, 22, 34, 46}, wpWallPaper, false, {bvNone, bvNone, 2, 1}, "a", cbLeft, ctNormal, 0},
    {{38, 22, 68, 46}, wpOnce, false, {bvNone, bvLowered, 2, 1}, "b", cbRight, ctLowered, 0},
    {{72, 22, 102, 46}, wpWallPaper, true, {bvNone, bvRaised, 2, 1}, "c", cbBottom, ctRaised, 0},
    {{4, 50, 34, 74}, wpOnce, false, {bvLowered, bvNone, 2, 1}, "d", cbTop, ctNormal, 0},
    {{38, 50, 68, 74}, wpWallPaper, true, {bvLowered, bvLowered, 2, 1}, "e", cbNone, ctRaised, 0},
    {{72, 50, 102, 74}, wpWallPaper, false, {bvLowered, bvRaised, 2, 1}, "", cbTop, ctNormal, 0},
    {{4, 78, 34, 102}, wpWallPaper, true, {bvRaised, bvNone, 2, 1}, "g", cbRight, ctRaised, 0},
    {{38, 78, 68, 102}, wpOnce, false, {bvRaised, bvLowered, 2, 1}, "h", cbLeft, ctLowered, 0},
    {{72, 78, 102, 102}, wpWallPaper, false, {bvRaised, bvRaised, 1, 3}, "i", cbBottom, ctNormal, 0},
    {{110, 30, 200, 120}, wpAuto, false, {bvRaised, bvLowered, 1, 2}, "Nest", cbTop, ctLowered, 0},
    {{-6, 40, 44, 70}, wpWallPaper, true, {bvLowered, bvNone, 1, 0}, "Out", cbLeft, ctRaised, 10},
    {{50, 10, 55, 15}, wpWallPaper, false, {bvRaised, bvNone, 3, 0}, "", cbTop, ctNormal, 10},
    {{4, 106, 60, 126}, wpWallPaper, false, {bvRaised, bvNone, 1, 0}, "none", cbTop, ctRaised, 0},
};

class PaintPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const Look& look : kLooks) {
      TPlainPanel* parent = look.Parent < 0 ? nullptr : panels[static_cast<std::size_t>(look.Parent)].get();
      auto& p = panels.emplace_back(std::make_unique<TPlainPanel>(nullptr));
      p->SetBounds(look.Bounds.Left, look.Bounds.Top, look.Bounds.Width(), look.Bounds.Height());
      if (parent) p->SetParent(parent);
      p->SetWallPaper(look.Mode);
      SetFrame(*p, look.Frame);
      p->SetCaption(look.Caption);
      p->SetCaptionBorder(look.Border);
      p->SetCaptionType(look.Type);
      p->Font()->SetName("Arial");
      p->Font()->SetHeight(-11);
      p->Font()->SetStyle(FontStyle(fsBold));  // smoothed
      const bool large = look.Mode == wpAuto;
      if (std::string(look.Caption) == "none") continue;
      FillPicture(*p->Bitmap(), large ? 100 : 11, large ? 100 : 7,
                  [&](int x, int y) { return look.Keyed && (x + y) % 3 == 0 ? Px(clWhite) : PositionPixel(x, y); });
      if (look.Keyed) p->SetTransparentColor(clWhite);
    }
  }
  void TearDown() override {
    // Children first: each is owned here, not by its parent.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) it->reset();
  }
  TPlainPanel& Root() { return *panels.front(); }

  std::vector<std::unique_ptr<TPlainPanel>> panels;
};

TEST_F(PaintPaths, AWindowsPaintThroughAnyClipEqualsThePlainPaint) {
  const TPoint origin{5, 3};
  Surface plain = Backdrop(190, 140);
  PaintPlainly(Root(), plain, origin, plain.Bounds());
  const TRect clips[] = {
      {0, 0, 190, 140},     // all of it
      {25, 12, 100, 75},    // across the root's caption, the frame grid and the nested panel
      {5, 0, 6, 140},       // the root's left frame column
      {140, 40, 230, 200},  // the nested panels, and beyond the surface
      {60, 50, 61, 51},     // one pixel
      {41, 33, 47, 64},     // inside small panels, cutting their rings
  };
  for (const TRect& clip : clips) {
    SCOPED_TRACE(::testing::Message() << "clip " << clip.Left << "," << clip.Top << " - " << clip.Right << ","
                                      << clip.Bottom);
    Surface window = Backdrop(190, 140);
    Root().PaintTo(window, origin, clip);
    const Surface untouched = Backdrop(190, 140);
    for (int y = 0; y < window.Height(); ++y)
      for (int x = 0; x < window.Width(); ++x)
        ASSERT_EQ(window.Pixel(x, y), clip.Contains(x, y) ? plain.Pixel(x, y) : untouched.Pixel(x, y))
            << "at " << x << "," << y;
  }
}

TEST_F(PaintPaths, AWindowPaintedCellByCellEqualsThePlainPaint) {
  // Cells of several sizes put clip edges at every offset from tiles, rings and text.
  const TPoint origin{5, 3};
  Surface plain = Backdrop(190, 140);
  PaintPlainly(Root(), plain, origin, plain.Bounds());
  for (TPoint cell : {TPoint{5, 3}, TPoint{3, 7}, TPoint{2, 2}}) {
    SCOPED_TRACE(::testing::Message() << "cells of " << cell.X << " x " << cell.Y);
    Surface window = Backdrop(190, 140);
    for (int y = 0; y < window.Height(); y += cell.Y)
      for (int x = 0; x < window.Width(); x += cell.X) Root().PaintTo(window, origin, {x, y, x + cell.X, y + cell.Y});
    for (int y = 0; y < window.Height(); ++y)
      for (int x = 0; x < window.Width(); ++x)
        ASSERT_EQ(window.Pixel(x, y), plain.Pixel(x, y)) << "at " << x << "," << y;
  }
}

// What a descendant's own background painter draws, with the stock fill under it.
struct Background {
  const char* Name;
  void (*Paint)(TMurvane&);
};

class TOwnBackground : public TMurvane {
 public:
  using TMurvane::TMurvane;
  void (*Draw)(TMurvane&) = nullptr;

 protected:
  void PaintBackground() override { Draw(*this); }
};

TEST(OwnBackground, StillFindsTheStockFillUnderIt) {
  const Background backgrounds[] = {
      {"nothing", [](TMurvane&) {}},
      {"one keyed tile", [](TMurvane& p) { DrawTransparentBitmap(p.Canvas(), p.Bitmap(), 3, 2, ColorToRGB(clWhite)); }},
  };
  for (const Background& background : backgrounds) {
    SCOPED_TRACE(background.Name);
    TOwnBackground p(nullptr);
    p.Draw = background.Paint;
    p.SetBounds(0, 0, 20, 12);
    p.SetColor(clYellow);
    FillPicture(*p.Bitmap(), 8, 6, [](int x, int y) { return (x + y) % 2 ? Px(clWhite) : PositionPixel(x, y); });
    const Surface s = Render(p);
    const bool drawsTile = background.Paint != backgrounds[0].Paint;
    for (int y = 1; y < 11; ++y)
      for (int x = 1; x < 19; ++x) {
        const bool onTile = drawsTile && x >= 3 && x < 11 && y >= 2 && y < 8 && (x - 3 + y - 2) % 2 == 0;
        ASSERT_EQ(s.Pixel(x, y), onTile ? PositionPixel(x - 3, y - 2) : Px(clYellow)) << "at " << x << "," << y;
      }
  }
}

}  // namespace
