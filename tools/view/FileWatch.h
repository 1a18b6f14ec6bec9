#pragma once
// Files followed through their saves with inotify, however an editor saves: written in place,
// a new file renamed over them, removed and made anew, moved away and written again. A rename
// gives the name a new inode, so each file's folder is watched, and only the names given
// count. A folder that is not there (removed, renamed away, not made yet) is waited for in the
// nearest folder above it that is; a symbolic link is followed to its target as well.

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

  // From now on these files and no others, wherever they are missing: a file or folder that
  // is not there is no error. EOutOfResources when the system refuses another watch.
  void Watch(const std::vector<AnsiString>& paths);
  // Readable when a watched folder reported anything.
  int Fd() const { return FFd; }
  // Takes in what the folders reported, without blocking: true when a watched file was
  // written to, replaced, made, removed or renamed away, when a folder on the way to one came
  // or went (the watch then moves to where the file is now looked for), or when the system
  // lost track of events.
  bool TakeChanges();

 private:
  // Watches, for each path and each link target on the way, the nearest folder there is.
  // True when that moved any watch.
  bool Arm();

  int FFd;
  std::vector<AnsiString> FPaths;
  // Per watched folder, the names in it that count. Two spellings of one folder share it.
  std::map<int, std::set<AnsiString>> FNames;
};
