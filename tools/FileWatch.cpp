/*
 * Watches each file's folder rather than the file itself, through one non-blocking inotify
 * descriptor held for the object's life, so a name that a rename replaces is still followed. Watch
 * maps each folder's watch descriptor to the names in it that count; TakeChanges then drains the
 * descriptor and reports whether any event named one of them, or whether events were lost.
 */
#include "FileWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// What a save does to a name: closed after writing, renamed onto it, removed or renamed away.
constexpr std::uint32_t kSaveEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;

AnsiString FolderOf(const AnsiString& path) {
  // For example "a.dfm" gives ".", "/a.dfm" gives "/" and "x/a.dfm" gives "x".
  const std::size_t slash = path.rfind('/');
  if (slash == AnsiString::npos) return ".";
  return slash == 0 ? AnsiString("/") : path.substr(0, slash);
}

AnsiString SystemError() { return std::strerror(errno); }

}  // namespace

TFileWatch::TFileWatch() : FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (FFd < 0) throw EOutOfResources("Cannot watch files: " + SystemError());
}

TFileWatch::~TFileWatch() { ::close(FFd); }

void TFileWatch::Watch(const std::vector<AnsiString>& paths) {
  std::map<int, std::set<AnsiString>> names;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const AnsiString folder = FolderOf(paths[i]);
    const int wd = ::inotify_add_watch(FFd, folder.c_str(), kSaveEvents | IN_ONLYDIR);
    if (wd >= 0)
      names[wd].insert(ExtractFileName(paths[i]));
    else if (i == 0)
      throw EFOpenError("Cannot watch the folder \"" + folder + "\": " + SystemError());
  }
  // Old watches are removed only after the new ones are added, so a folder watched before and
  // still wanted keeps its descriptor.
  for (const auto& [wd, watched] : FNames)
    if (!names.contains(wd)) ::inotify_rm_watch(FFd, wd);
  FNames = std::move(names);
}

bool TFileWatch::TakeChanges() {
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(FFd, buffer, sizeof buffer);
    // A read of nothing, or one failing with EAGAIN on the non-blocking descriptor, means every
    // queued event has been taken.
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      return changed;
    }
    for (const char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      at += sizeof(inotify_event) + event->len;
      // An overflow record carries no name, and events were dropped, so it counts as a change.
      if (event->mask & IN_Q_OVERFLOW) {
        changed = true;
        continue;
      }
      const auto folder = FNames.find(event->wd);
      if (event->len && folder != FNames.end() && folder->second.contains(AnsiString(event->name))) changed = true;
    }
  }
}
