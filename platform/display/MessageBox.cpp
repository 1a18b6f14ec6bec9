/*
 * Shows a message: SystemMessageBox turns title and text into UTF-8 and tries SDL's simple box,
 * and writes "title: text" to standard error when video is unavailable or the box fails.
 */
#include "MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "Video.h"

std::function<void(const AnsiString&, const AnsiString&, MessageKind)> MessageBoxHook = SystemMessageBox;

AnsiString (*ApplicationTitle)() = ExecutableName;

namespace {

// Line breaks as the box and a terminal expect them.
std::string Utf8Lines(const AnsiString& text) {
  AnsiString lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      lines += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      lines += '\n';
    }
  }
  return TextToUtf8(lines);
}

}  // namespace

void SystemMessageBox(const AnsiString& title, const AnsiString& text, MessageKind kind) {
  std::string utf8Title = TextToUtf8(title);
  std::string utf8Text = Utf8Lines(text);
  Uint32 flags = kind == MessageKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  if (VideoAvailable() && SDL_ShowSimpleMessageBox(flags, utf8Title.c_str(), utf8Text.c_str(), nullptr) == 0) return;
  std::fprintf(stderr, "%s: %s\n", utf8Title.c_str(), utf8Text.c_str());
}
