#pragma once
// The graphics unit: colours, fonts, pens, brushes, bitmaps and the canvas.

#include "Bitmap.h"
#include "Brush.h"
#include "Canvas.h"
#include "Colors.h"
#include "Font.h"
#include "Pen.h"
