#pragma once
// Errors that the X server reports to SDL's own connections and that must not end the program.

// Installs, once, an Xlib error handler that passes over a BadWindow answer to a SendEvent
// and hands every other error to the handler it replaces. SDL wakes its event wait by
// sending a message to the program's window on a second connection; when the program
// closes that window at the same moment, the server may destroy it first and answer the
// message with BadWindow, which Xlib's default handler turns into exit status 1.
void TolerateMessagesToClosedWindows();
