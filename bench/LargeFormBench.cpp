// A text description of a form with many labels read into components, and read, laid out and
// painted, beside the converter's pass over the same bytes (`mrvform convert` to the binary
// stream: the same parse, no components). Both grow with the form; a cost per component that
// grew with the components before it would show as a ratio growing with the size.

#include <memory>
#include <span>
#include <string>
#include <utility>

#include "BenchSupport.h"
#include "Forms.h"
#include "Streaming.h"

namespace {

constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 768;

// Labels in a grid that wraps over the client area, every tenth aligned to the top, as a form
// author's: a name, a place, a caption.
std::string LabelForm(int labels) {
  std::string text = "object Form1: TForm\n  Left = 0\n  Top = 0\n  Caption = 'Labels'\n  ClientHeight = " +
                     std::to_string(kClientHeight) + "\n  ClientWidth = " + std::to_string(kClientWidth) +
                     "\n  PixelsPerInch = 96\n  TextHeight = 13\n";
  for (int i = 0; i < labels; ++i) {
    const std::string n = std::to_string(i + 1);
    text += "  object Label" + n + ": TLabel\n    Left = " + std::to_string(i % 16 * 64) +
            "\n    Top = " + std::to_string(i / 16 % 48 * 16) + "\n    Width = 60\n    Height = 13\n";
    if (i % 10 == 9) text += "    Align = alTop\n";
    text += "    Caption = 'Label " + n + "'\n  end\n";
  }
  return text + "end\n";
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void LabelsConvert(benchmark::State& state, int labels) {
  const std::string text = LabelForm(labels);
  for (auto _ : state) {
    TBytes binary = FormDescriptionToBinary(Bytes(text));
    benchmark::DoNotOptimize(binary.data());
  }
}

void LabelsRead(benchmark::State& state, int labels) {
  const std::string text = LabelForm(labels);
  for (auto _ : state) {
    std::unique_ptr<TForm> form = TForm::CreateFromDescription(Bytes(text));
    benchmark::DoNotOptimize(form.get());
  }
}

void LabelsReadPaint(benchmark::State& state, int labels) {
  const std::string text = LabelForm(labels);
  for (auto _ : state) {
    std::unique_ptr<TForm> form = TForm::CreateFromDescription(Bytes(text));
    Surface pixels = form->Render();
    benchmark::DoNotOptimize(pixels.Row(0));
  }
}

// Each size its own case, so that bench/ratios.py sets each beside its own peer.
void Register(const char* size, int labels) {
  const std::string name = std::string("labels_") + size;
  using Run = void (*)(benchmark::State&, int);
  const std::pair<const char*, Run> implementations[] = {
      {"/convert", LabelsConvert}, {"/read", LabelsRead}, {"/read_paint", LabelsReadPaint}};
  for (const auto& [implementation, run] : implementations)
    benchmark::RegisterBenchmark((name + implementation).c_str(), run, labels)->Unit(benchmark::kMillisecond);
}

const bool kRegistered = [] {
  Register("1k", 1'000);
  Register("10k", 10'000);
  Register("100k", 100'000);
  return true;
}();

}  // namespace
