// Whole panel paints: the stock paint, the wallpaper or keyed tiles, and the frame, each beside
// SDL2 blitting the same tiles into the same kind of buffer.

#include "BenchSupport.h"
#include "Murvane.h"

namespace {

using namespace bench;

void PutPicture(TBitmap& bitmap, const Surface& pixels) {
  bitmap.SetSize(pixels.Width(), pixels.Height());
  Surface* own = bitmap.Handle();
  for (int y = 0; y < pixels.Height(); ++y)
    std::copy_n(pixels.Row(y), pixels.Width(), own->Row(y));
}

struct PanelScene {
  PanelScene(TRect bounds, const Surface& picture, TWallPaper mode, TColor key)
      : panel(nullptr), target(bounds.Width(), bounds.Height()), tile(picture) {
    panel.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    PutPicture(*panel.Bitmap(), picture);
    panel.SetWallPaper(mode);
    panel.SetTransparentColor(key);
    auto phase = [](int position, int size) { return ((position % size) + size) % size; };
    tiles = TileGrid(tile.Width(), tile.Height(), -phase(bounds.Left, tile.Width()) - 2,
                     -phase(bounds.Top, tile.Height()) - 2, target.Width(), target.Height());
  }
  void Paint() { panel.PaintTo(target, {0, 0}, target.Bounds()); }
  void Count(benchmark::State& state) const {
    state.SetBytesProcessed(state.iterations() * std::int64_t{target.Width()} * target.Height() * 4);
  }

  TMurvane panel;
  Surface target;
  Surface tile;
  std::vector<TPoint> tiles;
};

constexpr std::uint32_t kWhite = 0xFFFFFF;

PanelScene Tiled() { return {Rect(0, 0, 420, 265), Noise(128, 128, 5), wpWallPaper, clNone}; }
PanelScene Keyed() { return {Rect(40, 124, 201, 209), KeyedNoise(100, 50, 6, kWhite), wpWallPaper, clWhite}; }
// Left one short of a multiple of the picture's width: the grid is ~3800 columns, of which
// thirty reach into the panel.
PanelScene LargePhase() { return {Rect(127, 0, 127 + 3840, 2160), Noise(128, 128, 7), wpWallPaper, clNone}; }

template <PanelScene (*Make)()>
void OurPaint(benchmark::State& state) {
  PanelScene scene = Make();
  for (auto _ : state) {
    scene.Paint();
    benchmark::ClobberMemory();
  }
  scene.Count(state);
}

template <PanelScene (*Make)()>
void SdlTiles(benchmark::State& state) {
  PanelScene scene = Make();
  SdlView source(scene.tile), target(scene.target);
  if (scene.panel.TransparentColor() != clNone) SDL_SetColorKey(source, SDL_TRUE, kWhite);
  for (auto _ : state) {
    SdlBlitTiles(source, target, scene.tiles);
    benchmark::ClobberMemory();
  }
  scene.Count(state);
}

}  // namespace

BENCHMARK(OurPaint<Tiled>)->Name("panel_tiled/murvane");
BENCHMARK(SdlTiles<Tiled>)->Name("panel_tiled/sdl2");
BENCHMARK(OurPaint<Keyed>)->Name("panel_keyed/murvane");
BENCHMARK(SdlTiles<Keyed>)->Name("panel_keyed/sdl2");
BENCHMARK(OurPaint<LargePhase>)->Name("panel_large_phase/murvane");
