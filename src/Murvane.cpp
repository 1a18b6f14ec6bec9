#include "Murvane.h"

#include <algorithm>
#include <utility>

#include "DescriptionOrigin.h"
#include "Dialogs.h"
#include "Saturate.h"

namespace {

const TEnumInfo kCaptionTypeNames{{"ctNormal", "ctRaised", "ctLowered"}};
const TEnumInfo kCaptionBorderNames{{"cbTop", "cbLeft", "cbRight", "cbBottom", "cbNone"}};
const TEnumInfo kWallPaperNames{{"wpWallPaper", "wpOnce", "wpAuto"}};

AnsiString MissingFileMessage(const AnsiString& path) {
  return "Bild-Datei \n\"" + path +
         "\"\nwurde nicht gefunden!\n\nBitte Pfadnamen und Schreibweise \xFC"
         "berpr\xFC"
         "fen.";
}

// The passes of one text: the offset copy one pixel right and down first, the main pass last.
struct LetteringPass {
  int Offset;
  TColor TMurvane::*Color;
};

// A value outside its enumeration (only a cast in code makes one) draws as the value that
// draws least.
TCaptionBorder Drawn(TCaptionBorder v) { return v <= cbNone ? v : cbNone; }
TWallPaper Drawn(TWallPaper v) { return v <= wpAuto ? v : wpAuto; }

// A text this far outside the client area shows nothing, wherever exactly it starts; kept
// there, its position and the canvas origin added to it stay within an int.
int FarOut(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -(1 << 30), 1 << 30)); }

// A width × height client area within an inset: from column and row Inset to the last column
// Right and the last row Bottom.
struct InsetArea {
  std::int64_t Inset;
  std::int64_t Right;
  std::int64_t Bottom;
};

InsetArea Within(int width, int height, std::int64_t inset) { return {inset, width - 1 - inset, height - 1 - inset}; }

// Tiles First .. Last of a row or column, both included.
struct TileRange {
  std::int64_t First;
  std::int64_t Last;
};

// Of the tiles 0 .. last of size pixels, the grid shifted left by shift, those reaching into
// the columns or rows from .. to - 1. Tile i covers i * size - shift up to
// (i + 1) * size - shift - 1.
TileRange ShownTiles(std::int64_t last, int size, int shift, int from, int to) {
  return {(std::int64_t{from} + shift) / size, std::min<std::int64_t>(last, (std::int64_t{to} + shift - 1) / size)};
}

}  // namespace

void DrawTransparentBitmap(TCanvas* canvas, TBitmap* picture, int x, int y, TColor key) {
  try {
    if (!canvas || !picture) return;
    canvas->Handle();
    canvas->DrawKeyed(x, y, *picture, key);
  } catch (const Exception&) {
    // Nothing to draw on: this tile is left out and the paint goes on with the next one.
  }
}

// The fields take their starting values where they are declared, after the base panel is
// built; the frame is then set through the base's writes, each realigning and repainting.
TMurvane::TMurvane(TComponent* owner) : TCustomPanel(owner) {
  SetBevelOuter(bvRaised);
  SetBevelInner(bvNone);
  SetBevelWidth(1);
  SetBorderWidth(0);
}

void TMurvane::SetCaption(const AnsiString& value) {
  if (value == FCaption) return;
  FCaption = value;
  Invalidate();
}

void TMurvane::SetCaptionType(TCaptionType value) {
  if (value == FCaptionType) return;
  FCaptionType = value;
  Invalidate();
}

void TMurvane::SetCaptionBorder(TCaptionBorder value) {
  if (value == FCaptionBorder) return;
  FCaptionBorder = value;
  // Without a caption the border choice draws nothing.
  if (!FCaption.empty()) Invalidate();
}

void TMurvane::SetWallPaper(TWallPaper value) {
  if (value == FWallPaper) return;
  FWallPaper = value;
  Invalidate();
}

void TMurvane::SetFGColor(TColor value) {
  if (value == FFGColor) return;
  FFGColor = value;
  Invalidate();
}

void TMurvane::SetBGColor(TColor value) {
  if (value == FBGColor) return;
  FBGColor = value;
  Invalidate();
}

// --- picture sources

AnsiString TMurvane::Picture() const { return FPicture; }
AnsiString TMurvane::ResourceName() const { return FResourceName; }
int TMurvane::ResourceID() const { return FResourceID; }
TBitmap* TMurvane::Bitmap() const { return FBitmap.get(); }

void TMurvane::ClearPicture() { FBitmap = std::make_unique<TBitmap>(); }

void TMurvane::ResetSources(int resourceID) {
  FPicture.clear();
  FResourceID = resourceID;
  FResourceName.clear();
}

template <class Load>
void TMurvane::LoadPicture(Load load, const AnsiString& path, int resourceID, const AnsiString& resourceName,
                           int failedResourceID) {
  ClearPicture();
  try {
    load(*FBitmap);
    FPicture = path;
    FResourceID = resourceID;
    FResourceName = resourceName;
  } catch (...) {
    // A picture that cannot be loaded leaves the panel without one; nothing is reported.
    ResetSources(failedResourceID);
    ClearPicture();
  }
  Invalidate();
}

void TMurvane::SetPicture(const AnsiString& path) {
  if (path.empty()) {
    ResetSources(-1);
    ClearPicture();
    Invalidate();
    return;
  }
  if (path == FPicture) {
    Invalidate();
    return;
  }
  // Stored as given: the description keeps the name its author wrote.
  const std::optional<AnsiString> found = FindDescriptionFile(path);
  if (!found) {
    ShowMessage(MissingFileMessage(path));
    return;
  }
  LoadPicture([&](TBitmap& b) { b.LoadFromFile(*found); }, path, -1, "", -1);
}

void TMurvane::SetResourceID(int id) {
  if (id < 0) return;
  if (id == FResourceID) {
    Invalidate();
    return;
  }
  LoadPicture([&](TBitmap& b) { b.LoadFromResourceID(0, id); }, "", id, "", -1);
}

void TMurvane::SetResourceName(const AnsiString& name) {
  if (name.empty()) return;
  if (name == FResourceName) {
    Invalidate();
    return;
  }
  LoadPicture([&](TBitmap& b) { b.LoadFromResourceName(0, name); }, "", 0, name, 0);
}

void TMurvane::SetBitmap(TBitmap* bitmap) {
  ResetSources(-1);
  if (bitmap) {
    if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
    FBitmap->Assign(bitmap);
  } else if (FBitmap) {
    ClearPicture();
  }
  Invalidate();
}

// --- painting

void TMurvane::Paint() {
  TCustomPanel::Paint();
  if (FBitmap) PaintBackground();
  Canvas()->Brush()->SetStyle(bsClear);
  if (!FCaption.empty()) {
    PaintCaption();
    PaintCaptionDivider();
  }
  PaintInnerBevel();
  PaintBorderBand();
  PaintOuterBevel();
}

// The picture keeps inside the frame as this panel paints it, the band only between two
// bevels.
std::int64_t TMurvane::FrameInset() const { return Frame().BandBetweenBevels().Inset(); }

// The caption counts the border band whether or not both bevels frame it.
std::int64_t TMurvane::CaptionInset() const { return Frame().FullInset(); }

void TMurvane::PaintOuterBevel() {
  DrawFrameRings(*Canvas(), Frame().BandBetweenBevels().OuterBevel, BevelColors(BevelOuter()), ClientWidth(),
                 ClientHeight());
}

void TMurvane::PaintBorderBand() {
  DrawFrameRings(*Canvas(), Frame().BandBetweenBevels().BorderBand, {Color(), Color()}, ClientWidth(), ClientHeight());
}

// Without an outer bevel the inner one lies at the client edge, where the frame inset that
// places the picture puts it, rather than one bevel and a band further in.
void TMurvane::PaintInnerBevel() {
  DrawFrameRings(*Canvas(), Frame().BandBetweenBevels().InnerBevel, BevelColors(BevelInner()), ClientWidth(),
                 ClientHeight());
}

void TMurvane::PaintBackground() {
  if (!FBitmap || FBitmap->Width() <= 0 || FBitmap->Height() <= 0) return;
  TCanvas& canvas = *Canvas();
  const int tileWidth = FBitmap->Width();
  const int tileHeight = FBitmap->Height();
  const TWallPaper mode = Drawn(FWallPaper);
  bool tile = mode == wpWallPaper || (mode == wpAuto && (tileHeight < ClientHeight() || tileWidth < ClientWidth()));
  const InsetArea area = Within(ClientWidth(), ClientHeight(), FrameInset());
  if (!tile) {
    // An inset beyond int's range leaves the rectangle as inverted as it is: nothing is drawn.
    canvas.StretchDraw(Rect(SaturateToInt(area.Inset), SaturateToInt(area.Inset), SaturateToInt(area.Right),
                            SaturateToInt(area.Bottom)),
                       FBitmap.get());
    return;
  }
  // A negative position takes its phase in 0 .. size - 1, so the grid stays anchored to the
  // parent and the panel is tiled to its left and top edges as for any other position.
  auto phaseOf = [](int position, int size) { return ((position % size) + size) % size; };
  const int phaseX = phaseOf(Left(), tileWidth);
  const int phaseY = phaseOf(Top(), tileHeight);
  const std::int64_t lastColumn = std::max<std::int64_t>(1, area.Right / (tileWidth - phaseX));
  const std::int64_t lastRow = std::max<std::int64_t>(1, area.Bottom / (tileHeight - phaseY));
  // Of the tiles 0 .. lastRow by 0 .. lastColumn only those reaching into what the clip shows
  // of the client area change pixels; the others are skipped without visiting them, so a
  // paint costs what it shows, whatever the panel's size or the phase.
  const TRect shown = Intersect(canvas.ClipRect(), ClientRect());
  if (shown.IsEmpty()) return;
  const TileRange columns = ShownTiles(lastColumn, tileWidth, phaseX + kTileShift, shown.Left, shown.Right);
  const TileRange rows = ShownTiles(lastRow, tileHeight, phaseY + kTileShift, shown.Top, shown.Bottom);
  const bool keyed = FTransparentColor != clNone;
  const TColor key = keyed ? ColorToRGB(FTransparentColor) : clNone;
  for (std::int64_t r = rows.First; r <= rows.Last; ++r) {
    const int y = static_cast<int>(r * tileHeight - phaseY - kTileShift);
    for (std::int64_t c = columns.First; c <= columns.Last; ++c) {
      const int x = static_cast<int>(c * tileWidth - phaseX - kTileShift);
      if (keyed)
        DrawTransparentBitmap(&canvas, FBitmap.get(), x, y, key);
      else
        canvas.Draw(x, y, FBitmap.get());
    }
  }
}

void TMurvane::DrawLettering(std::int64_t x, std::int64_t y, const AnsiString& text) {
  static const LetteringPass kNormal[] = {{0, &TMurvane::FFGColor}};
  static const LetteringPass kRaised[] = {{1, &TMurvane::FFGColor}, {0, &TMurvane::FBGColor}};
  static const LetteringPass kLowered[] = {{1, &TMurvane::FBGColor}, {0, &TMurvane::FFGColor}};
  auto passes = FCaptionType == ctRaised    ? std::pair(std::begin(kRaised), std::end(kRaised))
                : FCaptionType == ctLowered ? std::pair(std::begin(kLowered), std::end(kLowered))
                                            : std::pair(std::begin(kNormal), std::end(kNormal));
  TCanvas& canvas = *Canvas();
  for (auto pass = passes.first; pass != passes.second; ++pass) {
    canvas.Font()->SetColor(this->*(pass->Color));
    canvas.TextRect(ClientRect(), FarOut(x + pass->Offset), FarOut(y + pass->Offset), text);
  }
  canvas.Font()->SetColor(clWindowText);
}

TMurvane::CaptionPlacement TMurvane::PlaceCaption() {
  CaptionPlacement place;
  place.Extent = FCaptionExtent;
  const TCaptionBorder border = Drawn(FCaptionBorder);
  if (FCaption.empty() || border == cbNone) return place;
  TCanvas& canvas = *Canvas();
  const InsetArea area = Within(ClientWidth(), ClientHeight(), CaptionInset());
  const std::int64_t inset = area.Inset;
  // The divider's lines, which the band ends at.
  const std::int64_t divider = 2 * std::int64_t{std::max(BevelWidth(), 0)} + std::max(BorderWidth(), 0);
  std::int64_t bandLeft = inset, bandTop = inset, bandRight = area.Right + 1, bandBottom = area.Bottom + 1;
  if (border == cbTop || border == cbBottom) {
    const std::int64_t cellHeight = canvas.TextHeight(FCaption);
    const std::int64_t textWidth = canvas.TextWidth(FCaption);
    const std::int64_t x = Alignment() == taLeftJustify    ? inset + kCaptionMargin
                           : Alignment() == taRightJustify ? area.Right - textWidth - kCaptionMargin
                                                           : area.Right / 2 - textWidth / 2;
    const std::int64_t y = border == cbTop ? inset + kCaptionMargin : area.Bottom - cellHeight - kCaptionMargin;
    place.Texts.push_back({x, y, FCaption});
    place.Extent = border == cbTop ? inset + cellHeight + kTopDividerGap
                                   : area.Bottom - cellHeight - kBottomDividerGap - 2 * std::int64_t{BevelWidth()};
    if (border == cbTop)
      bandBottom = place.Extent;
    else
      bandTop = place.Extent + divider;
  } else {
    std::int64_t columnWidth = kColumnMinWidth;
    std::int64_t columnHeight = 0;
    for (char c : FCaption) {
      const AnsiString one(1, c);
      columnWidth = std::max<std::int64_t>(columnWidth, canvas.TextWidth(one));
      columnHeight += canvas.TextHeight(one);
    }
    columnWidth += kColumnPadding;
    std::int64_t y = Alignment() == taLeftJustify    ? inset
                     : Alignment() == taRightJustify ? area.Bottom - columnHeight - kCaptionMargin
                                                     : area.Bottom / 2 - columnHeight / 2;
    y = std::max<std::int64_t>(y, 0);
    for (char c : FCaption) {
      const AnsiString one(1, c);
      const std::int64_t charWidth = canvas.TextWidth(one);
      const std::int64_t x = border == cbLeft ? inset + columnWidth / 2 - charWidth / 2
                                              : area.Right - columnWidth + columnWidth / 2 - charWidth / 2;
      place.Texts.push_back({x, y, one});
      y += canvas.TextHeight(one);
    }
    place.Extent = border == cbLeft ? inset + columnWidth + kSideDividerGap
                                    : ClientWidth() - inset - columnWidth - kSideDividerGap;
    if (border == cbLeft)
      bandRight = place.Extent;
    else
      bandLeft = place.Extent + 1;
  }
  place.Band = {SaturateToInt(bandLeft), SaturateToInt(bandTop), SaturateToInt(bandRight), SaturateToInt(bandBottom)};
  return place;
}

void TMurvane::PaintCaption() {
  if (FCaption.empty() || Drawn(FCaptionBorder) == cbNone) return;
  const CaptionPlacement place = PlaceCaption();
  for (const CaptionPlacement::Text& text : place.Texts) DrawLettering(text.X, text.Y, text.Text);
  FCaptionExtent = place.Extent;
}

void TMurvane::PaintCaptionDivider() {
  const TCaptionBorder border = Drawn(FCaptionBorder);
  if (border == cbNone) return;
  TCanvas& canvas = *Canvas();
  const int bevelLines = BevelWidth();
  const int bandLines = BorderWidth();
  // Seen on the screen every divider is a lowered bevel, shadow on its top or left side and
  // highlight on its bottom or right side; the right border steps leftward, so it meets the
  // colours reversed.
  const bool right = border == cbRight;
  const RingColors lowered = BevelColors(bvLowered);
  const struct {
    int Count;
    TColor Color;
  } groups[] = {{bevelLines, right ? lowered.BottomRight : lowered.TopLeft},
                {bandLines > 0 ? bandLines : 0, Color()},
                {bevelLines, right ? lowered.TopLeft : lowered.BottomRight}};
  const bool horizontal = border == cbTop || border == cbBottom;
  // Only the lines inside the client area and the clip leave a trace.
  const TRect shown = Intersect(canvas.ClipRect(), ClientRect());
  const int lo = horizontal ? shown.Top : shown.Left;
  const int hi = horizontal ? shown.Bottom : shown.Right;  // exclusive
  const int step = right ? -1 : 1;
  std::int64_t at = FCaptionExtent;
  for (const auto& group : groups) {
    if (group.Count <= 0) continue;
    canvas.Pen()->SetColor(group.Color);
    const std::int64_t last = at + step * std::int64_t{group.Count - 1};
    const std::int64_t from = std::max<std::int64_t>(std::min(at, last), lo);
    const std::int64_t to = std::min<std::int64_t>(std::max(at, last), std::int64_t{hi} - 1);
    for (std::int64_t line = from; line <= to; ++line) {
      const int v = static_cast<int>(line);
      if (horizontal) {
        canvas.MoveTo(0, v);
        canvas.LineTo(ClientWidth(), v);
      } else {
        canvas.MoveTo(v, 0);
        canvas.LineTo(v, ClientHeight());
      }
    }
    at = last + step;
  }
}

// --- published properties and registration

bool TMurvane::ShowsPicture() const { return FBitmap && !FBitmap->Empty(); }

const TClassInfo& TMurvane::StaticClassInfo() {
  using P = TMurvane;
  // A source names the picture shown or nothing: after a failed load (a failed name leaves
  // ResourceID 0) or a picture emptied in place, reloading it would bring a picture back.
  auto showsPicture = [](const TPersistent& p) { return static_cast<const P&>(p).ShowsPicture(); };
  static const TClassInfo info(
      "TMurvane", &TCustomPanel::StaticClassInfo(),
      WithPanelEvents({Prop::String<P>("Caption", &P::Caption, &P::SetCaption),
       Prop::StoredWhen(Prop::String<P>("Picture", &P::Picture, &P::SetPicture), showsPicture,
                        "the panel shows a picture"),
       Prop::StoredWhen(Prop::String<P>("ResourceName", &P::ResourceName, &P::SetResourceName), showsPicture,
                        "the panel shows a picture"),
       Prop::StoredWhen(Prop::Integer<P>("ResourceID", -1, &P::ResourceID, &P::SetResourceID), showsPicture,
                        "the panel shows a picture"),
       Prop::Enumeration<P>("CaptionType", kCaptionTypeNames, ctNormal, &P::CaptionType, &P::SetCaptionType),
       Prop::Enumeration<P>("CaptionBorder", kCaptionBorderNames, cbTop, &P::CaptionBorder, &P::SetCaptionBorder),
       Prop::Enumeration<P>("WallPaper", kWallPaperNames, wpAuto, &P::WallPaper, &P::SetWallPaper),
       Prop::Color<P>("FGColor", clWindowText, &P::FGColor, &P::SetFGColor),
       Prop::Color<P>("BGColor", clWhite, &P::BGColor, &P::SetBGColor),
       Prop::Color<P>("TransparentColor", clNone, &P::TransparentColor, &P::SetTransparentColor),
       Prop::Object<P>("Bitmap", &P::Bitmap),
       Prop::Enumeration<P>("Align", kAlignNames, alNone, &P::Align, &P::SetAlign),
       Prop::Enumeration<P>("Alignment", kAlignmentNames, taCenter, &P::Alignment, &P::SetAlignment),
       Prop::StoredWhen(
           Prop::Object<P>("Font", &P::Font),
           // The panel publishes no ParentFont, so the rule is told without naming one.
           [](const TPersistent& p) { return !static_cast<const P&>(p).ParentFont(); },
           "its font is its own, not its parent's"),
       // A new panel holds clBtnFace, not the default: every colour of its own is stored.
       Prop::StoredWhen(
           Prop::StartsAt(Prop::Color<P>("Color", clWindow, &P::Color, &P::SetColor), clBtnFace),
           [](const TPersistent& p) { return !static_cast<const P&>(p).ParentColor(); }, "ParentColor is off"),
       Prop::Boolean<P>("Visible", true, &P::Visible, &P::SetVisible),
       Prop::Enumeration<P>("BevelInner", kPanelBevelNames, bvNone, &P::BevelInner, &P::SetBevelInner),
       Prop::Enumeration<P>("BevelOuter", kPanelBevelNames, bvRaised, &P::BevelOuter, &P::SetBevelOuter),
       Prop::Integer<P>("BevelWidth", 1, &P::BevelWidth, &P::SetBevelWidth),
       Prop::Integer<P>("BorderWidth", 0, &P::BorderWidth, &P::SetBorderWidth),
       // A new panel has a colour of its own; one that takes its parent's says so.
       Prop::Boolean<P>("ParentColor", false, &P::ParentColor, &P::SetParentColor),
       Prop::Boolean<P>("Enabled", true, &P::Enabled, &P::SetEnabled),
       Prop::Integer<P>("TabOrder", -1, &P::TabOrder, &P::SetTabOrder),
       Prop::Boolean<P>("TabStop", false, &P::TabStop, &P::SetTabStop),}),
      [](TComponent* owner) -> TComponent* { return new TMurvane(owner); });
  return info;
}

void Murvane::Register() { RegisterComponents("Oskel", {&TMurvane::StaticClassInfo()}); }
