/*
 * Chains a watcher onto FileExistsHook for as long as a TFileMisses lives, so render can learn
 * whether a read missed a file and only then ask check which pictures were missing.
 */
#include "MissingPictures.h"

#include <utility>

TFileMisses::TFileMisses() : FPrevious(std::move(FileExistsHook)) {
  FileExistsHook = [this](const AnsiString& path) {
    const bool exists = FPrevious(path);
    FAny = FAny || !exists;
    return exists;
  };
}

// Puts back the hook it found, so watchers that nest must end in the reverse order of their start.
TFileMisses::~TFileMisses() { FileExistsHook = std::move(FPrevious); }

std::vector<TProblem> MissingPictures(const AnsiString& path) {
  std::vector<TProblem> problems = CheckForm(path);
  std::erase_if(problems, [](const TProblem& p) { return p.Code != TProblemCode::MissingPicture; });
  return problems;
}
