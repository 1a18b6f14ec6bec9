#pragma once
// Where a form description comes from, so that what goes wrong in it can say where: a file,
// or a resource of the program and, for one the build converted from a text form, the map
// back to the lines of that text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "SysUtils.h"

class TPersistent;

// Where the records of a binary stream stand in the text form it was converted from: the
// build embeds it beside a description it converts, so that errors in the stream name the
// lines its author wrote.
struct TLineMap {
  struct TEntry {
    std::size_t Offset;  // of a record in the stream
    int Line;
    int Column;
  };
  AnsiString File;              // the text form's file, as the build was given it
  std::vector<TEntry> Entries;  // by ascending offset
};
// As the build embeds it (RCDATA <NAME>.LINES beside RCDATA <NAME>): the file on the first
// line, then "offset line column" a line. Null for bytes that are not such a map.
AnsiString WriteLineMap(const TLineMap& map);
std::optional<TLineMap> ReadLineMap(std::span<const std::uint8_t> data);

// Where a description comes from, so that its errors say where: "at Form.dfm:3:5" in a
// file's text, "at byte 12 of Form.bin" in a binary file, "at Form.dfm:3:5 (resource TFORM1)"
// through a resource's line map, "at byte 12 of resource TFORM1" without one. Unnamed, an
// error says "at line 3, column 5" or "at byte 12".
struct TDescriptionOrigin {
  AnsiString Name;  // the file as the program named it, or the resource's name
  bool IsResource = false;
  std::optional<TLineMap> Lines = std::nullopt;
};
TDescriptionOrigin FileOrigin(const AnsiString& path);
TDescriptionOrigin ResourceOrigin(const AnsiString& name, std::optional<TLineMap> lines = std::nullopt);

// While one lives, a relative file name that the description being read gives (a panel's
// Picture) counts from the folder of the description's file first and then from the working
// folder, so that a form finds the pictures beside it wherever the program runs. A resource's
// description, and code outside a read, keep the working folder alone, as programs always did.
// Reads inside a read nest.
class TReadingDescription {
 public:
  explicit TReadingDescription(const TDescriptionOrigin& origin);
  ~TReadingDescription();
  TReadingDescription(const TReadingDescription&) = delete;
  TReadingDescription& operator=(const TReadingDescription&) = delete;

 private:
  const TReadingDescription* FOuter;
  AnsiString FFolder;  // with its final '/'; empty: the working folder alone
  friend std::vector<AnsiString> DescriptionFilePlaces(const AnsiString& name);
};
// Where a file name that a description gives is looked for, in that order.
std::vector<AnsiString> DescriptionFilePlaces(const AnsiString& name);
// The first of those places that FileExists finds; null when there is none.
std::optional<AnsiString> FindDescriptionFile(const AnsiString& name);

// What kind of problem a description has, as those who read the tools' output match it: its
// name (ProblemCodeName) is stable. No enumerator is spelled Bad...: Xlib's headers define
// those names as macros.
enum class TProblemCode : std::uint8_t {
  Syntax,              // syntax
  UnknownClass,        // unknown-class
  UnknownProperty,     // unknown-property
  InvalidValue,        // bad-value
  InvalidName,         // bad-name
  DuplicateName,       // duplicate-name
  InvalidNesting,      // bad-nesting
  MissingPicture,      // missing-picture
  InvalidResource,     // bad-resource
  CannotRead,          // cannot-read: the file
  Unreadable,          // unreadable: the description as a whole
  Message,             // message: what a component showed while it was read
  CannotWrite,         // cannot-write: a picture of it that a tool could not write
  OutsideParent,       // outside-parent
  LabelCut,            // label-cut
  CaptionCut,          // caption-cut
  InvalidHandlerName,  // bad-handler-name: an event's method name that is no identifier
};
const char* ProblemCodeName(TProblemCode code);

// A place in a description, and a problem of it there.
struct TDescriptionPlace {
  std::size_t Offset = 0;
  int Line = 0;  // 0: a binary stream, Offset says where
  int Column = 0;
};

struct TReadProblem {
  TProblemCode Code = TProblemCode::Syntax;
  AnsiString Message;  // what and why: "Tiled.CaptonBorder: property CaptonBorder does not exist"
  TDescriptionPlace Place = {};
  // An unknown property's: the object that lacks it (alive while the sink is told) and its
  // whole dotted name.
  const TPersistent* Object = nullptr;
  AnsiString Property = {};
};
// Told of a problem: whether what reads the description goes on past it.
using TProblemSink = std::function<bool(const TReadProblem& problem)>;
