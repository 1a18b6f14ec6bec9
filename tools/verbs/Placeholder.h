#pragma once
// What `render --skip-unknown` reads a description with: a placeholder control for each class
// the platform lacks, and every property a class lacks skipped.

#include <vector>

#include "Controls.h"
#include "Streaming.h"

// Stands in for a class the platform lacks: an outline of its bounds with that class's name
// in the corner, and room for the controls described inside it. One the description gives
// no size (a tab sheet, a menu, a timer) draws nothing and spans its parent's client area,
// so that what is described inside it still shows.
class TPlaceholder : public TCustomControl {
 public:
  TPlaceholder(TComponent* owner, AnsiString standsFor);
  const AnsiString& StandsFor() const { return FStandsFor; }
  void Loaded() override;

  MRV_CLASS_INFO;

 protected:
  void Paint() override;

 private:
  AnsiString FStandsFor;
  bool FSpansParent = false;
};

// Notes each name it skips once, in the order met: "class TImage", "property TForm.Menu",
// "value of Tiled.Alignment: 'taCentre' is not one of ...". The properties of a placeholder
// are not noted; its class is.
class TSkipUnknown {
 public:
  TReadTolerance Tolerance();
  const std::vector<AnsiString>& Skipped() const { return FSkipped; }

 private:
  void Note(const AnsiString& name);
  std::vector<AnsiString> FSkipped;
};
