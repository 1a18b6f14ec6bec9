#pragma once
// The message box mechanism: the kinds of box, the hook every box goes through, and the
// system's own box. Dialogs builds ShowMessage and its friends on it; Forms shows errors.

#include <functional>

#include "SysUtils.h"

enum class MessageKind { Information, Error };

// Every message box goes through this hook; tests replace it to see what was shown.
// It starts as SystemMessageBox.
extern std::function<void(const AnsiString& title, const AnsiString& text, MessageKind kind)> MessageBoxHook;

// An SDL message box that returns when the user closes it. With no display, or when SDL
// cannot show one, "title: text" goes to standard error instead, so nothing blocks.
void SystemMessageBox(const AnsiString& title, const AnsiString& text, MessageKind kind);

// The title of the boxes the program shows on its own behalf: the application's title.
// Forms, which lies above this unit, points it at its application; until then it gives the
// executable's name, as an application's title starts. A plain pointer, so that it holds its
// first value before any code that sets it runs.
extern AnsiString (*ApplicationTitle)();
