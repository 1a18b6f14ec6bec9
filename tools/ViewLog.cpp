/*
 * Reports each reload and each growth in the view's problems: one flushed JSON line on standard
 * output per event, and readable lines on standard error. Read must come after every reload and
 * before Problems, because it resets the count of problems already told, which Problems then uses
 * to print only the new ones to standard error.
 */
#include "ViewLog.h"

#include <cstdio>

namespace {

void Line(const AnsiString& json) {
  std::fputs((json + "\n").c_str(), stdout);
  std::fflush(stdout);
}

AnsiString JsonProblem(const TProblem& p) {
  return "{\"file\":" + JsonString(p.File) + ",\"line\":" + IntToStr(p.Line) + ",\"column\":" + IntToStr(p.Column) +
         ",\"severity\":" + (p.Warning ? "\"warning\"" : "\"error\"") + ",\"message\":" + JsonString(p.Message) +
         ",\"code\":" + JsonString(p.Code) + "}";
}

}  // namespace

AnsiString JsonString(const AnsiString& text) {
  const std::string utf8 = Utf8ToChars(text) ? text : AnsiToUtf8(text);
  AnsiString json = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      json += escape;
    } else {
      json += static_cast<char>(c);
    }
  }
  return json + "\"";
}

void TViewLog::Read(const TFormView& view, bool fresh, double ms) {
  // Reset even when the read failed, since each reload starts the view's problem list over.
  FProblemsTold = 0;
  if (!fresh) return;
  char took[32];
  std::snprintf(took, sizeof took, "%.1f", ms);
  AnsiString event = AnsiString("{\"event\":\"reloaded\",\"ms\":") + took;
  if (!view.Skipped().empty()) {
    AnsiString names;
    for (const AnsiString& name : view.Skipped()) names += (names.empty() ? "" : ",") + JsonString(name);
    event += ",\"skipped\":[" + names + "]";
  }
  Line(event + "}");
  for (const AnsiString& name : view.Skipped())
    if (FSkippedTold.insert(name).second) std::fprintf(stderr, "mrvform view: skipped %s\n", name.c_str());
}

void TViewLog::Problems(const TFormView& view) {
  const auto& problems = view.Problems();
  if (problems.size() <= FProblemsTold) return;
  for (std::size_t i = FProblemsTold; i < problems.size(); ++i)
    std::fprintf(stderr, "%s\n", FormatProblem(problems[i]).c_str());
  std::fflush(stderr);
  FProblemsTold = problems.size();
  AnsiString list;
  // The JSON lists every current problem, though standard error got only those past FProblemsTold.
  for (const TProblem& problem : problems) list += (list.empty() ? "" : ",") + JsonProblem(problem);
  Line("{\"event\":\"problems\",\"problems\":[" + list + "]}");
}
