#pragma once
// The standard controls unit.

#include "CustomLabel.h"
#include "Label.h"
