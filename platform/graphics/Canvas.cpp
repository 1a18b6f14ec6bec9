#include "Canvas.h"

#include <algorithm>

#include "PendingFills.h"
#include "RoundRows.h"
#include "Text.h"

namespace {

// Several canvases may share one surface (a form's back buffer), each with its own clip: the
// surface takes a canvas's clip for one operation and gets its own back afterwards.
class ClipScope {
 public:
  ClipScope(Surface& surface, const TRect& clip) : FSurface(surface), FSaved(surface.Clip()) { surface.SetClip(clip); }
  ~ClipScope() { FSurface.SetClip(FSaved); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  Surface& FSurface;
  TRect FSaved;
};

}  // namespace

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

void TCanvas::Bind(Surface* surface, TPoint origin, const TRect& clip, FillTiming fills) {
  if (!surface) {
    Unbind();
    return;
  }
  if (FSurface) Settled();
  FSurface = surface;
  FOrigin = origin;
  FClip = Intersect(clip, surface->Bounds());
  FDeferFills = fills == FillTiming::Deferred;
  if (FDeferFills && !FPending) FPending = std::make_unique<PendingFills>();
}

void TCanvas::WillBeCovered(const TRect& rect) {
  if (FDeferFills) FPending->AddHole(Intersect(rect, FClip));
}

void TCanvas::Unbind() {
  if (FSurface) Settled();
  if (FPending) FPending->ClearHoles();
  FSurface = nullptr;
  FDeferFills = false;
  FOrigin = {};
  FClip = {};
}

Surface& TCanvas::Target() {
  if (!FSurface) throw EInvalidOperation("Canvas does not allow drawing");
  return *FSurface;
}

Surface& TCanvas::Settled() {
  Surface& target = Target();
  if (FPending) FPending->Flush();
  return target;
}

HDC TCanvas::Handle() { return &Settled(); }

void TCanvas::MoveTo(int x, int y) {
  Target();
  FPenPos = {x, y};
}

bool TCanvas::Deferred(Surface& target, const TRect& rect, TColor color) {
  if (!FDeferFills) return false;
  // The surface may have shrunk since the canvas was bound to it.
  FPending->Add(target, Intersect(rect, Intersect(FClip, target.Bounds())), ResolvePixel(color));
  return true;
}

void TCanvas::LineTo(int x, int y) {
  Surface& target = Target();
  const int x0 = FPenPos.X + FOrigin.X, y0 = FPenPos.Y + FOrigin.Y, x1 = x + FOrigin.X, y1 = y + FOrigin.Y;
  FPenPos = {x, y};
  if (TRect pixels; Surface::StraightLine(x0, y0, x1, y1, pixels) && Deferred(target, pixels, FPen.Color())) return;
  Settled();
  ClipScope scope(target, FClip);
  target.Line(x0, y0, x1, y1, ResolvePixel(FPen.Color()));
}

// A clear brush fills nothing, as a hollow brush does on the platform.
void TCanvas::FillRect(const TRect& rect) {
  Surface& target = Target();
  if (FBrush.Style() == bsClear) return;
  const TRect place = rect.Offset(FOrigin.X, FOrigin.Y);
  if (Deferred(target, place, FBrush.Color())) return;
  ClipScope scope(target, FClip);
  target.FillRect(place, ResolvePixel(FBrush.Color()));
}

void TCanvas::Rectangle(const TRect& rect) { RoundRect(rect, 0, 0); }

void TCanvas::Ellipse(const TRect& rect) { RoundRect(rect, rect.Width(), rect.Height()); }

// Row by row, only the rows the clip shows: the outline's runs in the pen colour, the run
// inside them in the brush's.
void TCanvas::RoundRect(const TRect& rect, int cornerWidth, int cornerHeight) {
  Surface& target = Settled();
  ClipScope scope(target, FClip);
  const RoundRows rows(rect, cornerWidth, cornerHeight);
  const std::uint32_t pen = ResolvePixel(FPen.Color()), brush = ResolvePixel(FBrush.Color());
  const int top = std::max(rect.Top, FClip.Top - FOrigin.Y), bottom = std::min(rect.Bottom, FClip.Bottom - FOrigin.Y);
  for (int y = top; y < bottom; ++y) {
    const RowRun covered = rows.Covered(y);
    if (covered.Empty()) continue;
    const RowRun inside = rows.Inside(y);
    const int sy = y + FOrigin.Y;
    auto run = [&](int first, int last, std::uint32_t pixel) {
      if (first <= last) target.FillRect({first + FOrigin.X, sy, last + 1 + FOrigin.X, sy + 1}, pixel);
    };
    if (inside.Empty()) {
      run(covered.First, covered.Last, pen);
      continue;
    }
    run(covered.First, inside.First - 1, pen);
    run(inside.Last + 1, covered.Last, pen);
    if (FBrush.Style() != bsClear) run(inside.First, inside.Last, brush);
  }
}

void TCanvas::Draw(int x, int y, const TGraphic* graphic) {
  Surface& target = Target();
  if (!graphic || graphic->Empty()) return;
  ClipScope scope(target, FClip);
  const Surface& picture = graphic->DrawSurface();
  const int left = x + FOrigin.X, top = y + FOrigin.Y;
  if (!FDeferFills) {
    target.Copy(picture, left, top);
    return;
  }
  const TRect place = target.Placed(picture.Width(), picture.Height(), left, top);
  FPending->Cover(place);
  FPending->Outside(place, [&](const TRect& piece) {
    ClipScope part(target, piece);
    target.Copy(picture, left, top);
  });
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic* graphic) {
  Surface& target = Target();
  if (!graphic || graphic->Empty()) return;
  ClipScope scope(target, FClip);
  const TRect place = rect.Offset(FOrigin.X, FOrigin.Y);
  if (!FDeferFills) {
    target.CopyScaled(graphic->DrawSurface(), place);
    return;
  }
  const TRect shown = Intersect(place, target.Clip());
  FPending->Cover(shown);
  FPending->Outside(shown, [&](const TRect& piece) {
    ClipScope part(target, piece);
    target.CopyScaled(graphic->DrawSurface(), place);
  });
}

void TCanvas::DrawKeyed(int x, int y, const TGraphic& graphic, TColor keyRGB) {
  Surface& target = Settled();
  if (graphic.Empty()) return;
  ClipScope scope(target, FClip);
  target.CopyKeyed(graphic.DrawSurface(), x + FOrigin.X, y + FOrigin.Y, ResolvePixel(keyRGB));
}

void TCanvas::StretchDrawKeyed(const TRect& rect, const TGraphic& graphic, TColor keyRGB) {
  Surface& target = Settled();
  if (graphic.Empty()) return;
  ClipScope scope(target, FClip);
  target.CopyScaledKeyed(graphic.DrawSurface(), rect.Offset(FOrigin.X, FOrigin.Y), ResolvePixel(keyRGB));
}

void TCanvas::StretchDrawBlended(const TRect& rect, const Surface& argb) {
  Surface& target = Settled();
  ClipScope scope(target, FClip);
  target.BlendScaled(argb, rect.Offset(FOrigin.X, FOrigin.Y));
}

// A solid brush first fills the text's cells, as opaque text output does on the platform; the
// pen moves to the end of the text.
void TCanvas::TextOut(int x, int y, const AnsiString& text) {
  Surface& target = Settled();
  int width = TextWidth(text);
  ClipScope scope(target, FClip);
  int left = x + FOrigin.X;
  int top = y + FOrigin.Y;
  if (FBrush.Style() == bsSolid && !text.empty())
    target.FillRect({left, top, left + width, top + TextHeight(text)}, ResolvePixel(FBrush.Color()));
  DrawText(target, left, top, text, FFont, ResolvePixel(FFont.Color()));
  FPenPos = {x + width, y};
}

// A solid brush fills the whole of rect behind the text; a clear one leaves it as it was.
void TCanvas::TextRect(const TRect& rect, int x, int y, const AnsiString& text) {
  Surface& target = Settled();
  TRect bounds = rect.Offset(FOrigin.X, FOrigin.Y);
  ClipScope scope(target, Intersect(bounds, FClip));
  if (FBrush.Style() == bsSolid) target.FillRect(bounds, ResolvePixel(FBrush.Color()));
  DrawText(target, x + FOrigin.X, y + FOrigin.Y, text, FFont, ResolvePixel(FFont.Color()));
}

// Measuring needs no surface, so an unbound canvas measures too.
int TCanvas::TextWidth(const AnsiString& text) { return MeasureText(FFont, text); }

// The full cell, the same for every text.
int TCanvas::TextHeight(const AnsiString&) { return MeasureFont(FFont).Height(); }

TColor TCanvas::Pixel(int x, int y) {
  Surface& target = Settled();
  int sx = x + FOrigin.X;
  int sy = y + FOrigin.Y;
  // The surface may have shrunk since the canvas was bound to it.
  if (!Intersect(FClip, target.Bounds()).Contains(sx, sy)) return clNone;
  return PixelToColor(target.Pixel(sx, sy));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  Surface& target = Settled();
  ClipScope scope(target, FClip);
  target.SetPixel(x + FOrigin.X, y + FOrigin.Y, ResolvePixel(color));
}

TRect TCanvas::ClipRect() const { return FClip.Offset(-FOrigin.X, -FOrigin.Y); }
