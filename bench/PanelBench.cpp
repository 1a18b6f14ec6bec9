// Whole panel paints: the stock paint, the wallpaper or keyed tiles, and the frame, each beside
// SDL2 blitting the same tiles into the same kind of buffer.

#include <optional>

#include "BenchSupport.h"
#include "Murvane.h"

namespace {

using namespace bench;

void PutPicture(TBitmap& bitmap, const Surface& pixels) {
  bitmap.SetSize(pixels.Width(), pixels.Height());
  Surface* own = bitmap.Handle();
  for (int y = 0; y < pixels.Height(); ++y) std::copy_n(pixels.Row(y), pixels.Width(), own->Row(y));
}

// A panel at bounds in its parent, painted into a target that shows view, the part of the
// panel's client area it sees (the whole panel unless given).
struct PanelScene {
  PanelScene(TRect bounds, const Surface& picture, TWallPaper mode, TColor key, std::optional<TRect> seen = {})
      : panel(nullptr),
        view(seen.value_or(Rect(0, 0, bounds.Width(), bounds.Height()))),
        target(view.Width(), view.Height()),
        tile(picture) {
    panel.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    PutPicture(*panel.Bitmap(), picture);
    panel.SetWallPaper(mode);
    panel.SetTransparentColor(key);
    // Where the panel's grid starts in the target, less whole tiles.
    auto origin = [](int position, int size, int seenFrom) {
      return -((((position % size) + size) % size + 2 + seenFrom) % size);
    };
    tiles = TileGrid(tile.Width(), tile.Height(), origin(bounds.Left, tile.Width(), view.Left),
                     origin(bounds.Top, tile.Height(), view.Top), target.Width(), target.Height());
  }
  void Paint() { panel.PaintTo(target, {-view.Left, -view.Top}, target.Bounds()); }
  void Count(benchmark::State& state) const {
    state.SetBytesProcessed(state.iterations() * std::int64_t{target.Width()} * target.Height() * 4);
  }

  TMurvane panel;
  TRect view;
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
// A 20000 x 20000 panel seen through a window's worth of it, beside a panel of that window's
// size whose tiles fall on the same places of the target: the paint should cost what it shows.
PanelScene ClippedHuge() {
  return {Rect(8, 8, 20008, 20008), Noise(16, 16, 8), wpWallPaper, clNone, Rect(9000, 9000, 9420, 9265)};
}
PanelScene ClippedHugeWindow() { return {Rect(0, 0, 420, 265), Noise(16, 16, 8), wpWallPaper, clNone}; }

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
BENCHMARK(OurPaint<ClippedHuge>)->Name("clipped_huge/murvane");
BENCHMARK(OurPaint<ClippedHugeWindow>)->Name("clipped_huge/window");
