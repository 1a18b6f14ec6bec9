#include "ToolJson.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "Text.h"

namespace {

// Valid UTF-8 into a JSON string's body; every other byte through other.
template <class Other>
AnsiString JsonBody(std::string_view utf8, Other other) {
  AnsiString out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    const std::optional<char32_t> c = DecodeUtf8Char(utf8, pos);
    if (!c) {
      // When decoding fails, the byte at pos goes to other and pos moves one past it, so the loop
      // always advances.
      other(out, static_cast<unsigned char>(utf8[pos++]));
    } else if (*c == '"' || *c == '\\') {
      out += '\\';
      out += static_cast<char>(*c);
    } else if (*c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(*c));
      out += escaped;
    } else {
      // Copies the character's own bytes from start to pos instead of encoding it again.
      out.append(utf8, start, pos - start);
    }
  }
  return out;
}

// Built piece by piece: GCC 12 at -O3 takes a literal + a temporary for an overlap.
AnsiString Quoted(const AnsiString& body) {
  AnsiString out = "\"";
  out += body;
  out += '"';
  return out;
}

}  // namespace

AnsiString JsonString(const AnsiString& text) {
  // TextToUtf8 gives valid UTF-8 only.
  return Quoted(JsonBody(TextToUtf8(text), [](AnsiString&, unsigned char) {}));
}

AnsiString JsonFileName(const AnsiString& path) {
  return Quoted(JsonBody(path, [](AnsiString& out, unsigned char byte) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\udc%02x", byte);
    out += escaped;
  }));
}

AnsiString ProblemAsJson(const TProblem& p) {
  return "{\"file\": " + JsonFileName(p.File) + ", \"line\": " + IntToStr(p.Place.Line) +
         ", \"column\": " + IntToStr(p.Place.Column) +
         ", \"offset\": " + IntToStr(static_cast<long long>(p.Place.Offset)) + ", \"severity\": \"" +
         (p.Warning ? "warning" : "error") + "\", \"message\": " + JsonString(p.Message) + ", \"code\": \"" +
         ProblemCodeName(p.Code) + "\"}";
}

AnsiString ProblemsAsJson(const std::vector<TProblem>& problems) {
  AnsiString out = "[";
  for (const TProblem& p : problems) {
    // A size above 1 means a problem follows the opening bracket already, so every problem but the
    // first is preceded by a comma.
    if (out.size() > 1) out += ",";
    out += "\n  " + ProblemAsJson(p);
  }
  // No problems gives "[]\n"; two give "[\n  {...},\n  {...}\n]\n".
  return out + (problems.empty() ? "]\n" : "\n]\n");
}
