#pragma once
// Files followed through their saves with inotify: written in place, or replaced by another
// file renamed over them, as most editors save. A rename gives the name a new inode, so each
// file's folder is watched, and only the names given count.

#include <map>
#include <set>
#include <vector>

#include "SysUtils.h"

class TFileWatch {
 public:
  // EOutOfResources when the system gives no inotify instance.
  TFileWatch();
  ~TFileWatch();
  TFileWatch(const TFileWatch&) = delete;
  TFileWatch& operator=(const TFileWatch&) = delete;

  // From now on these files and no others. The first one's folder must be there to be
  // watched (EFOpenError); the others are followed where their folders are.
  void Watch(const std::vector<AnsiString>& paths);
  // Readable when a watched folder reported anything.
  int Fd() const { return FFd; }
  // Takes in what the folders reported, without blocking: true when a watched file was
  // written, replaced, removed or renamed away, or when the system lost track of events.
  bool TakeChanges();

 private:
  int FFd;
  // Per watched folder, the names in it that count. Two spellings of one folder share it.
  std::map<int, std::set<AnsiString>> FNames;
};
