#include "FormView.h"

#include <algorithm>

#include "Colors.h"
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

// What kept a save from being read: the errors of the check that the view's reading does not
// skip (it goes on past an unknown class, property or value, as its tolerance says), or,
// when the file changed again since, the read's own failure.
std::vector<TProblem> Refusals(const AnsiString& path, const Exception& failure) {
  TSkipUnknown skipper;
  const TReadTolerance tolerance = skipper.Tolerance();
  std::vector<TProblem> problems = CheckForm(path);
  std::erase_if(problems, [&](const TProblem& p) {
    const bool wholeFile = p.Line == 0 && p.Offset == 0;
    return p.Warning ||
           (!wholeFile && tolerance.Problem({.Code = p.Code,
                                             .Message = p.Message,
                                             .Place = {.Offset = p.Offset, .Line = p.Line, .Column = p.Column}}));
  });
  if (problems.empty())
    problems.push_back({.File = path, .Message = OneLine(failure.Message()), .Code = TProblemCode::Unreadable});
  return problems;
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
  bool fresh = false;
  try {
    TSkipUnknown skipper;
    std::unique_ptr<TForm> form;
    {
      TLookedFor seeing(lookedFor);
      const TBytes input = ReadRegularFile(FPath, kMaxInputBytes);
      form = FromFile(
          FPath, [&](const auto& origin) { return TForm::CreateFromDescription(input, skipper.Tolerance(), origin); });
    }
    FForm = std::move(form);
    FSkipped = skipper.Skipped();
    FFiles.assign(1, FPath);
    fresh = true;
  } catch (const Exception& e) {
    FProblems = Refusals(FPath, e);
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
  FProblems.push_back({.File = FPath, .Message = OneLine(text), .Code = code});
}
