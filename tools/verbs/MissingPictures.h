#pragma once
// `render` and `view` tell a picture file that a read did not find as `check` does, with its
// place and the paths looked for, besides the message the panel itself shows.

#include <functional>
#include <vector>

#include "FormCheck.h"

// While one lives, notes whether FileExists answered no, through the hook it found.
class TFileMisses {
 public:
  TFileMisses();
  ~TFileMisses();
  TFileMisses(const TFileMisses&) = delete;
  TFileMisses& operator=(const TFileMisses&) = delete;
  bool Any() const { return FAny; }

 private:
  std::function<bool(const AnsiString&)> FPrevious;
  bool FAny = false;
};

// The missing-picture problems `check` finds in the description at path.
std::vector<TProblem> MissingPictures(const AnsiString& path);
