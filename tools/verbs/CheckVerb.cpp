// `mrvform check FILE...`: the checker's problems as text or as JSON.

#include <algorithm>
#include <cstdio>

#include "FormCheck.h"
#include "MrvForm.h"
#include "Text.h"
#include "ToolJson.h"

int CheckVerb(const TArgs& given) {
  TArgs files = given;
  const std::optional<AnsiString> format = TakeOption(files, "--format");
  if (format && *format != "json" && *format != "text") throw EUsage("--format takes text or json, not " + *format);
  if (files.empty()) throw EUsage("expected one or more form descriptions");
  std::vector<TProblem> all;
  for (const AnsiString& file : files) {
    std::vector<TProblem> problems = CheckForm(file);
    all.insert(all.end(), problems.begin(), problems.end());
  }
  if (format && *format == "json") {
    std::fputs(ProblemsAsJson(all).c_str(), stdout);
  } else {
    for (const TProblem& p : all) std::printf("%s\n", TextToUtf8(FormatProblem(p)).c_str());
  }
  std::fflush(stdout);
  return std::any_of(all.begin(), all.end(), [](const TProblem& p) { return !p.Warning; }) ? 1 : 0;
}
