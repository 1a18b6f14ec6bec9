#pragma once
// TGraphic: what a canvas needs of a picture to draw it, so that the canvas leans on no
// particular kind of picture.

#include "Persistent.h"
#include "Surface.h"

class TGraphic : public TPersistent {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const = 0;
  // The picture's pixels as a canvas copies them; empty for an empty picture.
  virtual const Surface& DrawSurface() const = 0;
};
