#pragma once
// The extra controls unit: the stock panel.

#include "CustomPanel.h"
