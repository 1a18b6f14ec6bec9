#pragma once
// Message boxes: modal, with a single OK button, titled with the application's title.

#include <functional>

#include "SysUtils.h"

enum class MessageKind { Information, Error };

// Every message box goes through this hook; tests replace it to see what was shown.
// It starts as SystemMessageBox.
extern std::function<void(const AnsiString& title, const AnsiString& text, MessageKind kind)> MessageBoxHook;

// An SDL message box that returns when the user closes it. With no display, or when SDL
// cannot show one, "title: text" goes to standard error instead, so nothing blocks.
void SystemMessageBox(const AnsiString& title, const AnsiString& text, MessageKind kind);

void ShowMessage(const AnsiString& text);
// The error box for a control whose paint failed; its window goes on painting the others.
void ShowPaintFailure(const Exception& failure);
