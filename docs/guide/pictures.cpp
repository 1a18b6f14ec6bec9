// Where a panel's picture comes from.

#include <murvane/Murvane.h>

void ChoosePictures(TMurvane& panel) {
  // A file: a missing one shows the user a message and changes nothing; one that cannot be
  // read leaves the panel without a picture, and says nothing.
  panel.SetPicture("/usr/share/backgrounds/tile.bmp");
  // A bitmap resource of the program, by name or by number (murvane_add_resources BITMAP):
  // one the program lacks leaves the panel without a picture, and says nothing.
  panel.SetResourceName("TILE");
  panel.SetResourceID(7);
  // What the program sees: an empty picture.
  if (panel.Bitmap()->Empty()) panel.SetCaption("No picture");

  // A picture made in code: the panel copies it, the program keeps its own.
  TBitmap picture;
  picture.SetSize(16, 16);
  picture.Canvas()->Brush()->SetColor(clSilver);
  picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
  panel.SetBitmap(&picture);
  panel.SetWallPaper(wpWallPaper);     // tiled from the panel's place in its parent
  panel.SetTransparentColor(clWhite);  // white pixels of the tiles left out
}
