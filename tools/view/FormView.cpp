#include "FormView.h"

#include <algorithm>

#include "Colors.h"
#include "MissingPictures.h"
#include "MrvForm.h"
#include "Placeholder.h"

namespace {

// Sees every file a read looks for, and restores the hook it found at the end of its scope.
class TLookedFor {
 public:
  explicit TLookedFor(std::vector<AnsiString>& into) : FPrevious(std::move(FileExistsHook)) {
    FileExistsHook = [this, &into](const AnsiString& path) {
      if (std::find(into.begin(), into.end(), path) == into.end()) into.push_back(path);
      return FPrevious(path);
    };
  }
  ~TLookedFor() { FileExistsHook = std::move(FPrevious); }
  TLookedFor(const TLookedFor&) = delete;
  TLookedFor& operator=(const TLookedFor&) = delete;

 private:
  std::function<bool(const AnsiString&)> FPrevious;
};

// A message box's text on one line: its line breaks become spaces.
AnsiString OneLine(AnsiString text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

}  // namespace

TFormView::TFormView(AnsiString path)
    : FPath(std::move(path)), FFiles{FPath}, FPreviousHook(std::move(MessageBoxHook)) {
  MessageBoxHook = [this](const AnsiString&, const AnsiString& text, MessageKind) {
    Note(TProblemCode::Message, text);
  };
}

TFormView::~TFormView() {
  // The form goes first: nothing it does on its way out is shown through a hook of the view.
  FForm.reset();
  MessageBoxHook = std::move(FPreviousHook);
}

bool TFormView::Reload() {
  FProblems.clear();
  std::vector<AnsiString> lookedFor;
  TBytes input;
  try {
    input = ReadRegularFile(FPath, kMaxInputBytes);
  } catch (const Exception& e) {
    Note(TProblemCode::CannotRead, e.Message());
    return false;
  }
  TSkipUnknown skipper;
  TReadTolerance tolerance = skipper.Tolerance();
  // What the skipping refuses fails the read, which goes on past it all the same: one read
  // finds every such problem, as `mrvform check` does.
  bool refused = false;
  tolerance.Problem = [&, skips = tolerance.Problem](const TReadProblem& problem) {
    if (!skips(problem)) {
      refused = true;
      FProblems.push_back({problem, FPath});
    }
    return true;
  };
  std::unique_ptr<TForm> form;
  bool missed = false;
  {
    TLookedFor seeing(lookedFor);
    const TFileMisses misses;
    try {
      form = TForm::CreateFromDescription(input, tolerance, FileOrigin(FPath));
    } catch (const EAbort& e) {
      // Nothing left to read after a syntax error, which says why already.
      if (!refused) Note(TProblemCode::Unreadable, e.Message());
      refused = true;
    } catch (const Exception& e) {
      Note(TProblemCode::Unreadable, e.Message());
      refused = true;
    }
    missed = misses.Any();
  }
  const bool fresh = form && !refused;
  if (fresh) {
    if (missed)
      for (TProblem& p : MissingPictures(FPath)) FProblems.push_back(std::move(p));
    FForm = std::move(form);
    FSkipped = skipper.Skipped();
    FFiles.assign(1, FPath);
  }
  for (const AnsiString& file : lookedFor)
    if (std::find(FFiles.begin(), FFiles.end(), file) == FFiles.end()) FFiles.push_back(file);
  return fresh;
}

Surface TFormView::Paint(int width, int height) {
  if (!FForm) return Surface(width, height, ResolvePixel(clBtnFace));
  FForm->SetBounds(FForm->Left(), FForm->Top(), FForm->Width() - FForm->ClientWidth() + width,
                   FForm->Height() - FForm->ClientHeight() + height);
  return FForm->Render();
}

void TFormView::Note(TProblemCode code, const AnsiString& text) {
  FProblems.push_back({{.Code = code, .Message = OneLine(text)}, FPath});
}
