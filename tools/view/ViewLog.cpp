/*
 * Writes the view's events for other programs and people to read. Line puts each JSON event on its
 * own line of standard output and flushes it, so a reader sees it at once. Read must run after
 * each reload: it resets the count of problems told before Problems is called for the new read.
 */
#include "ViewLog.h"

#include <cstdio>

#include "ToolJson.h"

namespace {

void Line(const AnsiString& json) {
  std::fputs((json + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

void TViewLog::Read(const TFormView& view, bool fresh, double ms) {
  // Reset even when the read is not fresh, so that the next Problems call tells that read's
  // problems from the first one.
  FProblemsTold = 0;
  if (!fresh) return;
  char took[32];
  std::snprintf(took, sizeof took, "%.1f", ms);
  AnsiString event = AnsiString("{\"event\": \"reloaded\", \"ms\": ") + took;
  if (!view.Skipped().empty()) {
    AnsiString names;
    for (const AnsiString& name : view.Skipped()) names += (names.empty() ? "" : ", ") + JsonString(name);
    event += ", \"skipped\": [" + names + "]";
  }
  Line(event + "}");
  for (const AnsiString& name : view.Skipped())
    if (FSkippedTold.insert(name).second) std::fprintf(stderr, "mrvform view: skipped %s\n", TextToUtf8(name).c_str());
}

void TViewLog::Problems(const TFormView& view) {
  const auto& problems = view.Problems();
  // With no new problem since the last call, no event is written.
  if (problems.size() <= FProblemsTold) return;
  for (std::size_t i = FProblemsTold; i < problems.size(); ++i)
    std::fprintf(stderr, "%s\n", TextToUtf8(FormatProblem(problems[i])).c_str());
  std::fflush(stderr);
  FProblemsTold = problems.size();
  AnsiString list;
  for (const TProblem& problem : problems) list += (list.empty() ? "" : ", ") + ProblemAsJson(problem);
  Line("{\"event\": \"problems\", \"problems\": [" + list + "]}");
}
