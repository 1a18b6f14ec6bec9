#pragma once
// TMurvane: a container panel that paints a background picture (tiled from its position in
// its parent, or stretched once inside its frame, optionally leaving out one key colour), a
// caption band along one of its borders in flat, raised or lowered two-colour lettering, and
// its own bevel frame over everything.

#include <cstdint>
#include <memory>
#include <vector>

#include "ExtCtrls.h"
#include "Graphics.h"

enum TCaptionType : std::uint8_t { ctNormal, ctRaised, ctLowered };
enum TCaptionBorder : std::uint8_t { cbTop, cbLeft, cbRight, cbBottom, cbNone };
enum TWallPaper : std::uint8_t { wpWallPaper, wpOnce, wpAuto };

// Draws picture at its own size with its top-left pixel at (x, y), except where the picture's
// pixel equals key (a resolved RGB colour): there the target keeps its pixel. The picture is
// not changed. A canvas with nothing to draw on draws nothing and raises nothing.
void DrawTransparentBitmap(TCanvas* canvas, TBitmap* picture, int x, int y, TColor key);

class TMurvane : public TCustomPanel {
 public:
  explicit TMurvane(TComponent* owner);

  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& value);
  AnsiString Picture() const;
  void SetPicture(const AnsiString& path);
  AnsiString ResourceName() const;
  void SetResourceName(const AnsiString& name);
  int ResourceID() const;
  void SetResourceID(int id);
  TCaptionType CaptionType() const { return FCaptionType; }
  void SetCaptionType(TCaptionType value);
  TCaptionBorder CaptionBorder() const { return FCaptionBorder; }
  void SetCaptionBorder(TCaptionBorder value);
  TWallPaper WallPaper() const { return FWallPaper; }
  void SetWallPaper(TWallPaper value);
  TColor FGColor() const { return FFGColor; }
  void SetFGColor(TColor value);
  TColor BGColor() const { return FBGColor; }
  void SetBGColor(TColor value);
  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor value) { FTransparentColor = value; }
  // The panel's own bitmap object: callers may change it in place, never free it.
  TBitmap* Bitmap() const;
  // Copies the given picture (the caller keeps its object); null clears the picture.
  void SetBitmap(TBitmap* bitmap);

  MRV_CLASS_INFO;

 protected:
  // The paint, in this order, each step through its virtual slot so that a descendant's
  // painter takes the place of the panel's:
  //   1. the stock panel paint: the stock frame, the inside filled with Color; it leaves the
  //      brush clear, the pen solid and one pixel wide, the font the panel's Font;
  //   2. PaintBackground, when the panel has a bitmap object (it always has one);
  //   3. the brush style set to bsClear;
  //   4. PaintCaption, then PaintCaptionDivider, when Caption is not empty;
  //   5. PaintInnerBevel, PaintBorderBand, PaintOuterBevel, on every paint.
  // The children paint afterwards, over the panel. Every painter computes what it needs
  // afresh (FCaptionExtent is the one value handed on) and sets the pen, brush or font colour
  // it draws with, without restoring it: a painter finds the colours the one before it left.
  // The brush style is the one setting the steps share: a painter that sets it solid to fill
  // sets it clear again before lettering is drawn, whose TextRect would first fill the whole
  // client area with a solid brush.
  void Paint() override;

  // Finds the stock paint done and the brush clear. With wpOnce, or wpAuto and a picture at
  // least as wide and as high as the client area, stretches the picture once into
  // Rect(d, d, ClientWidth - 1 - d, ClientHeight - 1 - d), d being FrameInset; else tiles it
  // over the whole client area from the panel's position in its parent, the first tile's
  // top-left corner at (-(Left mod width) - kTileShift, -(Top mod height) - kTileShift), for
  // the frame painters to draw over later. With a TransparentColor other than clNone each
  // tile goes through DrawTransparentBitmap. Sets no colour; an empty picture draws nothing.
  virtual void PaintBackground();
  // Finds the brush clear (a FillRect draws nothing until the style is set) and the canvas
  // font the panel's Font. Draws the lettering where PlaceCaption puts it, each text in the
  // passes of CaptionType (DrawLettering), and stores PlaceCaption's Extent in
  // FCaptionExtent. With cbNone it draws nothing and leaves FCaptionExtent as it was. Leaves
  // the font colour clWindowText.
  virtual void PaintCaption();
  // Runs right after PaintCaption in the same paint, with the brush still clear. From the
  // line FCaptionExtent names, stepping away from the band (leftward on cbRight, toward the
  // lettering on cbBottom, else away from it): BevelWidth lines in clBtnShadow, BorderWidth
  // in Color (when above 0), BevelWidth in clBtnHighlight — on cbRight highlight first, so
  // that every divider shows shadow on its top or left side. Each line runs from edge to edge
  // of the client area, through the frame that the frame painters draw over it. Leaves the
  // pen colour at the last one set.
  virtual void PaintCaptionDivider();
  // The three groups of rings of Frame().BandBetweenBevels(), each ring with its top and left
  // sides in one colour and its right and bottom sides in another (DrawFrameRings): bevels
  // in the colours of BevelInner and BevelOuter (BevelColors), the band in Color on both.
  // A group that is absent (bvNone, a width of 0 or less, a band without two bevels) draws
  // nothing. Each leaves the pen colour at the last one set.
  virtual void PaintInnerBevel();
  virtual void PaintBorderBand();
  virtual void PaintOuterBevel();

  // --- The geometry the painters share, for a descendant's painter.

  // The width of the frame on every side as the panel's painters draw it (the band only
  // between two bevels): the picture lies inside it.
  std::int64_t FrameInset() const;
  // What the caption keeps from every client edge: each bevel there is and BorderWidth,
  // whether or not two bevels frame the band.
  std::int64_t CaptionInset() const;

  // Where PaintCaption puts the caption, measured with the canvas font: for a painter to
  // call while the panel paints.
  struct CaptionPlacement {
    struct Text {
      std::int64_t X, Y;  // the top-left corner of its first character cell (the main pass)
      AnsiString Text;
    };
    // The whole caption on cbTop and cbBottom; on cbLeft and cbRight one text per character,
    // from the top down.
    std::vector<Text> Texts;
    // What goes into FCaptionExtent.
    std::int64_t Extent = 0;
    // The caption band: the strip from the caption inset up to the divider, on the
    // lettering's side of it, as long as the border is inside the caption inset. Empty with
    // an empty caption or cbNone; a band that does not fit is inverted, and a fill of it
    // draws nothing.
    TRect Band;
  };
  CaptionPlacement PlaceCaption();
  // The lettering of one text with the top-left corner of its first cell at (x, y): ctNormal
  // in FGColor; ctRaised BGColor over an FGColor copy one pixel right and down; ctLowered
  // FGColor over a BGColor copy; the copy first. Clipped to the client area; leaves the font
  // colour clWindowText.
  void DrawLettering(std::int64_t x, std::int64_t y, const AnsiString& text);

  // The numbers of the stock layout, in pixels. The tile grid starts this far left of and
  // above the client area's top-left corner.
  static constexpr int kTileShift = 2;
  // From the caption inset to the lettering along its border (a side column starts right at
  // the inset when top-justified).
  static constexpr int kCaptionMargin = 2;
  // From the caption inset past a top caption's cell to its first divider line.
  static constexpr int kTopDividerGap = 5;
  // From a bottom caption's cell up to its divider's first line, beyond two bevel widths.
  static constexpr int kBottomDividerGap = 4;
  // A caption on the left or right border is a column as wide as its widest character, at
  // least kColumnMinWidth, and kColumnPadding more; its divider lies kSideDividerGap beyond.
  static constexpr int kColumnMinWidth = 5;
  static constexpr int kColumnPadding = 10;
  static constexpr int kSideDividerGap = 4;

 private:
  // Whether the bitmap holds a picture: only then do the picture's sources go into a
  // description, so that a panel stored without a picture comes back without one.
  bool ShowsPicture() const;
  void ClearPicture();
  void ResetSources(int resourceID);
  template <class Load>
  void LoadPicture(Load load, const AnsiString& path, int resourceID, const AnsiString& resourceName,
                   int failedResourceID);

  TColor FTransparentColor = clNone;
  TColor FFGColor = clWindowText;
  TColor FBGColor = clWhite;
  TCaptionType FCaptionType = ctNormal;
  TCaptionBorder FCaptionBorder = cbTop;
  AnsiString FCaption;
  std::unique_ptr<TBitmap> FBitmap = std::make_unique<TBitmap>();
  AnsiString FPicture;
  int FResourceID = -1;
  AnsiString FResourceName;
  TWallPaper FWallPaper = wpAuto;

 protected:
  // The first divider line, from PaintCaption to PaintCaptionDivider within one paint; a
  // descendant that draws its own divider reads it, one that draws its own caption sets it.
  // With d the caption inset, h the font's cell height, n BevelWidth, W the side column's
  // width, it holds
  //   cbTop     the row d + h + kTopDividerGap, the divider growing downward;
  //   cbBottom  the row ClientHeight - 1 - d - h - kBottomDividerGap - 2n, growing downward
  //             toward the lettering (BorderWidth counts only in d);
  //   cbLeft    the column d + W + kSideDividerGap, growing rightward;
  //   cbRight   the column ClientWidth - d - W - kSideDividerGap, growing leftward.
  // A new panel holds 0; an empty caption or cbNone leaves it as it was. 64 bits wide, so
  // that a frame of any width puts it where it belongs, however far outside.
  std::int64_t FCaptionExtent = 0;
};

namespace Murvane {
// Puts TMurvane on the component palette page "Oskel".
void Register();
}  // namespace Murvane
