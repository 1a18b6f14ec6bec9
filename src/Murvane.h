#pragma once
// TMurvane: a container panel that paints a background picture (tiled from its position in
// its parent, or stretched once inside its frame, optionally leaving out one key colour), a
// caption band along one of its borders in flat, raised or lowered two-colour lettering, and
// its own bevel frame over everything.

#include <cstdint>
#include <memory>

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
  void Paint() override;
  virtual void PaintCaption();
  virtual void PaintCaptionDivider();
  virtual void PaintInnerBevel();
  virtual void PaintBorderBand();
  virtual void PaintOuterBevel();
  virtual void PaintBackground();

 private:
  // Whether the bitmap holds a picture: only then do the picture's sources go into a
  // description, so that a panel stored without a picture comes back without one.
  bool ShowsPicture() const;
  std::int64_t FrameInset() const;
  std::int64_t CaptionInset() const;
  void DrawLettering(std::int64_t x, std::int64_t y, const AnsiString& text);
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
  // The row or column of the first divider line, from PaintCaption to PaintCaptionDivider
  // within one paint; a descendant that draws its own divider reads it. 64 bits wide, so that
  // a frame of any width puts it where it belongs, however far outside.
  std::int64_t FCaptionExtent = 0;
};

namespace Murvane {
// Puts TMurvane on the component palette page "Oskel".
void Register();
}  // namespace Murvane
