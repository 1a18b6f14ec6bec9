// mrvform diff of two descriptions of many objects, parsed, matched and compared, beside the
// parse of the same two alone. Both grow with the forms; matching that grew with the square of
// the objects would show as a ratio growing with the size.

#include <span>
#include <string>
#include <utility>

#include "BenchSupport.h"
#include "FormDiff.h"

namespace {

// Panels of 99 labels each; in the edited one every panel has a label renamed, a caption
// changed and a label moved to the next panel.
std::string PanelForm(int objects, bool edited) {
  std::string text = "object Form1: TForm\n  Caption = 'Panels'\n";
  const int panels = objects / 100;
  for (int p = 0; p < panels; ++p) {
    const std::string panel = std::to_string(p);
    text += "  object Panel" + panel + ": TPanel\n    Left = " + panel + "\n";
    for (int c = 0; c < 99; ++c) {
      if (edited && c == 9) continue;  // written into the next panel below
      const std::string name = "Label" + panel + "_" + std::to_string(c);
      text += "    object " + name + (edited && c == 5 ? "x" : "") + ": TLabel\n      Top = " + std::to_string(c) +
              "\n      Caption = '" + (edited && c == 7 ? "changed" : "Label " + std::to_string(c)) + "'\n    end\n";
    }
    if (edited) {
      const int from = (p + panels - 1) % panels;
      text +=
          "    object Label" + std::to_string(from) + "_9: TLabel\n      Top = 9\n      Caption = 'Label 9'\n    end\n";
    }
    text += "  end\n";
  }
  return text + "end\n";
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void FormParse(benchmark::State& state, int objects) {
  const std::string before = PanelForm(objects, false), after = PanelForm(objects, true);
  for (auto _ : state) {
    TFormObject olds = ParseForm(Bytes(before)), news = ParseForm(Bytes(after));
    benchmark::DoNotOptimize(olds.Children.data());
    benchmark::DoNotOptimize(news.Children.data());
  }
}

void FormDiff(benchmark::State& state, int objects) {
  const std::string before = PanelForm(objects, false), after = PanelForm(objects, true);
  for (auto _ : state) {
    TFlatForm olds(ParseForm(Bytes(before))), news(ParseForm(Bytes(after)));
    std::vector<TFormChange> changes = DiffForms(olds, news);
    benchmark::DoNotOptimize(changes.data());
  }
}

void Register(const char* size, int objects) {
  const std::string name = std::string("form_diff_") + size;
  using Run = void (*)(benchmark::State&, int);
  const std::pair<const char*, Run> implementations[] = {{"/parse", FormParse}, {"/diff", FormDiff}};
  for (const auto& [implementation, run] : implementations)
    benchmark::RegisterBenchmark((name + implementation).c_str(), run, objects)->Unit(benchmark::kMillisecond);
}

const bool kRegistered = [] {
  Register("2k", 2'000);
  Register("20k", 20'000);
  Register("200k", 200'000);
  return true;
}();

}  // namespace
