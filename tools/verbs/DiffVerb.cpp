// The verb diff: what changed from one form description to another, in either form of each.

#include <cstdio>
#include <memory>

#include "FormDiff.h"
#include "MrvForm.h"

namespace {

std::unique_ptr<TFlatForm> ReadTree(const AnsiString& path) {
  TBytes input = ReadInputFile(path);
  return FromFile(
      path, [&](const TDescriptionOrigin& origin) { return std::make_unique<TFlatForm>(ParseForm(input, origin)); });
}

}  // namespace

// Exit status 0 when equal, 1 when not, 2 when a file cannot be read or the command line is
// wrong: a difference must not look like trouble to a script, nor trouble like a difference.
int DiffVerb(const TArgs& given) {
  TArgs args = given;
  const AnsiString format = TakeOption(args, "--format").value_or("text");
  if (format != "text" && format != "json") throw EUsage("--format takes text or json, not \"" + format + "\"");
  ExpectArgumentCount(args, 2);
  try {
    const std::unique_ptr<TFlatForm> olds = ReadTree(args[0]);
    const std::unique_ptr<TFlatForm> news = ReadTree(args[1]);
    const std::vector<TFormChange> changes = DiffForms(*olds, *news);
    if (format == "json") {
      std::fputs("[", stdout);
      for (std::size_t i = 0; i < changes.size(); ++i)
        std::printf("%s\n  %s", i ? "," : "", FormChangeJson(changes[i]).c_str());
      std::fputs(changes.empty() ? "]\n" : "\n]\n", stdout);
    } else {
      for (const TFormChange& c : changes) std::printf("%s\n", TextToUtf8(FormChangeText(c)).c_str());
    }
    if (std::fflush(stdout) != 0) throw EWriteError("Cannot write the differences to standard output");
    return changes.empty() ? 0 : 1;
  } catch (const Exception& e) {
    std::fprintf(stderr, "mrvform diff: %s\n", TextToUtf8(e.Message()).c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mrvform diff: %s\n", e.what());
    return 2;
  }
}
