// The text form: "object Name: TClass", property lines, "end"; its tokenizer, its parser
// and a writer in the classic layout (two-space indentation, strings in 64-character pieces
// joined by " +", binary data as 32 bytes per line with "}" right after the last digits).

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "FormStream_p.h"

namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "vaExtended values are the x87 80-bit format of long double");

bool IsAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
int HexDigit(int c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

enum class TTok { End, Ident, Integer, Float, String, Binary, Symbol };

struct TToken {
  TTok Kind = TTok::End;
  AnsiString Text;  // Ident: the name; String: Windows-1252 bytes; Binary: the data; Symbol: the char
  // String: the text as UTF-16, and whether it must stay so: a #n above 127, or a literal
  // character after the byte-order mark, spells a Unicode character.
  std::u16string Wide;
  bool IsWide = false;
  TFormValue Number;
  TDescriptionPlace Pos;
  std::size_t LineStart = 0;  // of the line Pos is on
  bool FirstOnLine = false;
};

void AppendUnit(std::u16string& units, char32_t c) {
  if (c < 0x10000) {
    units += static_cast<char16_t>(c);
  } else {
    units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}

// Names in the text form may hold any non-ASCII UTF-8 character.
constexpr TIdentLetters kNameLetters = TIdentLetters::AsciiAndUtf8;

class TTokenizer {
 public:
  TTokenizer(TByteSpan data, const TDescriptionOrigin& origin) : FData(data), FOrigin(origin) {
    if (FData.size() >= 3 && FData[0] == 0xEF && FData[1] == 0xBB && FData[2] == 0xBF) {
      FPos = FLineStart = 3;
      FUtf8 = true;
    }
    Next();
  }

  const TToken& Current() const { return FTok; }

  [[noreturn]] void Fail(const AnsiString& what, const TDescriptionPlace& at) const {
    FFailure = {.Code = TProblemCode::Syntax, .Message = what, .Place = at};
    throw EParserError(what + " " + DescribePos(at, FOrigin));
  }
  // What the last failure said, and where.
  const TReadProblem& Failure() const { return FFailure; }

  // A merge conflict's first marker at the start of the current token's line.
  bool AtConflict() const { return FTok.Pos.Column == 1 && LineStartsWith(FTok.Pos.Offset, "<<<<<<<"); }
  [[noreturn]] void FailConflict() {
    FInConflict = true;
    Fail("Unresolved merge conflict: the lines from <<<<<<< to >>>>>>> hold two versions; keep one", FTok.Pos);
  }

  // After a syntax error on line: on to the first later line that starts with a property
  // (a name and '=' or '.'), an object or an 'end'; the end of the text if none does. After a
  // merge conflict, past its last marker. Never back to where it resumed before, so that
  // every call moves on.
  void Resync(int line) {
    // The first word of a later line may start anew itself: "Top" of "Left =" and "Top = 1".
    if (FTok.FirstOnLine && FTok.Pos.Line > line && FTok.Pos.Offset > FResumedAt && CanStartAnew()) {
      FResumedAt = FTok.Pos.Offset;
      return;
    }
    // From the current token, not from what the tokenizer read past it.
    if (FTok.Kind != TTok::End && FTok.Pos.Offset < FPos) {
      FPos = FTok.Pos.Offset;
      FLine = FTok.Pos.Line;
      FLineStart = FTok.LineStart;
    }
    if (FInConflict) {
      FInConflict = false;
      while (FPos < FData.size() && !(FPos == FLineStart && LineStartsWith(FPos, ">>>>>>>"))) Advance();
      line = FLine;
    }
    for (;;) {
      while (FPos < FData.size() && FLine <= line) Advance();
      try {
        Next();
      } catch (const EParserError&) {
        line = FLine;
        continue;
      }
      if (FTok.Kind == TTok::End) return;
      if (FTok.Pos.Offset > FResumedAt && CanStartAnew()) {
        FResumedAt = FTok.Pos.Offset;
        return;
      }
      line = FTok.Pos.Line;
    }
  }
  [[noreturn]] void Fail(const AnsiString& what) const { Fail(what, Here()); }

  // Just after the token before the current one: where what is missing from its line goes.
  const TDescriptionPlace& AfterPrevious() const { return FPrevEnd; }

  void Next() {
    FPrevEnd = Here();
    SkipBlanks();
    FTok = TToken{};
    FTok.Pos = Here();
    FTok.LineStart = FLineStart;
    FTok.FirstOnLine = FTok.Pos.Line > FPrevEnd.Line || FPrevEnd.Offset == FTok.LineStart;
    int c = Peek();
    if (c < 0) return;
    if (std::size_t n = IdentCharLength(View(), FPos, true, kNameLetters)) {
      const std::size_t start = FPos;
      for (FPos += n; (n = IdentCharLength(View(), FPos, false, kNameLetters));) FPos += n;
      FTok.Kind = TTok::Ident;
      FTok.Text.assign(reinterpret_cast<const char*>(FData.data() + start), FPos - start);
    } else if (IsDigit(c) || c == '$' || (c == '-' && IsDigit(Peek(1)))) {
      Number();
    } else if (c == '\'' || c == '#') {
      String();
    } else if (c == '{') {
      Binary();
    } else if (c != 0 && std::strchr("=:[](),.<>+", c)) {
      ++FPos;
      FTok.Kind = TTok::Symbol;
      FTok.Text = static_cast<char>(c);
    } else {
      Fail(c < 0x20 || c >= 0x7F ? "Unexpected character #" + IntToStr(c)
                                 : "Unexpected character '" + AnsiString(1, static_cast<char>(c)) + "'");
    }
  }

 private:
  bool CanStartAnew() const {
    if (FTok.Kind != TTok::Ident) return false;
    if (SameText(FTok.Text, "end") || SameText(FTok.Text, "object") || SameText(FTok.Text, "inherited") ||
        SameText(FTok.Text, "inline"))
      return true;
    std::size_t at = FPos;
    while (at < FData.size() && (FData[at] == ' ' || FData[at] == '\t')) ++at;
    return at < FData.size() && (FData[at] == '=' || FData[at] == '.');
  }
  bool LineStartsWith(std::size_t at, std::string_view marker) const { return View().substr(at).starts_with(marker); }
  void Advance() {
    const int c = FData[FPos++];
    if (c == '\n' || (c == '\r' && Peek() != '\n')) {
      ++FLine;
      FLineStart = FPos;
    }
  }

  std::string_view View() const { return {reinterpret_cast<const char*>(FData.data()), FData.size()}; }
  int Peek(std::size_t ahead = 0) const { return FPos + ahead < FData.size() ? FData[FPos + ahead] : -1; }
  TDescriptionPlace Here() const { return {.Offset = FPos, .Line = FLine, .Column = Column()}; }
  // Characters, not bytes, in UTF-8 text; counted on from the last column asked for on the
  // line, so that a long line is not counted over for every token.
  int Column() const {
    if (!FUtf8) return static_cast<int>(FPos - FLineStart) + 1;
    if (FCountedLineStart != FLineStart || FCountedTo > FPos) {
      FCountedLineStart = FCountedTo = FLineStart;
      FCounted = 0;
    }
    for (; FCountedTo < FPos; ++FCountedTo)
      if ((FData[FCountedTo] & 0xC0) != 0x80) ++FCounted;
    return FCounted + 1;
  }
  void SkipBlanks() {
    for (int c = Peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = Peek()) Advance();
  }

  void Number() {
    std::size_t start = FPos;
    if (Peek() == '$') {
      ++FPos;
      std::uint64_t v = 0;
      int digits = 0;
      for (int d; (d = HexDigit(Peek())) >= 0; ++FPos, ++digits) {
        if (v >> 60) Fail("Hexadecimal number too large", FTok.Pos);
        v = (v << 4) | static_cast<unsigned>(d);
      }
      if (!digits) Fail("Hexadecimal digits expected after $", FTok.Pos);
      FTok.Kind = TTok::Integer;
      FTok.Number = IntegerValue(static_cast<std::int64_t>(v));
      EndOfNumber();
      return;
    }
    if (Peek() == '-') ++FPos;
    while (IsDigit(Peek())) ++FPos;
    // "2." is a float with nothing after the point.
    bool point = Peek() == '.';
    if (point) {
      ++FPos;
      while (IsDigit(Peek())) ++FPos;
    }
    bool exponent = (Peek() == 'e' || Peek() == 'E') &&
                    (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))));
    if (exponent) {
      FPos += 2;
      while (IsDigit(Peek())) ++FPos;
    }
    const char* first = reinterpret_cast<const char*>(FData.data() + start);
    const char* last = reinterpret_cast<const char*>(FData.data() + FPos);
    // A type suffix makes a number without a point a float as well: 640s, 34700d, 25000c.
    int suffix = Peek() >= 'A' && Peek() <= 'Z' ? Peek() + ('a' - 'A') : Peek();
    bool typed = suffix == 's' || suffix == 'd' || suffix == 'c';
    if (typed) ++FPos;
    if (!point && !exponent && !typed) {
      std::int64_t v = 0;
      auto [end, ec] = std::from_chars(first, last, v);
      if (ec != std::errc() || end != last) Fail("Integer out of range", FTok.Pos);
      FTok.Kind = TTok::Integer;
      FTok.Number = IntegerValue(v);
      EndOfNumber();
      return;
    }
    FTok.Kind = TTok::Float;
    if (suffix == 'c') {
      FTok.Number.Type = vaCurrency;
      FTok.Number.Int = Currency(first, last, point || exponent);
    } else if (suffix == 's') {
      Float<float>(first, last, vaSingle);
    } else if (suffix == 'd') {
      Float<double>(first, last, vaDate);
    } else {
      Float<long double>(first, last, vaExtended);
    }
    EndOfNumber();
  }

  // Parsed straight into the stored type, so that the shortest text of a value gives it back.
  template <class T>
  void Float(const char* first, const char* last, TValueType type) {
    T v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last) Fail("Number out of range", FTok.Pos);
    FTok.Number.Type = type;
    FTok.Number.Bytes.assign(reinterpret_cast<const char*>(&v), type == vaExtended ? 10 : sizeof v);
  }

  // The number before "c" is the stored value, the amount times 10000: 25000c is 2.5. One
  // with a fraction is rounded to the nearest stored value.
  std::int64_t Currency(const char* first, const char* last, bool fraction) {
    std::int64_t raw = 0;
    if (!fraction) {
      auto [end, ec] = std::from_chars(first, last, raw);
      if (ec != std::errc() || end != last) Fail("Currency value out of range", FTok.Pos);
      return raw;
    }
    long double v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || !(v > -9.2e18L && v < 9.2e18L))
      Fail("Currency value out of range", FTok.Pos);
    return std::llround(v);
  }

  void EndOfNumber() {
    if (IsAlpha(Peek()) || IsDigit(Peek()) || Peek() == '.') Fail("Invalid number", FTok.Pos);
  }

  // Quoted segments and #n codes written next to each other form one string.
  void String() {
    FTok.Kind = TTok::String;
    for (;;) {
      if (Peek() == '\'') {
        ++FPos;
        for (;;) {
          int c = Peek();
          if (c < 0 || c == '\r' || c == '\n') Fail("Unterminated string", FTok.Pos);
          if (c == '\'' && Peek(1) != '\'') {
            ++FPos;
            break;
          }
          if (c >= 0x80 && FUtf8) {
            Utf8Literal();
          } else {
            FPos += c == '\'' ? 2 : 1;
            FTok.Text += static_cast<char>(c);
            AppendUnit(FTok.Wide, AnsiToUnicodeChar(static_cast<unsigned char>(c)));
          }
        }
      } else if (Peek() == '#') {
        TDescriptionPlace at = Here();
        ++FPos;
        std::uint32_t code = 0;
        int digits = 0;
        bool hex = Peek() == '$';
        if (hex) ++FPos;
        for (int d; (d = hex ? HexDigit(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1)) >= 0; ++FPos, ++digits) {
          code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
          if (code > 0x10FFFF) Fail("Character code too large", at);
        }
        if (!digits) Fail("Character code expected after #", at);
        // #0..#127 are ASCII in either kind of string; above, a code is a Unicode character
        // (#128 is U+0080, not the euro sign of Windows-1252), and the string is wide.
        if (code > 127) FTok.IsWide = true;
        FTok.Text += static_cast<char>(code & 0xFF);
        AppendUnit(FTok.Wide, code);
      } else {
        return;
      }
    }
  }

  // A literal character after the byte-order mark: UTF-8.
  void Utf8Literal() {
    TDescriptionPlace at = Here();
    auto c = DecodeUtf8Char(View(), FPos);
    if (!c) Fail("Invalid UTF-8 in a string", at);
    FTok.IsWide = true;
    AppendUnit(FTok.Wide, *c);
  }

  void Binary() {
    FTok.Kind = TTok::Binary;
    ++FPos;
    for (;;) {
      SkipBlanks();
      int c = Peek();
      if (c == '}') {
        ++FPos;
        return;
      }
      int hi = HexDigit(c), lo = HexDigit(Peek(1));
      if (c < 0) Fail("Unterminated binary data", FTok.Pos);
      if (hi < 0 || lo < 0) Fail("Invalid hexadecimal digits in binary data");
      FTok.Text += static_cast<char>(hi * 16 + lo);
      FPos += 2;
    }
  }

  TByteSpan FData;
  const TDescriptionOrigin& FOrigin;
  mutable TReadProblem FFailure;
  std::size_t FPos = 0;
  std::size_t FLineStart = 0;
  int FLine = 1;
  bool FUtf8 = false;
  bool FInConflict = false;    // the last failure was a merge conflict's marker
  std::size_t FResumedAt = 0;  // where the last Resync went on
  TDescriptionPlace FPrevEnd;
  mutable std::size_t FCountedLineStart = 0, FCountedTo = 0;
  mutable int FCounted = 0;
  TToken FTok;
};

class TTextParser {
 public:
  TTextParser(TByteSpan data, const TDescriptionOrigin& origin, const TProblemSink* problems)
      : In(data, origin), Problems(problems) {}

  TFormObject Parse() {
    TFormObject root;
    if (!Recovering([&] { ObjectInto(root, 0); })) return root;
    if (Tok().Kind != TTok::End) Recovering([&] { In.Fail("Text after the end of the root object", Tok().Pos); });
    return root;
  }

 private:
  // Runs part; with problems to tell, a syntax error in it is told and the text read on
  // from the next line that can start anew. False then.
  template <class F>
  bool Recovering(F&& part) {
    if (!Problems) {
      part();
      return true;
    }
    try {
      part();
      return true;
    } catch (const EParserError&) {
      if (!(*Problems)(In.Failure())) throw;
      In.Resync(In.Failure().Place.Line);
      return false;
    }
  }

  const TToken& Tok() const { return In.Current(); }
  bool IsSymbol(char c) const { return Tok().Kind == TTok::Symbol && Tok().Text[0] == c; }
  bool IsWord(const char* word) const { return Tok().Kind == TTok::Ident && SameText(Tok().Text, word); }
  bool IsObjectStart() const { return IsWord("object") || IsWord("inherited") || IsWord("inline"); }

  // What a line lacks is missing at its end, not at the next line's start.
  TDescriptionPlace WhereMissing() const { return Tok().FirstOnLine ? In.AfterPrevious() : Tok().Pos; }

  void Expect(char c) {
    if (!IsSymbol(c)) In.Fail(AnsiString("'") + c + "' expected", WhereMissing());
    In.Next();
  }
  AnsiString Ident(const char* what) {
    if (Tok().Kind != TTok::Ident) In.Fail(AnsiString(what) + " expected", WhereMissing());
    AnsiString name = Tok().Text;
    In.Next();
    return name;
  }
  AnsiString DottedIdent(const char* what) {
    AnsiString name = Ident(what);
    while (IsSymbol('.')) {
      In.Next();
      name += "." + Ident(what);
    }
    return name;
  }
  std::int64_t Integer() {
    if (Tok().Kind != TTok::Integer) In.Fail("Integer expected", WhereMissing());
    std::int64_t v = Tok().Number.Int;
    In.Next();
    return v;
  }
  void Deeper(int depth) const {
    if (depth >= kMaxFormDepth)
      In.Fail("Description nested deeper than " + IntToStr(kMaxFormDepth) + " levels", Tok().Pos);
  }

  void Header(TFormObject& obj) {
    if (IsWord("inherited"))
      obj.Flags = ffInherited;
    else if (IsWord("inline"))
      obj.Flags = ffInline;
    else if (!IsWord("object"))
      In.Fail("'object' expected", Tok().Pos);
    In.Next();
    obj.ClassName = Ident("Class name");
    if (IsSymbol(':')) {
      In.Next();
      obj.Name = std::move(obj.ClassName);
      obj.ClassName = Ident("Class name");
    }
    if (IsSymbol('[')) {
      In.Next();
      obj.Flags |= ffChildPos;
      obj.ChildPos = Integer();
      Expect(']');
    }
  }

  // Into obj, so that what was read of it stays when a syntax error is told and read past.
  void ObjectInto(TFormObject& obj, int depth) {
    Deeper(depth);
    obj.Pos = Tok().Pos;
    // A header that does not read still has its body: read past, it would be its parent's.
    Recovering([&] { Header(obj); });
    // What does not read is told and read past here, inside this object, so that its
    // parents read on as before.
    while (!IsWord("end")) {
      if (Tok().Kind == TTok::End) {
        // One open object is reported: those around it lost their 'end' to it.
        if (!OpenReported) {
          OpenReported = true;
          Recovering([&] {
            In.Fail(Printable(obj.Name.empty() ? obj.ClassName : obj.Name) + ", begun at line " +
                        IntToStr(obj.Pos.Line) + ", has no 'end'",
                    Tok().Pos);
          });
        }
        return;
      }
      if (In.AtConflict()) {
        Recovering([&] { In.FailConflict(); });
      } else if (IsObjectStart()) {
        obj.Children.emplace_back();
        Recovering([&] { ObjectInto(obj.Children.back(), depth + 1); });
        // A header that did not read leaves nothing to create.
        if (obj.Children.back().ClassName.empty()) obj.Children.pop_back();
      } else if (Tok().Kind == TTok::Ident && obj.Children.empty()) {
        Recovering([&] { obj.Props.push_back(Property(depth)); });
      } else {
        Recovering([&] {
          In.Fail(obj.Children.empty() ? "Property, 'object' or 'end' expected" : "'object' or 'end' expected",
                  Tok().Pos);
        });
      }
    }
    In.Next();
  }

  TFormProperty Property(int depth) {
    TFormProperty p;
    p.Pos = Tok().Pos;
    p.Name = DottedIdent("Property name");
    Expect('=');
    // A long string or binary data may begin on the next line; a name there starts what is
    // read after this mistake.
    if (Tok().Kind == TTok::End || (Tok().Kind == TTok::Ident && Tok().FirstOnLine))
      In.Fail("Value expected after '='", In.AfterPrevious());
    p.Value = Value(depth + 1);
    return p;
  }

  TFormValue Value(int depth) {
    const TDescriptionPlace at = Tok().Pos;
    TFormValue v = BareValue(depth);
    v.Pos = at;
    return v;
  }

  TFormValue BareValue(int depth) {
    Deeper(depth);
    TFormValue v;
    switch (Tok().Kind) {
      case TTok::Integer:
      case TTok::Float:
        v = Tok().Number;
        In.Next();
        return v;
      case TTok::String: {
        AnsiString text = Tok().Text;
        std::u16string wide = Tok().Wide;
        bool isWide = Tok().IsWide;
        In.Next();
        while (IsSymbol('+')) {
          In.Next();
          if (Tok().Kind != TTok::String) In.Fail("String expected after '+'", Tok().Pos);
          text += Tok().Text;
          wide += Tok().Wide;
          isWide = isWide || Tok().IsWide;
          In.Next();
        }
        return isWide ? WideStringValue(wide) : StringValue(std::move(text));
      }
      case TTok::Binary:
        v.Type = vaBinary;
        v.Bytes = Tok().Text;
        In.Next();
        return v;
      case TTok::Ident: {
        AnsiString ident = DottedIdent("Identifier");
        if (SameText(ident, "True"))
          v.Type = vaTrue;
        else if (SameText(ident, "False"))
          v.Type = vaFalse;
        else if (SameText(ident, "nil"))
          v.Type = vaNil;
        else if (SameText(ident, "Null"))
          v.Type = vaNull;
        else
          v = IdentValue(std::move(ident));
        return v;
      }
      default:
        break;
    }
    if (IsSymbol('[')) {
      In.Next();
      v.Type = vaSet;
      if (!IsSymbol(']')) {
        v.Elements.push_back(Ident("Set element"));
        while (IsSymbol(',')) {
          In.Next();
          v.Elements.push_back(Ident("Set element"));
        }
      }
      Expect(']');
    } else if (IsSymbol('(')) {
      In.Next();
      v.Type = vaList;
      while (!IsSymbol(')')) {
        TDescriptionPlace at = Tok().Pos;
        v.List.push_back(Value(depth + 1));
        // Its tag 0 would end the list in the binary stream.
        if (v.List.back().Type == vaNull) In.Fail("Null cannot be an element of a list", at);
      }
      In.Next();
    } else if (IsSymbol('<')) {
      In.Next();
      v.Type = vaCollection;
      while (IsWord("item")) {
        TFormItem item;
        item.Pos = Tok().Pos;
        In.Next();
        if (IsSymbol('[')) {
          In.Next();
          item.Index = Integer();
          Expect(']');
        }
        while (Tok().Kind == TTok::Ident && !IsWord("end")) item.Props.push_back(Property(depth + 1));
        if (!IsWord("end")) In.Fail("Property or 'end' expected", Tok().Pos);
        In.Next();
        v.Items.push_back(std::move(item));
      }
      Expect('>');
    } else {
      In.Fail("Value expected", Tok().Pos);
    }
    return v;
  }

  TTokenizer In;
  const TProblemSink* Problems;
  bool OpenReported = false;
};

// What the writer spells: bytes of an ANSI string, or characters of a wide one (a lone
// surrogate as its code unit, so that the text gives back the very same units).
struct TSpelled {
  std::u32string Chars;
  char32_t QuotableBelow;  // from here on #n
};

// Bytes above 127 of an ANSI string are quoted as they are, unless the text is UTF-8: then
// they are its characters, spelled #n, which reads back as a wide string of the same text.
TSpelled AnsiChars(const AnsiString& s, bool utf8Text) {
  if (utf8Text) {
    TSpelled out{{}, 0x7F};
    for (char c : s) out.Chars += AnsiToUnicodeChar(static_cast<unsigned char>(c));
    return out;
  }
  TSpelled out{{}, 0x100};
  for (char c : s) out.Chars += static_cast<unsigned char>(c);
  return out;
}

TSpelled WideChars(const std::u16string& units) {
  TSpelled out{{}, 0x7F};
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    out.Chars += c;
  }
  return out;
}

bool HasNonAscii(const AnsiString& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool HoldsUtf8Words(const std::vector<TFormProperty>& props);

bool HoldsUtf8Words(const TFormValue& v) {
  switch (v.Type) {
    case vaIdent:
      return HasNonAscii(v.Bytes);
    case vaSet:
      return std::any_of(v.Elements.begin(), v.Elements.end(), HasNonAscii);
    case vaList:
      return std::any_of(v.List.begin(), v.List.end(), [](const TFormValue& e) { return HoldsUtf8Words(e); });
    case vaCollection:
      return std::any_of(v.Items.begin(), v.Items.end(),
                         [](const TFormItem& item) { return HoldsUtf8Words(item.Props); });
    default:
      return false;
  }
}

bool HoldsUtf8Words(const std::vector<TFormProperty>& props) {
  return std::any_of(props.begin(), props.end(),
                     [](const TFormProperty& p) { return HasNonAscii(p.Name) || HoldsUtf8Words(p.Value); });
}

// Names, classes, property names and identifiers of the text form are UTF-8: outside quoted
// strings nothing else says so, and a reader without the mark takes them for Windows-1252.
bool HoldsUtf8Words(const TFormObject& obj) {
  return HasNonAscii(obj.Name) || HasNonAscii(obj.ClassName) || HoldsUtf8Words(obj.Props) ||
         std::any_of(obj.Children.begin(), obj.Children.end(),
                     [](const TFormObject& child) { return HoldsUtf8Words(child); });
}

class TTextWriter {
 public:
  explicit TTextWriter(bool utf8) : Utf8(utf8) {
    if (Utf8) Out = "\xEF\xBB\xBF";
  }

  AnsiString Take() { return std::move(Out); }

  void OneValue(const TFormValue& v, const AnsiString& prop) { Value(v, prop); }

  void Object(const TFormObject& obj, int level) {
    Indent(level);
    Out += (obj.Flags & ffInherited) ? "inherited " : (obj.Flags & ffInline) ? "inline " : "object ";
    if (!obj.Name.empty()) Out += Checked(obj.Name, false, "object name") + ": ";
    Out += Checked(obj.ClassName, false, "class name");
    if (obj.Flags & ffChildPos) Out += " [" + IntToStr(obj.ChildPos) + "]";
    Out += '\n';
    for (const TFormProperty& p : obj.Props) Property(p, level + 1);
    for (const TFormObject& child : obj.Children) Object(child, level + 1);
    Indent(level);
    Out += "end\n";
  }

 private:
  static constexpr std::size_t kLineLength = 64;
  static constexpr std::size_t kBytesPerLine = 32;

  const AnsiString& Checked(const AnsiString& name, bool dotted, const char* what) const {
    if (!IsValidIdent(name, dotted, kNameLetters))
      throw EWriteError(AnsiString("The ") + what + " \"" + Printable(name) + "\" cannot be written in the text form");
    return name;
  }
  void Indent(int level) { Out.append(static_cast<std::size_t>(2 * level), ' '); }
  void NewLine() {
    Out += '\n';
    Indent(Level);
  }

  void Property(const TFormProperty& p, int level) {
    Indent(level);
    Out += Checked(p.Name, true, "property name") + " = ";
    int saved = Level;
    Level = level;
    Value(p.Value, p.Name);
    Level = saved;
    Out += '\n';
  }

  void Value(const TFormValue& v, const AnsiString& prop) {
    switch (v.Type) {
      case vaNull:
        Out += "Null";
        break;
      case vaNil:
        Out += "nil";
        break;
      case vaFalse:
        Out += "False";
        break;
      case vaTrue:
        Out += "True";
        break;
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        Out += IntToStr(v.Int);
        break;
      case vaExtended: {
        long double x = 0;
        std::memcpy(&x, v.Bytes.data(), 10);
        Float(x, "", prop);
        break;
      }
      case vaSingle: {
        float x = 0;
        std::memcpy(&x, v.Bytes.data(), 4);
        Float(x, "s", prop);
        break;
      }
      case vaDate: {
        double x = 0;
        std::memcpy(&x, v.Bytes.data(), 8);
        Float(x, "d", prop);
        break;
      }
      case vaCurrency:
        Currency(v.Int);
        break;
      case vaString:
      case vaLString:
        String(AnsiChars(v.Bytes, Utf8));
        break;
      // Every non-ASCII character of a wide string as #n, its code point, as the Unicode-era
      // writers do; only that reads back as a wide string. A vaUTF8String reads back as the
      // same characters in a vaWString, and a wide string of ASCII alone as a vaString.
      case vaWString:
      case vaUTF8String: {
        auto units = StringValueUnits(v);
        if (!units) throw EWriteError("The string of " + Printable(prop) + " is not valid UTF-8");
        String(WideChars(*units));
        break;
      }
      case vaIdent:
        Out += Checked(v.Bytes, true, "identifier");
        break;
      case vaBinary:
        Binary(v.Bytes);
        break;
      case vaSet: {
        Out += '[';
        for (std::size_t i = 0; i < v.Elements.size(); ++i) {
          if (i) Out += ", ";
          Out += Checked(v.Elements[i], false, "set element");
        }
        Out += ']';
        break;
      }
      case vaList:
        Out += '(';
        ++Level;
        for (const TFormValue& e : v.List) {
          NewLine();
          Value(e, prop);
        }
        --Level;
        Out += ')';
        break;
      case vaCollection: {
        Out += '<';
        ++Level;
        for (const TFormItem& item : v.Items) {
          NewLine();
          Out += "item";
          if (item.Index) Out += "[" + IntToStr(*item.Index) + "]";
          Out += '\n';
          for (const TFormProperty& p : item.Props) Property(p, Level + 1);
          Indent(Level);
          Out += "end";
        }
        --Level;
        Out += '>';
        break;
      }
    }
  }

  template <class T>
  void Float(T x, const char* suffix, const AnsiString& prop) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    AnsiString text(buffer, ec == std::errc() ? end : buffer);
    if (text.empty() || text.find_first_of("0123456789") == AnsiString::npos)
      throw EWriteError("The value of " + Printable(prop) + " is not a finite number");
    if (text.find_first_of(".e") == AnsiString::npos) text += ".0";
    Out += text + suffix;
  }

  // The stored value, the amount times 10000, as the classic converters spell it.
  void Currency(std::int64_t raw) { Out += IntToStr(raw) + "c"; }

  void String(const TSpelled& spelled) {
    const std::u32string& s = spelled.Chars;
    if (s.empty()) {
      Out += "''";
      return;
    }
    // DEL is a control character: #127 in either kind of string, so that a wide string of
    // ASCII, which reads back as an ANSI one, is spelled the same both times.
    auto quotable = [&](char32_t c) { return c >= 0x20 && c != 0x7F && c != '\'' && c < spelled.QuotableBelow; };
    ++Level;
    if (s.size() > kLineLength) NewLine();
    std::size_t i = 0, lineStart = 0;
    while (i < s.size()) {
      if (quotable(s[i])) {
        Out += '\'';
        do Out += static_cast<char>(s[i++]);  // below 0x100 here
        while (i < s.size() && quotable(s[i]) && i - lineStart < kLineLength);
        Out += '\'';
      } else {
        Out += "#" + IntToStr(static_cast<long long>(s[i++]));
      }
      if (i - lineStart >= kLineLength && i < s.size()) {
        Out += " +";
        NewLine();
        lineStart = i;
      }
    }
    --Level;
  }

  void Binary(const AnsiString& data) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    Out += '{';
    ++Level;
    for (std::size_t i = 0; i < data.size(); ++i) {
      if (i % kBytesPerLine == 0) NewLine();
      auto b = static_cast<unsigned char>(data[i]);
      Out += kHex[b >> 4];
      Out += kHex[b & 15];
    }
    --Level;
    Out += '}';
  }

  const bool Utf8;
  AnsiString Out;
  int Level = 0;
};

}  // namespace

TFormObject ParseTextForm(TByteSpan data, const TDescriptionOrigin& origin, const TProblemSink* problems) {
  return TTextParser(data, origin, problems).Parse();
}

AnsiString WriteTextForm(const TFormObject& root) {
  TTextWriter w(HoldsUtf8Words(root));
  w.Object(root, 0);
  return w.Take();
}

AnsiString WriteTextValue(const TFormValue& value, const AnsiString& prop) {
  TTextWriter w(true);
  w.OneValue(value, prop);
  AnsiString text = w.Take().substr(3);  // past the byte-order mark
  AnsiString line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      line += text[i];
      continue;
    }
    while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
    if (!line.empty() && line.back() != '(' && line.back() != '<' && line.back() != '{') line += ' ';
  }
  return line;
}

TFormObject ParseForm(TByteSpan data, const TDescriptionOrigin& origin, const TProblemSink* problems) {
  return LooksBinary(data) ? ParseBinaryForm(data, origin, problems) : ParseTextForm(data, origin, problems);
}
