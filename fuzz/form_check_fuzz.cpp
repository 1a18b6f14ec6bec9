// A description, text or binary, read as `check` and `view` read it: every problem told and
// read past. No problem may stand outside the input, none may print as anything but UTF-8,
// and a description the plain reader refuses must not read clean this way.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Forms.h"
#include "FuzzBudget.h"
#include "ToolJson.h"

namespace {

bool Inside(const TReadProblem& p, std::span<const std::uint8_t> input) {
  if (p.Place.Offset > input.size()) return false;
  if (p.Place.Line == 0) return true;
  const auto lines = std::count(input.begin(), input.end(), '\n') + std::count(input.begin(), input.end(), '\r') + 1;
  return p.Place.Line <= lines && p.Place.Column >= 1 && static_cast<std::size_t>(p.Place.Column) <= input.size() + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  std::vector<TReadProblem> problems;
  TReadTolerance tolerance;
  tolerance.Problem = [&](const TReadProblem& p) {
    problems.push_back(p);
    return true;
  };
  bool tolerantFailed = false;
  try {
    std::unique_ptr<TForm> form = TForm::CreateFromDescription(input, tolerance, FileOrigin("fuzz.dfm"));
  } catch (const Exception&) {
    tolerantFailed = true;
  }
  for (const TReadProblem& p : problems) {
    if (!Inside(p, input)) std::abort();
    const TProblem shown{p, "fuzz.dfm"};
    if (!Utf8ToChars(ProblemAsJson(shown)) || !Utf8ToChars(AnsiToUtf8(FormatProblem(shown)))) std::abort();
  }
  if (problems.empty() && !tolerantFailed) {
    try {
      std::unique_ptr<TForm> form = TForm::CreateFromDescription(input, {}, FileOrigin("fuzz.dfm"));
    } catch (const Exception&) {
      std::abort();  // refused, though the tolerant read found nothing wrong
    }
  }
  return 0;
}
