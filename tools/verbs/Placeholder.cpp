#include "Placeholder.h"

#include <algorithm>

#include "Colors.h"

TPlaceholder::TPlaceholder(TComponent* owner, AnsiString standsFor)
    : TCustomControl(owner), FStandsFor(std::move(standsFor)) {
  SetBounds(0, 0, 0, 0);
}

const TClassInfo& TPlaceholder::StaticClassInfo() {
  static const TClassInfo info("TPlaceholder", &TCustomControl::StaticClassInfo(), {});
  return info;
}

void TPlaceholder::Loaded() {
  TCustomControl::Loaded();
  FSpansParent = Width() == 0 && Height() == 0;
  if (FSpansParent && Parent()) SetBounds(0, 0, Parent()->ClientWidth(), Parent()->ClientHeight());
}

void TPlaceholder::Paint() {
  TCanvas& canvas = *Canvas();
  const int w = ClientWidth();
  const int h = ClientHeight();
  if (FSpansParent || w <= 0 || h <= 0) return;
  canvas.Pen()->SetColor(clWindowText);
  canvas.MoveTo(0, 0);
  canvas.LineTo(w - 1, 0);
  canvas.LineTo(w - 1, h - 1);
  canvas.LineTo(0, h - 1);
  canvas.LineTo(0, 0);
  canvas.Brush()->SetStyle(bsClear);
  canvas.Font()->Assign(Font());
  canvas.TextOut(2, 2, FStandsFor);
}

TReadTolerance TSkipUnknown::Tolerance() {
  TReadTolerance t;
  t.MissingClass = [this](const AnsiString& className, TComponent* owner, const TComponent*) -> TComponent* {
    Note("class " + className);
    return new TPlaceholder(owner, className);
  };
  // A value the platform cannot take is skipped as well, and a duplicate name.
  t.Problem = [this](const TReadProblem& problem) {
    switch (problem.Code) {
      // What does not read, and a control nested where it cannot be, still fail: skipped,
      // the control would be drawn nowhere without a word in the picture.
      case TProblemCode::Syntax:
      case TProblemCode::InvalidNesting:
        return false;
      case TProblemCode::UnknownClass:
        break;  // noted by MissingClass
      case TProblemCode::UnknownProperty:
        Note("property " + problem.Object->ClassInfo().Name() + "." + problem.Property);
        break;
      case TProblemCode::DuplicateName:
        Note("duplicate name " + problem.Message);
        break;
      case TProblemCode::InvalidName:
        Note("name " + problem.Message);
        break;
      default:
        Note("value of " + problem.Message);
        break;
    }
    return true;
  };
  return t;
}

void TSkipUnknown::Note(const AnsiString& name) {
  if (std::find(FSkipped.begin(), FSkipped.end(), name) == FSkipped.end()) FSkipped.push_back(name);
}
