/*
 * Turns a line map into text and back, builds the origins that a description's errors name, and
 * names the problem codes. It also keeps, on each thread, a stack of the descriptions being read.
 * Each TReadingDescription pushes itself when constructed and pops itself when destroyed.
 * DescriptionFilePlaces consults only the innermost one, so a relative name counts from the folder
 * of the file read last.
 */
#include "DescriptionOrigin.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>

AnsiString WriteLineMap(const TLineMap& map) {
  AnsiString out = map.File + "\n";
  for (const TLineMap::TEntry& e : map.Entries)
    out += std::to_string(e.Offset) + " " + IntToStr(e.Line) + " " + IntToStr(e.Column) + "\n";
  return out;
}

// Each line after the file's must end in '\n' and hold exactly three decimal fields one space
// apart, with line and column at least 1. A final line without its '\n', or offsets that fall,
// reject the whole map. A file line alone gives a map without entries.
std::optional<TLineMap> ReadLineMap(std::span<const std::uint8_t> data) {
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  std::size_t end = text.find('\n');
  if (end == std::string_view::npos || end == 0) return std::nullopt;
  TLineMap map;
  map.File = AnsiString(text.substr(0, end));
  for (std::size_t start = end + 1; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string_view::npos) return std::nullopt;
    const char* p = text.data() + start;
    const char* const last = text.data() + end;
    TLineMap::TEntry e{};
    auto field = [&](auto& value) {
      auto [next, ec] = std::from_chars(p, last, value);
      if (ec != std::errc() || (next != last && *next != ' ')) return false;
      p = next == last ? next : next + 1;
      return true;
    };
    // A fourth field leaves p short of the line's end.
    if (!field(e.Offset) || !field(e.Line) || !field(e.Column) || p != last || e.Line < 1 || e.Column < 1)
      return std::nullopt;
    // Equal offsets are allowed; only a falling one is refused.
    if (!map.Entries.empty() && e.Offset < map.Entries.back().Offset) return std::nullopt;
    map.Entries.push_back(e);
  }
  return map;
}

TDescriptionOrigin FileOrigin(const AnsiString& path) { return {.Name = path}; }

TDescriptionOrigin ResourceOrigin(const AnsiString& name, std::optional<TLineMap> lines) {
  return {.Name = name, .IsResource = true, .Lines = std::move(lines)};
}

const char* ProblemCodeName(TProblemCode code) {
  static constexpr const char* kNames[] = {
      "syntax",       "unknown-class",   "unknown-property", "bad-value",   "bad-name",         "duplicate-name",
      "bad-nesting",  "missing-picture", "bad-resource",     "cannot-read", "unreadable",       "message",
      "cannot-write", "outside-parent",  "label-cut",        "caption-cut", "bad-handler-name",
  };
  // Ties the table's length to the last enumerator, so a code added at the end without a name does
  // not compile.
  static_assert(std::size(kNames) == static_cast<std::size_t>(TProblemCode::InvalidHandlerName) + 1);
  return kNames[static_cast<std::size_t>(code)];
}

namespace {

// The innermost live read on this thread; reads on other threads never see it.
thread_local const TReadingDescription* tReading = nullptr;

}  // namespace

TReadingDescription::TReadingDescription(const TDescriptionOrigin& origin) : FOuter(tReading) {
  const std::size_t slash = origin.Name.rfind('/');
  // E.g. "forms/Main.dfm" gives "forms/"; a name without '/' gives none.
  if (!origin.IsResource && slash != AnsiString::npos) FFolder = origin.Name.substr(0, slash + 1);
  tReading = this;
}

// Restores the outer read, so reads must end in the reverse order they began, as nested scopes do.
TReadingDescription::~TReadingDescription() { tReading = FOuter; }

std::vector<AnsiString> DescriptionFilePlaces(const AnsiString& name) {
  // Absolute and empty names, and reads without a folder, are looked for only as given.
  if (!tReading || tReading->FFolder.empty() || name.empty() || name[0] == '/') return {name};
  return {tReading->FFolder + name, name};
}

std::optional<AnsiString> FindDescriptionFile(const AnsiString& name) {
  for (const AnsiString& place : DescriptionFilePlaces(name))
    if (FileExists(place)) return place;
  return std::nullopt;
}
