// A panel caption through TCanvas::TextRect: from the glyph cache, and with every glyph
// rendered afresh by FreeType; in Arial -13, drawn bilevel, and in its bold, drawn smoothed.

#include <string_view>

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

}  // namespace

BENCHMARK_CAPTURE(CaptionText, cached, false, 0)->Name("caption_text/cached");
BENCHMARK_CAPTURE(CaptionText, cold, true, 0)->Name("caption_text/cold");
BENCHMARK_CAPTURE(CaptionText, smoothed_cached, false, FontStyle(fsBold))->Name("caption_smoothed/cached");
BENCHMARK_CAPTURE(CaptionText, smoothed_cold, true, FontStyle(fsBold))->Name("caption_smoothed/cold");
