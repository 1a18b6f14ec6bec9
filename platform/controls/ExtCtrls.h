#pragma once
// The extra controls unit: the stock panel, the bevel, the shape and the image.

#include "Bevel.h"
#include "CustomPanel.h"
#include "Image.h"
#include "Panel.h"
#include "Shape.h"
