// The copies that paint the demo window's pictures, each beside SDL2 and memcpy doing the same
// copies into the same buffers.

#include <cstring>

#include "BenchSupport.h"

namespace {

using namespace bench;

constexpr std::uint32_t kKey = 0xFF00FF;

// 128 x 128 tiles laid from (-2, -2), as the panel tiles with a phase of 0.
struct OpaqueScene {
  OpaqueScene(int width, int height) : target(width, height), tiles(TileGrid(128, 128, -2, -2, width, height)) {}
  void Count(benchmark::State& state) const {
    state.SetBytesProcessed(state.iterations() * CoveredBytes(tiles, tile.Width(), tile.Height(), target.Bounds()));
  }
  Surface Ours() const {
    Surface s(target.Width(), target.Height());
    for (TPoint p : tiles) s.Copy(tile, p.X, p.Y);
    return s;
  }
  Surface tile = Noise(128, 128, 1);
  Surface target;
  std::vector<TPoint> tiles;
};

void OpaqueMurvane(benchmark::State& state, int width, int height) {
  OpaqueScene scene(width, height);
  for (auto _ : state) {
    for (TPoint p : scene.tiles) scene.target.Copy(scene.tile, p.X, p.Y);
    benchmark::ClobberMemory();
  }
  scene.Count(state);
}

void OpaqueSdl(benchmark::State& state, int width, int height) {
  OpaqueScene scene(width, height);
  SdlView source(scene.tile), target(scene.target);
  for (auto _ : state) {
    SdlBlitTiles(source, target, scene.tiles);
    benchmark::ClobberMemory();
  }
  ExpectSamePixels(state, scene.target, scene.Ours());
  scene.Count(state);
}

// The same rows, clipped the same way, each one memcpy.
void OpaqueMemcpy(benchmark::State& state, int width, int height) {
  OpaqueScene scene(width, height);
  for (auto _ : state) {
    for (TPoint p : scene.tiles) {
      TRect r = Intersect({p.X, p.Y, p.X + scene.tile.Width(), p.Y + scene.tile.Height()}, scene.target.Bounds());
      for (int y = r.Top; y < r.Bottom; ++y)
        std::memcpy(scene.target.Row(y) + r.Left, scene.tile.Row(y - p.Y) + (r.Left - p.X),
                    static_cast<std::size_t>(r.Width()) * 4);
    }
    benchmark::ClobberMemory();
  }
  ExpectSamePixels(state, scene.target, scene.Ours());
  scene.Count(state);
}

// 100 x 50 keyed tiles over a 161 x 85 panel at (40, 124): the phase puts the first at (-42, -26).
struct KeyedScene {
  void Count(benchmark::State& state) const {
    state.SetBytesProcessed(state.iterations() * CoveredBytes(tiles, tile.Width(), tile.Height(), target.Bounds()));
  }
  Surface Ours() const {
    Surface s = Noise(161, 85, 3);
    for (TPoint p : tiles) s.CopyKeyed(tile, p.X, p.Y, kKey);
    return s;
  }
  Surface tile = KeyedNoise(100, 50, 2, kKey);
  Surface target = Noise(161, 85, 3);
  std::vector<TPoint> tiles = TileGrid(100, 50, -42, -26, 161, 85);
};

void KeyedMurvane(benchmark::State& state) {
  KeyedScene scene;
  for (auto _ : state) {
    for (TPoint p : scene.tiles) scene.target.CopyKeyed(scene.tile, p.X, p.Y, kKey);
    benchmark::ClobberMemory();
  }
  scene.Count(state);
}

void KeyedSdl(benchmark::State& state) {
  KeyedScene scene;
  SdlView source(scene.tile), target(scene.target);
  SDL_SetColorKey(source, SDL_TRUE, kKey);
  for (auto _ : state) {
    SdlBlitTiles(source, target, scene.tiles);
    benchmark::ClobberMemory();
  }
  ExpectSamePixels(state, scene.target, scene.Ours());
  scene.Count(state);
}

// A 128 x 128 picture stretched over the interior of a 420 x 265 panel. SDL2 picks its source
// pixels by another rounding, so about one pixel in a hundred differs: the same work all the same.
struct StretchScene {
  void Count(benchmark::State& state) const {
    state.SetBytesProcessed(state.iterations() * std::int64_t{place.Width()} * place.Height() * 4);
  }
  Surface picture = Noise(128, 128, 4);
  Surface target{420, 265};
  TRect place{1, 1, 419, 264};
};

void StretchMurvane(benchmark::State& state) {
  StretchScene scene;
  for (auto _ : state) {
    scene.target.CopyScaled(scene.picture, scene.place);
    benchmark::ClobberMemory();
  }
  scene.Count(state);
}

void StretchSdl(benchmark::State& state) {
  StretchScene scene;
  SdlView source(scene.picture), target(scene.target);
  for (auto _ : state) {
    SDL_Rect place{scene.place.Left, scene.place.Top, scene.place.Width(), scene.place.Height()};
    SDL_BlitScaled(source, nullptr, target, &place);
    benchmark::ClobberMemory();
  }
  scene.Count(state);
}

}  // namespace

BENCHMARK_CAPTURE(OpaqueMurvane, demo, 420, 265)->Name("opaque_tiles/murvane");
BENCHMARK_CAPTURE(OpaqueSdl, demo, 420, 265)->Name("opaque_tiles/sdl2");
BENCHMARK_CAPTURE(OpaqueMemcpy, demo, 420, 265)->Name("opaque_tiles/memcpy");
BENCHMARK_CAPTURE(OpaqueMurvane, uhd, 3840, 2160)->Name("opaque_tiles_4k/murvane");
BENCHMARK_CAPTURE(OpaqueMemcpy, uhd, 3840, 2160)->Name("opaque_tiles_4k/memcpy");
BENCHMARK(KeyedMurvane)->Name("keyed_tiles/murvane");
BENCHMARK(KeyedSdl)->Name("keyed_tiles/sdl2");
BENCHMARK(StretchMurvane)->Name("stretch/murvane");
BENCHMARK(StretchSdl)->Name("stretch/sdl2");
