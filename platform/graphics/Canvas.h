#pragma once
// TCanvas: drawing with pen, brush and font onto a surface, through an origin and a clip.

#include <cassert>
#include <memory>

#include "Brush.h"
#include "Colors.h"
#include "Font.h"
#include "Graphic.h"
#include "Pen.h"
#include "Surface.h"
#include "SysUtils.h"
#include "Types.h"

class PendingFills;

// What TCanvas::Handle gives: the surface the canvas draws on.
using HDC = Surface*;

class TCanvas {
 public:
  TCanvas();
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // When solid fills and horizontal and vertical lines reach the surface. Deferred: once
  // anything else is drawn or the surface is asked for (Handle, Pixel, Unbind), less what
  // opaque drawing after them (Draw, StretchDraw, later fills and such lines) covers, so that
  // each pixel is written once. Only for a canvas whose surface nothing else reads or draws
  // on while it is bound.
  enum class FillTiming { Immediate, Deferred };

  // Canvas coordinate (0, 0) lands on surface pixel origin; nothing outside clip (surface
  // coordinates) changes. An unbound canvas raises EInvalidOperation on Handle and drawing.
  void Bind(Surface* surface, TPoint origin, const TRect& clip, FillTiming fills = FillTiming::Immediate);
  void Unbind();
  bool Bound() const { return FSurface != nullptr; }
  // With deferred fills: a part of the surface (surface coordinates) that opaque drawing
  // after this canvas's is sure to cover, such as an opaque child's paint. Fills and opaque
  // pictures leave it out. Forgotten at Unbind.
  void WillBeCovered(const TRect& rect);

  TPen* Pen() { return &FPen; }
  TBrush* Brush() { return &FBrush; }
  TFont* Font() { return &FFont; }

  TPoint PenPos() const { return FPenPos; }
  void MoveTo(int x, int y);
  // From the pen position to (x, y), the end point excluded; (x, y) becomes the pen position.
  void LineTo(int x, int y);
  void FillRect(const TRect& rect);  // with the brush colour
  // A 1-pixel outline in the pen colour along the edges of rect (right and bottom excluded),
  // filled inside with the brush unless it is clear.
  void Rectangle(const TRect& rect);
  // As Rectangle, with corners rounded by a cornerWidth × cornerHeight ellipse.
  void RoundRect(const TRect& rect, int cornerWidth, int cornerHeight);
  // The ellipse that fits in rect, outlined and filled as Rectangle does.
  void Ellipse(const TRect& rect);
  void Draw(int x, int y, const TGraphic* graphic);
  void StretchDraw(const TRect& rect, const TGraphic* graphic);
  // The whole picture at (x, y), leaving the target's pixel wherever the picture has keyRGB
  // (a resolved 0x00BBGGRR colour).
  void DrawKeyed(int x, int y, const TGraphic& graphic, TColor keyRGB);
  // The picture scaled into rect as StretchDraw scales it, leaving the target's pixel wherever
  // the picture has keyRGB.
  void StretchDrawKeyed(const TRect& rect, const TGraphic& graphic, TColor keyRGB);
  // Pixels 0xAARRGGBB scaled into rect as StretchDraw scales, each blended over the target by
  // its opacity.
  void StretchDrawBlended(const TRect& rect, const Surface& argb);
  void TextOut(int x, int y, const AnsiString& text);
  // The text with its first cell's top-left corner at (x, y), changing nothing outside rect.
  void TextRect(const TRect& rect, int x, int y, const AnsiString& text);
  int TextWidth(const AnsiString& text);
  int TextHeight(const AnsiString& text);

  TColor Pixel(int x, int y);  // clNone outside the clip
  void SetPixel(int x, int y, TColor color);
  // The clip in canvas coordinates.
  TRect ClipRect() const;
  HDC Handle();

 private:
  Surface& Target();
  // The target with the deferred fills written.
  Surface& Settled();
  // Defers a solid rectangle (surface coordinates) when fills are deferred; false if not.
  bool Deferred(Surface& target, const TRect& rect, TColor color);

  Surface* FSurface = nullptr;
  bool FDeferFills = false;
  std::unique_ptr<PendingFills> FPending;
  TPoint FOrigin;
  TRect FClip;
  TPoint FPenPos;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
};

// Binds a canvas for one scope and unbinds it when the scope ends, through an exception too.
// The canvas is not bound before and stays bound throughout, which debug builds assert.
class CanvasBinding {
 public:
  CanvasBinding(TCanvas& canvas, Surface& surface, TPoint origin, const TRect& clip, TCanvas::FillTiming fills)
      : FCanvas(canvas) {
    assert(!canvas.Bound() && "CanvasBinding: the canvas is bound already");
    canvas.Bind(&surface, origin, clip, fills);
  }
  ~CanvasBinding() {
    assert(FCanvas.Bound() && "CanvasBinding: the canvas was unbound before its scope ended");
    FCanvas.Unbind();
  }
  CanvasBinding(const CanvasBinding&) = delete;
  CanvasBinding& operator=(const CanvasBinding&) = delete;

 private:
  TCanvas& FCanvas;
};
