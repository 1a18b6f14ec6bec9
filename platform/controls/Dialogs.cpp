/*
 * Both boxes go through MessageBoxHook, titled with whatever ApplicationTitle returns at the
 * moment of the call.
 */
#include "Dialogs.h"

void ShowMessage(const AnsiString& text) { MessageBoxHook(ApplicationTitle(), text, MessageKind::Information); }

// What the application's ShowException shows.
void ShowPaintFailure(const Exception& failure) {
  // Only the exception's message is shown.
  MessageBoxHook(ApplicationTitle(), failure.Message(), MessageKind::Error);
}
