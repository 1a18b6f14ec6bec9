#pragma once
// What `mrvform view` tells as it follows a description: one JSON line per event on standard
// output, for editors and scripts, and the problems on standard error as compilers print
// them.
//   {"event": "reloaded", "ms": 12.3}    a save read and shown, in that many milliseconds
//   {"event": "reloaded", "ms": 12.3, "skipped": ["class TImage"]}
//   {"event": "problems", "problems": [...]}    each as `mrvform check --format json` has it

#include <cstddef>
#include <set>

#include "FormView.h"

class TViewLog {
 public:
  // After each read, and fresh when it gave a new form: "reloaded" with the time from the
  // start of the read to the pixels shown, and on standard error each name it skipped that
  // no earlier read skipped.
  void Read(const TFormView& view, bool fresh, double ms);
  // The problems the view has that were not told since its last read: each on standard
  // error, and then all of them as one "problems" event.
  void Problems(const TFormView& view);

 private:
  std::set<AnsiString> FSkippedTold;
  std::size_t FProblemsTold = 0;
};
