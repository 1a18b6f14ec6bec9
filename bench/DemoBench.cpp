// One whole repaint of the demo window into its back buffer, beside a memcpy of as many bytes
// as that repaint writes: every control paints its whole area once.

#include <cstring>
#include <vector>

#include "BenchSupport.h"
#include "DemoForm.h"

namespace {

// The window read from its embedded description, as the program makes it.
TForm1& Window() {
  static TForm1 form(nullptr);
  return form;
}

std::int64_t RepaintBytes(TForm1& form) {
  std::int64_t bytes = std::int64_t{form.ClientWidth()} * form.ClientHeight() * 4;
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* control = dynamic_cast<TControl*>(form.Components(i)))
      bytes += std::int64_t{control->Width()} * control->Height() * 4;
  return bytes;
}

void DemoWindowMurvane(benchmark::State& state) {
  TForm1& form = Window();
  Surface back(form.ClientWidth(), form.ClientHeight());
  for (auto _ : state) {
    form.PaintTo(back, {0, 0}, back.Bounds());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * RepaintBytes(form));
}

void DemoWindowMemcpy(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(RepaintBytes(Window()));
  std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

}  // namespace

BENCHMARK(DemoWindowMurvane)->Name("demo_window/murvane");
BENCHMARK(DemoWindowMemcpy)->Name("demo_window/memcpy");
