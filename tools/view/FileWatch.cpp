#include "FileWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// What a save does to a name: written to, closed after writing, made, renamed onto it, removed
// or renamed away; its mode changed (a folder made readable again). Writes are told too, so
// that a save written slowly counts from its last write.
constexpr std::uint32_t kNameEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;
// The watched folder itself removed or renamed away: the watch has to move.
constexpr std::uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;
// What changes a file's bytes only; every other event may change where the file is looked for.
constexpr std::uint32_t kContentEvents = IN_MODIFY | IN_CLOSE_WRITE;
// As many links on the way to a file as the system follows.
constexpr int kMaxLinks = 40;
// Rounds of arming until the folders stand still, for folders that come while they are armed.
constexpr int kArmRounds = 4;

AnsiString FolderOf(const AnsiString& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == AnsiString::npos) return ".";
  return slash == 0 ? AnsiString("/") : path.substr(0, slash);
}

AnsiString SystemError() { return std::strerror(errno); }

// The path, then each target its links lead to, a relative one taken from the link's folder.
std::vector<AnsiString> PathAndTargets(const AnsiString& path) {
  std::vector<AnsiString> chain{path};
  char target[PATH_MAX];
  for (int link = 0; link < kMaxLinks; ++link) {
    const ssize_t got = ::readlink(chain.back().c_str(), target, sizeof target);
    if (got <= 0 || got == static_cast<ssize_t>(sizeof target)) break;
    const AnsiString to(target, static_cast<std::size_t>(got));
    chain.push_back(to[0] == '/' ? to : FolderOf(chain.back()) + "/" + to);
  }
  return chain;
}

}  // namespace

TFileWatch::TFileWatch() : FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (FFd < 0) throw EOutOfResources("Cannot watch files: " + SystemError());
}

TFileWatch::~TFileWatch() { ::close(FFd); }

void TFileWatch::Watch(const std::vector<AnsiString>& paths) {
  FPaths = paths;
  Arm();
}

bool TFileWatch::Arm() {
  bool moved = false;
  for (int round = 0; round < kArmRounds; ++round) {
    std::map<int, std::set<AnsiString>> names;
    for (const AnsiString& path : FPaths)
      for (const AnsiString& file : PathAndTargets(path)) {
        // The folder that is there nearest the file, and the name in it on the way to the file.
        AnsiString folder = FolderOf(file), name = ExtractFileName(file);
        for (;;) {
          const int wd = ::inotify_add_watch(FFd, folder.c_str(), kNameEvents | kSelfEvents | IN_ONLYDIR);
          if (wd >= 0) {
            names[wd].insert(name);
            break;
          }
          if (errno == ENOSPC || errno == ENOMEM)
            throw EOutOfResources("Cannot watch the folder \"" + folder + "\": " + SystemError());
          const AnsiString above = FolderOf(folder);
          if (above == folder) break;
          name = ExtractFileName(folder);
          folder = above;
        }
      }
    for (const auto& [wd, watched] : FNames)
      if (!names.contains(wd)) ::inotify_rm_watch(FFd, wd);
    const bool same = names == FNames;
    FNames = std::move(names);
    if (same) break;
    moved = true;
  }
  return moved;
}

bool TFileWatch::TakeChanges() {
  bool changed = false, moved = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(FFd, buffer, sizeof buffer);
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      break;
    }
    for (const char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      at += sizeof(inotify_event) + event->len;
      const auto folder = FNames.find(event->wd);
      if (event->mask & IN_Q_OVERFLOW) {
        changed = moved = true;
      } else if (folder == FNames.end()) {
        // A watch given up, telling of its end.
      } else if (event->mask & kSelfEvents) {
        changed = moved = true;
      } else if (event->len && folder->second.contains(AnsiString(event->name))) {
        changed = true;
        moved |= (event->mask & ~kContentEvents) != 0;
      }
    }
  }
  if (moved) Arm();
  return changed;
}
