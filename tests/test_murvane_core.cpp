/*
 * Tests TMurvane's starting values, its property table and stored values, which setters trigger a
 * repaint, and its ownership of its bitmap and child controls. The Counted fixture uses
 * TTestPanel's Invalidations counter; Repaints reads the counter and zeroes it, so each check
 * counts only the invalidations since the previous call.
 */
#include <gtest/gtest.h>

#include "PanelTestSupport.h"

namespace {

struct Counted : ::testing::Test {
  TTestPanel panel{nullptr};
  // Zeroed here so that invalidations from construction are not counted.
  void SetUp() override { panel.Invalidations = 0; }
  // std::exchange returns the count and resets it to 0 in one step.
  int Repaints() { return std::exchange(panel.Invalidations, 0); }
};

}  // namespace

TEST(PanelDefaults, ANewPanelReadsBackEveryDefault) {
  TMurvane p(nullptr);
  EXPECT_EQ(p.Caption(), "");
  EXPECT_EQ(p.Picture(), "");
  EXPECT_EQ(p.ResourceName(), "");
  EXPECT_EQ(p.ResourceID(), -1);
  EXPECT_EQ(p.CaptionType(), ctNormal);
  EXPECT_EQ(p.CaptionBorder(), cbTop);
  EXPECT_EQ(p.WallPaper(), wpAuto);
  EXPECT_EQ(p.FGColor(), clWindowText);
  EXPECT_EQ(p.BGColor(), clWhite);
  EXPECT_EQ(p.TransparentColor(), clNone);
  ASSERT_NE(p.Bitmap(), nullptr);
  EXPECT_TRUE(p.Bitmap()->Empty());
  EXPECT_EQ(p.BevelInner(), bvNone);
  EXPECT_EQ(p.BevelOuter(), bvRaised);
  EXPECT_EQ(p.BevelWidth(), 1);
  EXPECT_EQ(p.BorderWidth(), 0);
  EXPECT_EQ(p.Alignment(), taCenter);
  EXPECT_EQ(p.Color(), clBtnFace);
  EXPECT_FALSE(p.ParentColor());
  EXPECT_EQ(p.Align(), alNone);
  EXPECT_TRUE(p.Visible());
  EXPECT_EQ(p.Width(), 185);
  EXPECT_EQ(p.Height(), 41);
  EXPECT_EQ(p.Text(), "");
  // Each caption and wallpaper enumeration is one byte in size.
  EXPECT_EQ(sizeof(TCaptionType), 1u);
  EXPECT_EQ(sizeof(TCaptionBorder), 1u);
  EXPECT_EQ(sizeof(TWallPaper), 1u);
}

// The twenty-one panel rows run from Caption to Bitmap and from Align to ParentColor. They come
// between the eight base rows and the input rows.
TEST(PanelDefaults, ThePropertyTableHasItsTwentyOneRowsInOrderAfterTheBaseRowsThenItsInputRows) {
  std::vector<std::string> names;
  for (const TPropInfo* p : TMurvane::StaticClassInfo().Props()) names.push_back(p->Name);
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "Tag",         "Left",          "Top",          "Width",       "Height",       "Cursor",
                "Hint",        "HelpContext",   "Caption",      "Picture",     "ResourceName", "ResourceID",
                "CaptionType", "CaptionBorder", "WallPaper",    "FGColor",     "BGColor",      "TransparentColor",
                "Bitmap",      "Align",         "Alignment",    "Font",        "Color",        "Visible",
                "BevelInner",  "BevelOuter",    "BevelWidth",   "BorderWidth", "ParentColor",  "Enabled",
                "TabOrder",    "TabStop",       "OnClick",      "OnDblClick",  "OnEnter",      "OnExit",
                "OnMouseDown", "OnMouseEnter",  "OnMouseLeave", "OnMouseMove", "OnMouseUp",    "OnResize"}));
  TMurvane p(nullptr);
  std::vector<std::string> stored;
  for (const TPropInfo* row : p.ClassInfo().Props())
    if (row->Kind != TPropKind::Object && ValueIsStored(*row, p)) stored.push_back(row->Name);
  EXPECT_EQ(stored, (std::vector<std::string>{"Left", "Top", "Width", "Height", "Color"}));
}

// Each "same" writes the value the panel already holds, whether a default or what the previous
// case left. "Caption case" first writes the "Hello" left by the Caption case, and a change of
// letter case alone still counts as a change.
TEST_F(Counted, WritesThatCompareRepaintOnlyOnAChange) {
  struct Case {
    const char* name;
    std::function<void()> same, changed;
  } cases[] = {
      {"Caption", [&] { panel.SetCaption(""); }, [&] { panel.SetCaption("Hello"); }},
      {"Caption case", [&] { panel.SetCaption("Hello"); }, [&] { panel.SetCaption("hello"); }},
      {"CaptionType", [&] { panel.SetCaptionType(panel.CaptionType()); }, [&] { panel.SetCaptionType(ctRaised); }},
      {"WallPaper", [&] { panel.SetWallPaper(wpAuto); }, [&] { panel.SetWallPaper(wpOnce); }},
      {"FGColor", [&] { panel.SetFGColor(clWindowText); }, [&] { panel.SetFGColor(clBlack); }},
      {"BGColor", [&] { panel.SetBGColor(clWhite); }, [&] { panel.SetBGColor(clBtnHighlight); }},
  };
  // Cases run in order on one panel, so each case starts from the state the one before it left.
  for (auto& c : cases) {
    c.same();
    EXPECT_EQ(Repaints(), 0) << c.name << " written with its own value";
    c.changed();
    EXPECT_EQ(Repaints(), 1) << c.name << " changed";
  }
}

// Three writes of new values give three repaints while the caption is still empty.
TEST_F(Counted, CaptionTypeAndColoursRepaintEvenWithoutACaption) {
  panel.SetCaptionType(ctLowered);
  panel.SetFGColor(clRed);
  panel.SetBGColor(clRed);
  EXPECT_EQ(Repaints(), 3);
}

// The border is stored but no repaint happens while the caption is empty. Once a caption exists,
// writing the same border still gives no repaint, and a different border gives one.
TEST_F(Counted, CaptionBorderRepaintsOnlyWhileThereIsACaption) {
  panel.SetCaptionBorder(cbLeft);
  EXPECT_EQ(panel.CaptionBorder(), cbLeft);
  EXPECT_EQ(Repaints(), 0);
  panel.SetCaption("x");
  Repaints();
  panel.SetCaptionBorder(cbLeft);
  EXPECT_EQ(Repaints(), 0);
  panel.SetCaptionBorder(cbRight);
  EXPECT_EQ(Repaints(), 1);
}

TEST_F(Counted, TransparentColorGoesStraightIntoItsField) {
  panel.SetTransparentColor(clWhite);
  panel.SetTransparentColor(clRed);
  EXPECT_EQ(panel.TransparentColor(), clRed);
  EXPECT_EQ(Repaints(), 0);
}

// All five values written are the defaults already held, yet each write repaints.
TEST_F(Counted, AlignmentAndTheFrameRepaintWithoutComparing) {
  panel.SetAlignment(taCenter);
  panel.SetBevelInner(bvNone);
  panel.SetBevelOuter(bvRaised);
  panel.SetBevelWidth(1);
  panel.SetBorderWidth(0);
  EXPECT_EQ(Repaints(), 5);
}

// SetBitmap copies into the panel's own object: the pointer stays the same through copy, clear and
// picture reset, and the source keeps its size.
TEST(PanelLifecycle, APictureReplacedSeveralTimesLeavesOneBitmapToFree) {
  TMurvane p(nullptr);
  TBitmap source;
  source.SetSize(4, 4);
  TBitmap* before = p.Bitmap();
  p.SetBitmap(&source);
  EXPECT_EQ(p.Bitmap(), before) << "Bitmap copies into the panel's own object";
  p.SetBitmap(nullptr);
  p.SetPicture("");
  p.SetBitmap(&source);
  EXPECT_EQ(p.Bitmap()->Width(), 4);
  // The panel owns exactly its current bitmap: freeing the panel frees it once (checked by
  // the sanitizer build), and the caller's bitmap is untouched.
  EXPECT_EQ(source.Width(), 4);
}

// The owner owns both panels; inner is a child of outer, so deleting inner removes it from outer's
// controls and from the owner's component list.
TEST(PanelLifecycle, AnOwnerFreesItsPanelsAndTheirChildren) {
  TComponent owner(nullptr);
  auto* outer = new TMurvane(&owner);
  auto* inner = new TMurvane(&owner);
  inner->SetParent(outer);
  EXPECT_EQ(outer->ControlCount(), 1);
  delete inner;
  EXPECT_EQ(outer->ControlCount(), 0);
  EXPECT_EQ(owner.ComponentCount(), 1);
}
