#pragma once
// A form description as a tree of records, between the bytes of either form and the
// components: the binary and text parsers build it, the writers print it, the reader applies
// it. Parsing validates the whole description before anything else looks at it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "BinaryForm.h"
#include "DescriptionOrigin.h"
#include "SysUtils.h"

using TByteSpan = std::span<const std::uint8_t>;

enum TValueType : std::uint8_t {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String
};

// Flags of the prefix byte in front of an object record.
enum TFilerFlag : std::uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

// Where a record or value starts, as the origin names it (see TDescriptionOrigin).
AnsiString DescribePos(const TDescriptionPlace& pos, const TDescriptionOrigin& origin);

struct TFormProperty;

struct TFormItem {
  std::optional<std::int64_t> Index;
  std::vector<TFormProperty> Props;
  TDescriptionPlace Pos;
};

struct TFormValue {
  TValueType Type = vaNull;
  TDescriptionPlace Pos;  // where the value starts, for what refuses it
  // Integers; vaCurrency as the amount times 10000.
  std::int64_t Int = 0;
  // vaString, vaLString and vaIdent: Windows-1252 bytes; vaUTF8String: UTF-8 bytes;
  // vaWString: UTF-16LE bytes; vaBinary: the data; vaExtended, vaSingle, vaDate: the payload.
  AnsiString Bytes;
  std::vector<AnsiString> Elements;  // vaSet
  std::vector<TFormValue> List;      // vaList
  std::vector<TFormItem> Items;      // vaCollection
};

struct TFormProperty {
  AnsiString Name;  // dotted for nested objects: "Font.Height"
  TFormValue Value;
  TDescriptionPlace Pos;
};

struct TFormObject {
  std::uint8_t Flags = 0;
  std::int64_t ChildPos = 0;  // with ffChildPos
  AnsiString ClassName;
  AnsiString Name;
  std::vector<TFormProperty> Props;
  std::vector<TFormObject> Children;
  TDescriptionPlace Pos;
};

// Objects, lists and collections nest at most this deep, so hostile input cannot exhaust
// the stack of the recursive parsers and writers.
constexpr int kMaxFormDepth = 100;

// Both accept the 16-bit resource header in front of "TPF0"; text may begin with a UTF-8
// byte-order mark, after which literal characters are UTF-8 rather than Windows-1252.
bool LooksBinary(TByteSpan data);
// With problems given, a stream that does not read is told there, with its byte offset, and
// what was read before it is returned.
TFormObject ParseBinaryForm(TByteSpan data, const TDescriptionOrigin& origin = {},
                            const TProblemSink* problems = nullptr);  // EReadError
// With problems given, a syntax error of the text form is told there and the parser goes on,
// inside the object it was reading, at the next line that starts a property, an object or an
// end (past a merge conflict's block, which is one problem); what it read is returned.
TFormObject ParseTextForm(TByteSpan data, const TDescriptionOrigin& origin = {},
                          const TProblemSink* problems = nullptr);  // EParserError
TFormObject ParseForm(TByteSpan data, const TDescriptionOrigin& origin = {}, const TProblemSink* problems = nullptr);

// Text written by these writers reads back to the same records, so text → binary → text gives
// it back unchanged. Binary → text → binary gives back every stream that makes the encoding
// choices these writers make; where other writers chose otherwise the value comes back the
// same, the bytes not:
// - integers come back in the smallest width (a writer that stores a small Int64 property as
//   vaInt64 gets vaInt8..vaInt32), a vaLString of 255 bytes or fewer as a vaString, and a
//   vaIdent spelled True, False, nil or Null as its own tag;
// - a vaUTF8String comes back as a vaWString of the same characters, and a wide string of
//   ASCII alone as a vaString (files of the Unicode-era environments with such strings);
// - in a description whose names need the text's byte-order mark, an ANSI string with bytes
//   above 127 comes back as a vaWString of the same characters: after the mark no spelling
//   of such a character reads as an ANSI byte;
// - floats are spelled in the shortest form that reads back to the same bits, where the
//   classic writer prints 18 decimals: text it wrote reads as the value of those digits;
// - a description file's header names the root's class in capitals with flags 1030; a file
//   named or flagged otherwise, or with bytes after the stream, comes back with ours.

// lines, when given, gets the stream offset of each object and property record beside the
// line and column the record came from (records parsed from binary have none).
TBytes WriteBinaryForm(const TFormObject& root, TBinaryForm form = TBinaryForm::Stream, TLineMap* lines = nullptr);
// EWriteError for names text cannot hold. When a name, class, property name or identifier
// holds UTF-8 beyond ASCII, the text begins with the byte-order mark that says so.
AnsiString WriteTextForm(const TFormObject& root);
// One value as the text form spells it, on one line: where a file breaks a long string, a
// list, a collection or binary data, a space. Characters beyond ASCII are spelled #n as in a
// text with the byte-order mark, so values of the same characters spell the same whatever
// their string type. EWriteError as WriteTextForm; prop names the property in it.
AnsiString WriteTextValue(const TFormValue& value, const AnsiString& prop);

// Values travel as vaString up to 255 bytes, longer as vaLString; integers in the smallest
// width that holds them; text with characters beyond Windows-1252 as vaWString.
TFormValue StringValue(AnsiString text);
TFormValue WideStringValue(const std::u16string& units);
TFormValue IntegerValue(std::int64_t value);
TFormValue IdentValue(AnsiString ident);

// The characters of a string value in Windows-1252, each character the code page lacks as
// '?'; null when a vaWString or vaUTF8String is not validly encoded.
std::optional<AnsiString> StringValueToAnsi(const TFormValue& value);
// The UTF-16 code units of a vaWString, or of a vaUTF8String (null when its UTF-8 is broken).
std::optional<std::u16string> StringValueUnits(const TFormValue& value);
std::optional<unsigned char> UnicodeToAnsiChar(char32_t c);
// Windows-1252 as Unicode; the five bytes the code page leaves unassigned stand for the
// code points of the same number, as the system's conversion treats them.
char32_t AnsiToUnicodeChar(unsigned char c);
const char* ValueTypeName(TValueType type);
// A name or identifier from a description as an error message shows it: control bytes as
// #n, so that a NUL cannot cut the message short.
AnsiString Printable(const AnsiString& text);
