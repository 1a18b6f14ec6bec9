#pragma once
// The problems of a view drawn over its picture, so that the last good form stays in sight
// below them.

#include <vector>

#include "FormView.h"
#include "Surface.h"

// A band along the top in the colour of an error, each problem a line as FormatProblem
// writes it, wrapped at blanks to the picture's width (the rest of a line indented), in
// lettering sized for a screen of pixelsPerInch. Nothing changes below the band.
void DrawProblemBanner(Surface& pixels, const std::vector<TProblem>& problems, int pixelsPerInch);
