// A panel caption through TCanvas::TextRect: from the glyph cache, and with every glyph
// rendered afresh by FreeType; in Arial -13, drawn bilevel, and in its bold, drawn smoothed.
// A long text at the largest size measured afresh, from its glyphs' outlines, beside each of
// its glyphs rendered afresh, which is what measuring it once took.

#include <string_view>
#include <vector>

#include "BenchSupport.h"
#include "Canvas.h"
#include "Text.h"

namespace {

constexpr std::string_view kCaption = "Murvane: the panel test!";
static_assert(kCaption.size() == 24);

void CaptionText(benchmark::State& state, bool cold, TFontStyles style) {
  Surface target(420, 265, 0xD4D0C8);
  TCanvas canvas;
  canvas.Bind(&target, {0, 0}, target.Bounds());
  canvas.Font()->SetName("Arial");
  canvas.Font()->SetHeight(-13);
  canvas.Font()->SetStyle(style);
  canvas.Brush()->SetStyle(bsClear);
  const AnsiString caption(kCaption);
  canvas.TextRect(target.Bounds(), 10, 10, caption);  // opens the face
  for (auto _ : state) {
    if (cold) DropGlyphCache();
    canvas.TextRect(target.Bounds(), 10, 10, caption);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(caption.size()));
}

AnsiString Letters() {
  AnsiString text;
  for (char c = 'A'; c <= 'Z'; ++c) text += {c, static_cast<char>(c - 'A' + 'a')};
  return text;
}

void LargeText(benchmark::State& state, bool render) {
  TFont font;
  font.SetName("Arial");
  font.SetHeight(-2000);
  const AnsiString text = Letters();
  // Each glyph rendered is drawn on its own, its middle over a narrow surface as tall as the
  // cell, so that every one of them reaches the clip.
  Surface target(8, MeasureFont(font).Height(), 0xFFFFFF);
  std::vector<int> pens;
  for (char c : text) pens.push_back(4 - MeasureText(font, AnsiString(1, c)) / 2);
  for (auto _ : state) {
    DropGlyphCache();
    if (render)
      for (std::size_t i = 0; i < text.size(); ++i) DrawText(target, pens[i], 0, AnsiString(1, text[i]), font, 0);
    else
      benchmark::DoNotOptimize(MeasureText(font, text));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK_CAPTURE(CaptionText, cached, false, 0)->Name("caption_text/cached");
BENCHMARK_CAPTURE(CaptionText, cold, true, 0)->Name("caption_text/cold");
BENCHMARK_CAPTURE(CaptionText, smoothed_cached, false, FontStyle(fsBold))->Name("caption_smoothed/cached");
BENCHMARK_CAPTURE(CaptionText, smoothed_cold, true, FontStyle(fsBold))->Name("caption_smoothed/cold");
BENCHMARK_CAPTURE(LargeText, measure, false)->Name("large_text/measure")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LargeText, render, true)->Name("large_text/render")->Unit(benchmark::kMillisecond);
