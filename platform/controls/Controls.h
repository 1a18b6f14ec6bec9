#pragma once
// The controls unit: controls, windowed controls, custom and graphic controls.

#include "Control.h"
#include "CustomControl.h"
#include "GraphicControl.h"
