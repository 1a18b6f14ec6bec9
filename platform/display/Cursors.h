#pragma once
// The pointer's shape: the classic platform's cursor numbers (crArrow -2, crIBeam -4, ...) shown
// as the desktop's own cursors, each made once and freed when the video ends.

// Shows cursor in every window of the program (crDefault and a number the desktop has no
// cursor for show the arrow); only the change is sent to the display, and nothing before the
// video has started.
void ShowPointerCursor(int cursor);
// The number last shown, crDefault (0) before any.
int ShownPointerCursor();
// Frees the cursors made; ShutdownVideo calls it before SDL's video ends. With the display
// gone they are only forgotten: freeing them would wait for the gone server.
void FreePointerCursors(bool displayGone);
