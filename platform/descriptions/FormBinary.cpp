// The binary object stream: "TPF0", object records, tagged values, all little-endian.

#include <algorithm>
#include <cstring>

#include "FormStream_p.h"

namespace {

// Every stream starts with these four bytes, after a resource header when it has one; LooksBinary
// checks three of them.
constexpr std::uint8_t kSignature[4] = {'T', 'P', 'F', '0'};

// Every read checks what is left first; a length is compared with the bytes left before
// anything is allocated for it.
class TByteReader {
 public:
  // The reader keeps a reference to origin, which must outlive it, and reads data in place.
  TByteReader(TByteSpan data, const TDescriptionOrigin& origin) : FData(data), FOrigin(origin) {}

  std::size_t Offset() const { return FPos; }
  std::size_t Left() const { return FData.size() - FPos; }
  TDescriptionPlace Here() const { return {.Offset = FPos}; }

  // FFailure is mutable so that const checks such as Need can fail; Parse hands it to the problem
  // sink after catching the throw.
  [[noreturn]] void Fail(const AnsiString& what, std::size_t at) const {
    FFailure = {.Code = TProblemCode::Syntax, .Message = what, .Place = {.Offset = at}};
    throw EReadError(what + " " + DescribePos(FFailure.Place, FOrigin));
  }
  // What the last failure said, and where.
  const TReadProblem& Failure() const { return FFailure; }
  void Need(std::size_t count, const char* what) const {
    // Compared with what is left rather than added to FPos, so a huge count cannot overflow.
    if (count > Left())
      Fail(AnsiString("Description ends inside ") + what + " (" + IntToStr(static_cast<long long>(count)) +
               " bytes needed, " + IntToStr(static_cast<long long>(Left())) + " left)",
           FPos);
  }
  std::uint8_t Peek(const char* what) const {
    Need(1, what);
    return FData[FPos];
  }
  std::uint8_t Byte(const char* what) {
    Need(1, what);
    return FData[FPos++];
  }
  AnsiString Bytes(std::size_t count, const char* what) {
    Need(count, what);
    AnsiString s(reinterpret_cast<const char*>(FData.data() + FPos), count);
    FPos += count;
    return s;
  }
  std::uint64_t Unsigned(std::size_t width, const char* what) {
    Need(width, what);
    std::uint64_t v = 0;
    // Little-endian: byte i goes to bits 8i and up, so the bytes 34 12 read as 0x1234.
    for (std::size_t i = 0; i < width; ++i) v |= static_cast<std::uint64_t>(FData[FPos + i]) << (8 * i);
    FPos += width;
    return v;
  }
  std::int64_t Signed(std::size_t width, const char* what) {
    std::uint64_t v = Unsigned(width, what);
    // Sign extension: width 2 reading 0xFFFE has its top bit set, the bits above 16 are filled,
    // and the result is -2. Width 8 needs none, and a shift by 64 would be undefined.
    if (width < 8 && (v >> (8 * width - 1)) != 0) v |= ~std::uint64_t{0} << (8 * width);
    return static_cast<std::int64_t>(v);
  }
  // One length byte, then that many bytes: 0 to 255 of them.
  AnsiString ShortStr(const char* what) { return Bytes(Byte(what), what); }
  // A 32-bit count of units of unitSize bytes, checked against the bytes left.
  std::size_t Count(std::size_t unitSize, const char* what) {
    std::size_t at = FPos;
    std::uint64_t count = Unsigned(4, what);
    // Counts above 0x7FFFFFFF are refused before the product, so count × unitSize cannot overflow.
    // The result is in bytes: a wide string of 3 units gives 6.
    if (count > 0x7FFFFFFF || count * unitSize > Left())
      Fail(AnsiString("Length ") + IntToStr(static_cast<long long>(count)) + " of " + what + " exceeds the " +
               IntToStr(static_cast<long long>(Left())) + " bytes left",
           at);
    return static_cast<std::size_t>(count * unitSize);
  }
  // Ends the data size bytes past here, so a read beyond a resource's declared size fails as the
  // end of the description would.
  void Limit(std::size_t size) { FData = FData.first(FPos + size); }

 private:
  TByteSpan FData;
  const TDescriptionOrigin& FOrigin;
  mutable TReadProblem FFailure;
  std::size_t FPos = 0;
};

class TBinaryParser {
 public:
  TBinaryParser(TByteSpan data, const TDescriptionOrigin& origin, const TProblemSink* problems)
      : In(data, origin), Problems(problems) {}

  // With problems to tell, a stream that does not read is told there, and what was read
  // before it is returned: a record's bytes say nothing of where the next one starts.
  TFormObject Parse() {
    // Outside the try, so what was read before a failure is still returned.
    TFormObject root;
    try {
      if (!In.Left()) In.Fail("Empty description", 0);
      // 0xFF as the first byte marks the description file form.
      if (In.Peek("the header") == 0xFF) SkipResourceHeader();
      std::size_t at = In.Offset();
      // The length check comes first, so input shorter than four bytes gets the signature message
      // rather than the end-of-data one.
      if (In.Left() < 4 || std::memcmp(In.Bytes(4, "the signature").data(), kSignature, 4) != 0)
        In.Fail("Not a form description: no TPF0 signature", at);
      // What follows the root record (padding of a resource) is not part of the description.
      ObjectInto(root, 0);
    } catch (const EReadError&) {
      // Without a sink, or when the sink says stop, the same EReadError goes on.
      if (!Problems || !(*Problems)(In.Failure())) throw;
      DropUnnamed(root);
    }
    return root;
  }

 private:
  // The record the stream broke off in, when it broke off before its class name.
  static void DropUnnamed(TFormObject& obj) {
    // Records are filled as they are appended, so only the last child at each level can be the
    // broken one. A record whose ClassName is still empty never got its name, since ObjectInto
    // sets it only after reading it.
    if (obj.Children.empty()) return;
    if (obj.Children.back().ClassName.empty())
      obj.Children.pop_back();
    else
      DropUnnamed(obj.Children.back());
  }

  // Skips 0xFF, the 2-byte type, the name (0xFF and a 2-byte number, or bytes up to a zero) and
  // the 2-byte flags. It then reads the 4-byte size that the stream must fit in.
  void SkipResourceHeader() {
    In.Byte("the resource header");
    In.Unsigned(2, "the resource type");
    if (In.Peek("the resource name") == 0xFF) {
      In.Byte("the resource name");
      In.Unsigned(2, "the resource name");
    } else {
      while (In.Byte("the resource name") != 0) {
      }
    }
    In.Unsigned(2, "the resource flags");
    std::size_t at = In.Offset();
    std::uint64_t size = In.Unsigned(4, "the resource size");
    if (size > In.Left())
      In.Fail("Resource size " + IntToStr(static_cast<long long>(size)) + " exceeds the " +
                  IntToStr(static_cast<long long>(In.Left())) + " bytes left",
              at);
    In.Limit(static_cast<std::size_t>(size));
  }

  void Deeper(int depth) const {
    // Bounds the recursion of ObjectInto and Value, so a deeply nested stream fails instead of
    // exhausting the stack.
    if (depth >= kMaxFormDepth)
      In.Fail("Description nested deeper than " + IntToStr(kMaxFormDepth) + " levels", In.Offset());
  }

  std::int64_t Int(const char* what) {
    std::size_t at = In.Offset();
    // The tag byte picks the width; any other tag fails at the tag's offset. Fail does not return.
    switch (In.Byte(what)) {
      case vaInt8:
        return In.Signed(1, what);
      case vaInt16:
        return In.Signed(2, what);
      case vaInt32:
        return In.Signed(4, what);
      default:
        In.Fail(AnsiString("Expected an integer for ") + what, at);
    }
  }

  // Into obj, so that what was read of it stays when the stream breaks off.
  void ObjectInto(TFormObject& obj, int depth) {
    Deeper(depth);
    obj.Pos = In.Here();
    std::uint8_t first = In.Peek("an object record");
    std::uint8_t flags = 0;
    std::int64_t childPos = 0;
    // A high nibble of all ones marks the flags prefix. The low nibble holds the flags, and a
    // child position follows as a tagged integer when ffChildPos is set.
    if ((first & 0xF0) == 0xF0) {
      flags = In.Byte("an object record") & 0x0F;
      if (flags & ffChildPos) childPos = Int("the child position");
    }
    std::size_t at = In.Offset();
    AnsiString className = In.ShortStr("a class name");
    if (className.empty()) In.Fail("Object record without a class name", at);
    // Set only once the class name is known, which DropUnnamed relies on.
    obj.Flags = flags;
    obj.ChildPos = childPos;
    obj.ClassName = std::move(className);
    obj.Name = In.ShortStr("an object name");
    Properties(obj.Props, depth, "the property list");
    // A zero byte ends the children; each child is read one level deeper.
    while (In.Peek("the child list") != 0) {
      obj.Children.emplace_back();
      ObjectInto(obj.Children.back(), depth + 1);
    }
    In.Byte("the child list");
  }

  void Properties(std::vector<TFormProperty>& props, int depth, const char* what) {
    for (;;) {
      TFormProperty p;
      p.Pos = In.Here();
      p.Name = In.ShortStr(what);
      // A zero length byte, read as an empty name, ends the list.
      if (p.Name.empty()) return;
      // The value counts one level below the record that holds it.
      p.Value = Value(depth + 1);
      props.push_back(std::move(p));
    }
  }

  TFormValue Value(int depth) {
    Deeper(depth);
    TFormValue v;
    v.Pos = In.Here();
    std::size_t at = In.Offset();
    v.Type = static_cast<TValueType>(In.Byte("a value"));
    switch (v.Type) {
      case vaNull:
      case vaFalse:
      case vaTrue:
      case vaNil:
        break;
      case vaList:
        while (In.Peek("a list") != 0) v.List.push_back(Value(depth + 1));
        In.Byte("a list");
        break;
      case vaInt8:
        v.Int = In.Signed(1, "an integer");
        break;
      case vaInt16:
        v.Int = In.Signed(2, "an integer");
        break;
      case vaInt32:
        v.Int = In.Signed(4, "an integer");
        break;
      case vaInt64:
        v.Int = In.Signed(8, "an integer");
        break;
      case vaCurrency:
        v.Int = In.Signed(8, "a currency value");
        break;
      case vaExtended:
        // Floating-point values and dates are kept as their raw bytes, undecoded.
        v.Bytes = In.Bytes(10, "a floating-point value");
        break;
      case vaSingle:
        v.Bytes = In.Bytes(4, "a floating-point value");
        break;
      case vaDate:
        v.Bytes = In.Bytes(8, "a date");
        break;
      case vaString:
      case vaIdent:
        v.Bytes = In.ShortStr(v.Type == vaIdent ? "an identifier" : "a string");
        break;
      case vaLString:
      case vaUTF8String:
        // Count checks the 4-byte length against the bytes left before Bytes allocates the string.
        v.Bytes = In.Bytes(In.Count(1, "a string"), "a string");
        break;
      case vaWString:
        // Count returns bytes, two per unit.
        v.Bytes = In.Bytes(In.Count(2, "a wide string"), "a wide string");
        break;
      case vaBinary:
        v.Bytes = In.Bytes(In.Count(1, "binary data"), "binary data");
        break;
      case vaSet:
        // Element names follow one another until an empty one.
        for (AnsiString e = In.ShortStr("a set"); !e.empty(); e = In.ShortStr("a set"))
          v.Elements.push_back(std::move(e));
        break;
      case vaCollection:
        while (In.Peek("a collection") != 0) {
          TFormItem item;
          item.Pos = In.Here();
          std::uint8_t tag = In.Peek("a collection item");
          // An item may start with a tagged integer index; its property list must then begin with
          // vaList.
          if (tag == vaInt8 || tag == vaInt16 || tag == vaInt32) item.Index = Int("the item index");
          std::size_t listAt = In.Offset();
          if (In.Byte("a collection item") != vaList) In.Fail("Collection item without its property list", listAt);
          Properties(item.Props, depth + 1, "a collection item");
          v.Items.push_back(std::move(item));
        }
        In.Byte("a collection");
        break;
      default:
        // Fail does not return, so only a known type reaches the return.
        In.Fail("Unknown value type " + IntToStr(v.Type), at);
    }
    return v;
  }

  TByteReader In;
  const TProblemSink* Problems;
};

class TBinaryWriter {
 public:
  explicit TBinaryWriter(TLineMap* lines) : Lines(lines) {}

  // Moves the bytes out; call it after Signature and Object.
  TBytes Take() { return std::move(Out); }

  void Signature() {
    for (std::uint8_t b : kSignature) Byte(b);
  }

  // Writes what ObjectInto reads: the optional flags prefix, class name, object name, properties,
  // children, and the zero that ends them.
  void Object(const TFormObject& obj) {
    Note(obj.Pos);
    // A class name's length byte of 0xF0 or more would read as the flags prefix: such a
    // name gets a prefix of its own, with no flags, which readers take as none.
    if (obj.Flags || obj.ClassName.size() >= 0xF0) {
      Byte(0xF0 | obj.Flags);
      // Written with the smallest integer tag that holds it.
      if (obj.Flags & ffChildPos) Value(IntegerValue(obj.ChildPos));
    }
    ShortStr(obj.ClassName);
    ShortStr(obj.Name);
    Properties(obj.Props);
    for (const TFormObject& child : obj.Children) Object(child);
    Byte(0);
  }

 private:
  // Where the record that starts here came from in the text.
  void Note(const TDescriptionPlace& pos) {
    // Only places from a text (Line above 0) are noted. Offsets count from the signature, and
    // WriteBinaryForm moves them past a resource header.
    if (Lines && pos.Line > 0) Lines->Entries.push_back({.Offset = Out.size(), .Line = pos.Line, .Column = pos.Column});
  }
  void Byte(std::uint8_t b) { Out.push_back(b); }
  void Unsigned(std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Raw(const AnsiString& s) { Out.insert(Out.end(), s.begin(), s.end()); }
  void ShortStr(const AnsiString& s) {
    // A length byte holds at most 255, so a longer name cannot be written; the message shows its
    // first 64 characters.
    if (s.size() > 255) throw EWriteError("Name too long for a form description: " + s.substr(0, 64) + "...");
    Byte(static_cast<std::uint8_t>(s.size()));
    Raw(s);
  }
  void Counted(const AnsiString& s, std::size_t unitSize) {
    // The count is of units, so a wide string's byte length is halved.
    Unsigned(s.size() / unitSize, 4);
    Raw(s);
  }

  void Properties(const std::vector<TFormProperty>& props) {
    for (const TFormProperty& p : props) {
      Note(p.Pos);
      ShortStr(p.Name);
      Value(p.Value);
    }
    Byte(0);
  }

  void Value(const TFormValue& v) {
    // The tag, then its payload. Null, false, true and nil have none, and neither does any tag the
    // switch does not list.
    Byte(v.Type);
    switch (v.Type) {
      case vaList:
        for (const TFormValue& e : v.List) Value(e);
        Byte(0);
        break;
      case vaInt8:
        // Only the low bytes are written: -2 in one byte is 0xFE, which Signed reads back as -2.
        Unsigned(static_cast<std::uint64_t>(v.Int), 1);
        break;
      case vaInt16:
        Unsigned(static_cast<std::uint64_t>(v.Int), 2);
        break;
      case vaInt32:
        Unsigned(static_cast<std::uint64_t>(v.Int), 4);
        break;
      case vaInt64:
      case vaCurrency:
        Unsigned(static_cast<std::uint64_t>(v.Int), 8);
        break;
      case vaExtended:
      case vaSingle:
      case vaDate:
        Raw(v.Bytes);
        break;
      case vaString:
      case vaIdent:
        ShortStr(v.Bytes);
        break;
      case vaLString:
      case vaUTF8String:
      case vaBinary:
        Counted(v.Bytes, 1);
        break;
      case vaWString:
        Counted(v.Bytes, 2);
        break;
      case vaSet:
        for (const AnsiString& e : v.Elements) ShortStr(e);
        Byte(0);
        break;
      case vaCollection:
        for (const TFormItem& item : v.Items) {
          // The index only when the item has one, as the reader accepts either.
          if (item.Index) Value(IntegerValue(*item.Index));
          Byte(vaList);
          Properties(item.Props);
        }
        Byte(0);
        break;
      default:
        break;
    }
  }

  TLineMap* Lines;
  TBytes Out;
};

}  // namespace

namespace {

// Unnamed: "at byte 12" or "at line 3, column 5".
AnsiString Describe(const TDescriptionPlace& pos) {
  if (pos.Line == 0) return "at byte " + IntToStr(static_cast<long long>(pos.Offset));
  return "at line " + IntToStr(pos.Line) + ", column " + IntToStr(pos.Column);
}

AnsiString LineAndColumn(int line, int column) { return IntToStr(line) + ":" + IntToStr(column); }

// The record a stream offset lies in: the last one that starts at or before it.
const TLineMap::TEntry* EntryAt(const TLineMap& map, std::size_t offset) {
  // Finds the first entry starting after offset; the one before it holds offset. E.g. with entries
  // at 4 and 30, offset 12 finds the one at 30 and returns the one at 4, while offset 2 has none.
  // This needs entries in ascending order, as ReadLineMap enforces.
  auto after = std::upper_bound(map.Entries.begin(), map.Entries.end(), offset,
                                [](std::size_t o, const TLineMap::TEntry& e) { return o < e.Offset; });
  return after == map.Entries.begin() ? nullptr : &*(after - 1);
}

}  // namespace

AnsiString DescribePos(const TDescriptionPlace& pos, const TDescriptionOrigin& origin) {
  if (origin.Name.empty()) return Describe(pos);
  if (pos.Line > 0) {
    if (origin.IsResource) return Describe(pos) + " of resource " + origin.Name;
    return "at " + FileNameToUtf8(origin.Name) + ":" + LineAndColumn(pos.Line, pos.Column);
  }
  // A byte offset before the map's first entry falls through to the byte form.
  if (origin.Lines)
    if (const TLineMap::TEntry* e = EntryAt(*origin.Lines, pos.Offset))
      return "at " + origin.Lines->File + ":" + LineAndColumn(e->Line, e->Column) + " (resource " + origin.Name + ")";
  return Describe(pos) + " of " + (origin.IsResource ? "resource " + origin.Name : FileNameToUtf8(origin.Name));
}

// A text begins with object, inherited or inline, so "TPF" with another signature byte
// is a binary stream of a kind this reader refuses with a clear message.
bool LooksBinary(TByteSpan data) {
  // 0xFF starts the resource header of the file form.
  if (!data.empty() && data[0] == 0xFF) return true;
  return data.size() >= 3 && std::memcmp(data.data(), kSignature, 3) == 0;
}

TFormObject ParseBinaryForm(TByteSpan data, const TDescriptionOrigin& origin, const TProblemSink* problems) {
  return TBinaryParser(data, origin, problems).Parse();
}

TBytes WriteBinaryForm(const TFormObject& root, TBinaryForm form, TLineMap* lines) {
  TBinaryWriter w(lines);
  w.Signature();
  w.Object(root);
  TBytes stream = w.Take();
  if (form == TBinaryForm::Stream) return stream;
  // FF, type 10 (RCDATA), the name, flags 1030 (moveable, pure, discardable), the size.
  AnsiString name = UpperCase(root.ClassName);
  // A zero byte would end the zero-terminated name early.
  if (name.find('\0') != AnsiString::npos)
    throw EWriteError("The class name " + Printable(name) + " cannot name a resource");
  TBytes file = {0xFF, 0x0A, 0x00};
  file.insert(file.end(), name.begin(), name.end());
  file.insert(file.end(), {0x00, 0x30, 0x10});
  // The stream's size, little-endian, in four bytes.
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(stream.size() >> (8 * i)));
  if (lines)
    for (TLineMap::TEntry& e : lines->Entries) e.Offset += file.size();
  file.insert(file.end(), stream.begin(), stream.end());
  return file;
}

TFormValue IntegerValue(std::int64_t value) {
  TFormValue v;
  v.Int = value;
  // The smallest tag that holds the value: 127 is vaInt8, 128 is vaInt16, -40000 is vaInt32.
  if (value >= INT8_MIN && value <= INT8_MAX)
    v.Type = vaInt8;
  else if (value >= INT16_MIN && value <= INT16_MAX)
    v.Type = vaInt16;
  else if (value >= INT32_MIN && value <= INT32_MAX)
    v.Type = vaInt32;
  else
    v.Type = vaInt64;
  return v;
}

TFormValue StringValue(AnsiString text) {
  TFormValue v;
  // A short string's length byte holds at most 255; longer text needs the 4-byte count of
  // vaLString.
  v.Type = text.size() <= 255 ? vaString : vaLString;
  v.Bytes = std::move(text);
  return v;
}

TFormValue IdentValue(AnsiString ident) {
  TFormValue v;
  v.Type = vaIdent;
  v.Bytes = std::move(ident);
  return v;
}

TFormValue WideStringValue(const std::u16string& units) {
  TFormValue v;
  v.Type = vaWString;
  for (char16_t u : units) {
    // Low byte first: U+20AC becomes AC 20.
    v.Bytes += static_cast<char>(u & 0xFF);
    v.Bytes += static_cast<char>(u >> 8);
  }
  return v;
}

char32_t AnsiToUnicodeChar(unsigned char c) {
  char32_t u = AnsiCharToUnicode(c);
  // A byte the conversion has no character for (0xFFFD) keeps its own value.
  return u == 0xFFFD ? c : u;
}

std::optional<unsigned char> UnicodeToAnsiChar(char32_t c) {
  // Below 0x80, and from 0xA0 to 0xFF, a character is taken as the same byte. Others are looked
  // for among the bytes 0x80 to 0x9F, and none found gives null.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (unsigned b = 0x80; b < 0xA0; ++b)
    if (AnsiToUnicodeChar(static_cast<unsigned char>(b)) == c) return static_cast<unsigned char>(b);
  return std::nullopt;
}

std::optional<std::u16string> StringValueUnits(const TFormValue& value) {
  std::u16string units;
  if (value.Type == vaWString) {
    // Little-endian byte pairs; an odd last byte is ignored.
    for (std::size_t i = 0; i + 1 < value.Bytes.size(); i += 2)
      units += static_cast<char16_t>(static_cast<unsigned char>(value.Bytes[i]) |
                                     static_cast<unsigned char>(value.Bytes[i + 1]) << 8);
    return units;
  }
  // Short and long 8-bit strings give null here; StringValueToAnsi takes them before calling.
  if (value.Type != vaUTF8String) return std::nullopt;
  auto chars = Utf8ToChars(value.Bytes);
  if (!chars) return std::nullopt;
  for (char32_t c : *chars) {
    if (c < 0x10000) {
      units += static_cast<char16_t>(c);
    } else {
      // A surrogate pair: U+1F600 less 0x10000 is 0xF600, giving 0xD83D and 0xDE00.
      units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return units;
}

// As the system converts Unicode to the Windows-1252 code page: a character the code page
// lacks becomes its default character '?', and so does each half of a broken surrogate pair
// of a wide string. Only UTF-8 that is not UTF-8 at all is refused.
std::optional<AnsiString> StringValueToAnsi(const TFormValue& value) {
  // 8-bit strings come back byte for byte.
  if (value.Type == vaString || value.Type == vaLString) return value.Bytes;
  auto units = StringValueUnits(value);
  if (!units) return std::nullopt;
  AnsiString out;
  for (std::size_t i = 0; i < units->size(); ++i) {
    char32_t c = (*units)[i];
    bool pair =
        c >= 0xD800 && c <= 0xDBFF && i + 1 < units->size() && (*units)[i + 1] >= 0xDC00 && (*units)[i + 1] <= 0xDFFF;
    // A whole pair is consumed as one character and, having no code page byte, gives a single '?'.
    if (pair) ++i;
    auto b = pair ? std::nullopt : UnicodeToAnsiChar(c);
    out += b ? static_cast<char>(*b) : '?';
  }
  return out;
}

AnsiString Printable(const AnsiString& text) {
  AnsiString out;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    // Control characters become '#' and their code, so a tab becomes "#9"; bytes from 0x80 up are
    // kept.
    if (c < 0x20 || c == 0x7F) {
      out += '#';
      out += IntToStr(c);
    } else {
      out += ch;
    }
  }
  return out;
}

const char* ValueTypeName(TValueType type) {
  // Noun phrases with their article, one for each kind; the integer tags share one, as do the
  // string tags.
  switch (type) {
    case vaNull:
      return "Null";
    case vaList:
      return "a list";
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
      return "an integer";
    case vaExtended:
    case vaSingle:
      return "a floating-point number";
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String:
      return "a string";
    case vaIdent:
      return "an identifier";
    case vaFalse:
    case vaTrue:
      return "a boolean";
    case vaBinary:
      return "binary data";
    case vaSet:
      return "a set";
    case vaNil:
      return "nil";
    case vaCollection:
      return "a collection";
    case vaCurrency:
      return "a currency value";
    case vaDate:
      return "a date";
  }
  // Reached by a value outside the listed enumerators.
  return "an unknown value";
}
