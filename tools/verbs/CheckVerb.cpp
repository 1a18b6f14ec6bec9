// `mrvform check [--format text|json] [--ignore CODES] [--only CODES] FILE...`: the checker's
// problems as text or as JSON, those of the codes asked for.

#include <algorithm>
#include <cstdio>
#include <set>

#include "FormCheck.h"
#include "MrvForm.h"
#include "Text.h"
#include "ToolJson.h"

namespace {

TProblemCode CodeNamed(const AnsiString& name, const char* option) {
  for (int i = 0; i <= static_cast<int>(TProblemCode::InvalidHandlerName); ++i)
    if (name == ProblemCodeName(static_cast<TProblemCode>(i))) return static_cast<TProblemCode>(i);
  throw EUsage(AnsiString(option) + ": '" + name + "' is not a problem code");
}

// Every code the option names, taken as often as it is given, each value a comma-separated list.
std::set<TProblemCode> TakeCodes(TArgs& args, const char* option) {
  std::set<TProblemCode> codes;
  while (const std::optional<AnsiString> list = TakeOption(args, option)) {
    std::size_t from = 0;
    while (from <= list->size()) {
      const std::size_t comma = std::min(list->find(',', from), list->size());
      const AnsiString name = list->substr(from, comma - from);
      from = comma + 1;
      codes.insert(CodeNamed(name, option));
    }
  }
  return codes;
}

}  // namespace

int CheckVerb(const TArgs& given) {
  TArgs files = given;
  const std::optional<AnsiString> format = TakeOption(files, "--format");
  if (format && *format != "json" && *format != "text") throw EUsage("--format takes text or json, not " + *format);
  const std::set<TProblemCode> ignored = TakeCodes(files, "--ignore");
  const std::set<TProblemCode> only = TakeCodes(files, "--only");
  if (files.empty()) throw EUsage("expected one or more form descriptions");
  // Both may be given: --only picks, then --ignore takes away from what it picked.
  const auto shown = [&](const TProblem& p) { return (only.empty() || only.count(p.Code)) && !ignored.count(p.Code); };
  std::vector<TProblem> all;
  for (const AnsiString& file : files) {
    std::vector<TProblem> problems = CheckForm(file);
    std::copy_if(problems.begin(), problems.end(), std::back_inserter(all), shown);
  }
  if (format && *format == "json") {
    std::fputs(ProblemsAsJson(all).c_str(), stdout);
  } else {
    for (const TProblem& p : all) std::printf("%s\n", TextToUtf8(FormatProblem(p)).c_str());
  }
  std::fflush(stdout);
  // The status follows what is shown: errors left out do not fail the check.
  return std::any_of(all.begin(), all.end(), [](const TProblem& p) { return !p.Warning; }) ? 1 : 0;
}
