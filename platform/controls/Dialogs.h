#pragma once
// Message boxes: modal, with a single OK button, titled with the application's title.

#include "MessageBox.h"
#include "SysUtils.h"

void ShowMessage(const AnsiString& text);
// The error box for a control whose paint failed; its window goes on painting the others.
void ShowPaintFailure(const Exception& failure);
