#pragma once
// The extra controls unit: the stock panel and the image.

#include "CustomPanel.h"
#include "Image.h"
