// The demo's description read again by `mrvform view` after a save (read, build, paint, with
// the glyphs its earlier paints rendered), beside a cold `mrvform render` of it up to its
// PNG: the same read, build and paint with every glyph rendered afresh. (Encoding the PNG
// costs several times as much again and is no part of a reload.)

#include "BenchSupport.h"
#include "FormView.h"
#include "MrvForm.h"
#include "Text.h"

namespace {

const AnsiString kDemoForm = MRV_DEMO_FORM;

void DemoReloadView(benchmark::State& state) {
  TFormView view(kDemoForm);
  for (auto _ : state) {
    if (!view.Reload()) {
      state.SkipWithError(FormatProblem(view.Problems().front()).c_str());
      break;
    }
    Surface pixels = view.Paint(view.Form()->ClientWidth(), view.Form()->ClientHeight());
    benchmark::DoNotOptimize(pixels.Row(0));
  }
}

void DemoReloadRender(benchmark::State& state) {
  for (auto _ : state) {
    DropGlyphCache();
    const TBytes input = ReadRegularFile(kDemoForm, kMaxInputBytes);
    std::unique_ptr<TForm> form = TForm::CreateFromDescription(input, {}, FileOrigin(kDemoForm));
    Surface pixels = form->Render();
    benchmark::DoNotOptimize(pixels.Row(0));
  }
}

}  // namespace

BENCHMARK(DemoReloadView)->Name("demo_reload/view")->Unit(benchmark::kMillisecond);
BENCHMARK(DemoReloadRender)->Name("demo_reload/render")->Unit(benchmark::kMillisecond);
