#pragma once
// TImage: a picture shown on its parent, as stored, centred, stretched or fitted.

#include <memory>

#include "GraphicControl.h"
#include "Picture.h"

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  // The picture is the image's own; a change of it repaints (and with AutoSize resizes).
  TPicture* Picture() const { return FPicture.get(); }
  // The picture's top-left corner in the middle of the image rather than at (0, 0).
  bool Center() const { return FCenter; }
  void SetCenter(bool value);
  // The picture scaled to the whole image.
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  // The picture fitted into the image keeping its aspect: shrunk where it is larger, and
  // with Stretch enlarged where it is smaller.
  bool Proportional() const { return FProportional; }
  void SetProportional(bool value);
  // A bitmap leaves out the colour of its bottom-left pixel. Whatever this says, a PNG's
  // alpha and an icon's mask blend the picture over the parent.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  // The image takes the picture's size, keeping its top-left corner.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);

  // Where the picture goes, in the image's coordinates.
  TRect DestRect() const;

  void Loaded() override;
  MRV_CLASS_INFO;

 protected:
  void Paint() override;

 private:
  void PictureChanged();
  void AdjustBounds();
  void Set(bool& field, bool value);

  std::unique_ptr<TPicture> FPicture;
  bool FCenter = false;
  bool FStretch = false;
  bool FProportional = false;
  bool FTransparent = false;
  bool FAutoSize = false;
};
