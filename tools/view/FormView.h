#pragma once
// A form description followed through its saves, for `mrvform view`: the form of the last
// good read, what the latest read found wrong, and the files the view depends on.

#include <functional>
#include <memory>
#include <vector>

#include "FormCheck.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Surface.h"
#include "SysUtils.h"

class TFormView {
 public:
  // Message boxes shown while the view lives (a picture file that is missing, a paint that
  // failed) become problems of the view instead.
  explicit TFormView(AnsiString path);
  ~TFormView();
  TFormView(const TFormView&) = delete;
  TFormView& operator=(const TFormView&) = delete;

  // Reads the description again as `render --skip-unknown` does: classes the platform lacks
  // as placeholders, properties and values it cannot take skipped. True when that gave a new
  // form. A read that fails keeps the form of the last good one, and Problems holds what
  // failed it: the errors `mrvform check` finds in the description, less those the read
  // skips, found in the same one read, or why the file could not be read at all.
  bool Reload();

  const AnsiString& Path() const { return FPath; }
  // The form of the last good read; null until one succeeds.
  TForm* Form() const { return FForm.get(); }
  // The view's pixels at that client size: the form of the last good read given the size (its
  // aligned controls follow it) and painted, or the colour of a form's face while there is
  // none. A paint that fails is a problem of the view.
  Surface Paint(int width, int height);
  // What went wrong since the latest read began, in the order met; empty when nothing did.
  const std::vector<TProblem>& Problems() const { return FProblems; }
  // What the latest good read skipped ("class TImage", "property TForm.Menu").
  const std::vector<AnsiString>& Skipped() const { return FSkipped; }
  // The description, then every file its reads looked for: a save of any of them is a
  // change of the view. A read that fails adds what it looked for to the last good read's.
  const std::vector<AnsiString>& Files() const { return FFiles; }
  // A problem of the view's own ("cannot-write"), or what a program would show in a box
  // ("message"): the file as a whole is its place, and the text's lines are joined into one.
  void Note(TProblemCode code, const AnsiString& text);

 private:
  AnsiString FPath;
  std::unique_ptr<TForm> FForm;
  std::vector<TProblem> FProblems;
  std::vector<AnsiString> FSkipped;
  std::vector<AnsiString> FFiles;
  decltype(MessageBoxHook) FPreviousHook;
};
