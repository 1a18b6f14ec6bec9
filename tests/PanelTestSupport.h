#pragma once
// What the panel tests share: a panel that counts repaint requests and records its paint
// steps, setting a frame's four properties at once, rendering a control alone into a surface,
// and comparing whole pictures (SamePixels).

#include <string>
#include <vector>

#include "ExtCtrls.h"
#include "Murvane.h"
#include "SamePixels.h"
#include "Surface.h"

// The properties that decide a panel's frame.
struct PanelFrameLook {
  TPanelBevel Outer, Inner;
  int BevelWidth, BorderWidth;
};

inline void SetFrame(TCustomPanel& panel, const PanelFrameLook& look) {
  panel.SetBevelOuter(look.Outer);
  panel.SetBevelInner(look.Inner);
  panel.SetBevelWidth(look.BevelWidth);
  panel.SetBorderWidth(look.BorderWidth);
}

class TTestPanel : public TMurvane {
 public:
  using TMurvane::TMurvane;

  int Invalidations = 0;
  std::vector<std::string> Steps;
  bool RecordSteps = false;

  void Invalidate() override {
    ++Invalidations;
    TMurvane::Invalidate();
  }

 protected:
  void PaintCaption() override {
    Step("PaintCaption", [this] { TMurvane::PaintCaption(); });
  }
  void PaintCaptionDivider() override {
    Step("PaintCaptionDivider", [this] { TMurvane::PaintCaptionDivider(); });
  }
  void PaintInnerBevel() override {
    Step("PaintInnerBevel", [this] { TMurvane::PaintInnerBevel(); });
  }
  void PaintBorderBand() override {
    Step("PaintBorderBand", [this] { TMurvane::PaintBorderBand(); });
  }
  void PaintOuterBevel() override {
    Step("PaintOuterBevel", [this] { TMurvane::PaintOuterBevel(); });
  }
  void PaintBackground() override {
    Step("PaintBackground", [this] { TMurvane::PaintBackground(); });
  }

 private:
  template <class F>
  void Step(const char* name, F paint) {
    if (RecordSteps) Steps.push_back(name);
    paint();
  }
};

// Paints control (and its children) alone into a surface of its size, first filled with
// background so that untouched pixels show.
inline Surface Render(TControl& control, std::uint32_t background = 0xFF00FF) {
  Surface surface(control.Width(), control.Height(), background);
  control.PaintTo(surface, {0, 0}, surface.Bounds());
  return surface;
}

inline std::uint32_t Px(TColor color) { return ResolvePixel(color); }

// A picture whose every pixel names its own position: red = 0x80, green = x, blue = y.
inline std::uint32_t PositionPixel(int x, int y) {
  return 0x800000u | (static_cast<std::uint32_t>(x & 0xFF) << 8) | (y & 0xFF);
}

template <class PixelAt>
void FillPicture(TBitmap& picture, int width, int height, PixelAt pixelAt) {
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(width, height);
  Surface* pixels = picture.Handle();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels->Row(y)[x] = pixelAt(x, y);
}

inline void FillPositionPicture(TBitmap& picture, int width, int height) {
  FillPicture(picture, width, height, PositionPixel);
}
