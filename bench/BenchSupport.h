#pragma once
// What the benchmarks share: pictures to copy, the demo's tile grids, and SDL2 views over the
// same pixel buffers so that a peer does exactly the same work as ours.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "Surface.h"
#include "Types.h"

namespace bench {

// A picture of noise from a fixed seed.
inline Surface Noise(int width, int height, std::uint32_t seed) {
  Surface s(width, height);
  std::uint32_t state = seed;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      s.Row(y)[x] = state >> 8;
    }
  return s;
}

// The same with about a third of its pixels turned into key, scattered.
inline Surface KeyedNoise(int width, int height, std::uint32_t seed, std::uint32_t key) {
  Surface s = Noise(width, height, seed);
  std::uint32_t state = ~seed;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      if (state % 3 == 0) s.Row(y)[x] = key;
    }
  return s;
}

// The top-left corners of a wall of tiles laid from (originX, originY) until it covers the
// target, as the panel lays its wallpaper.
inline std::vector<TPoint> TileGrid(int tileW, int tileH, int originX, int originY, int width, int height) {
  std::vector<TPoint> tiles;
  for (int y = originY; y < height; y += tileH)
    for (int x = originX; x < width; x += tileW) tiles.push_back({x, y});
  return tiles;
}

// An SDL2 surface over a Surface's own pixels, in the same XRGB8888 layout; nothing is copied.
class SdlView {
 public:
  explicit SdlView(const Surface& s)
      : FSurface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(s.Pixels().data()), s.Width(),
                                                    s.Height(), 32, s.Width() * 4, SDL_PIXELFORMAT_XRGB8888)) {
    if (!FSurface) throw std::runtime_error(SDL_GetError());
  }
  ~SdlView() { SDL_FreeSurface(FSurface); }
  SdlView(const SdlView&) = delete;
  SdlView& operator=(const SdlView&) = delete;
  SDL_Surface* operator->() const { return FSurface; }
  operator SDL_Surface*() const { return FSurface; }

 private:
  SDL_Surface* FSurface;
};

// The peer's wall of tiles: SDL_BlitSurface of source at every place, clipped by SDL.
inline void SdlBlitTiles(SDL_Surface* source, SDL_Surface* target, const std::vector<TPoint>& tiles) {
  for (TPoint p : tiles) {
    SDL_Rect place{p.X, p.Y, source->w, source->h};
    SDL_BlitSurface(source, nullptr, target, &place);
  }
}

// Bytes of target written when the tiles at these places are copied whole and clipped.
inline std::int64_t CoveredBytes(const std::vector<TPoint>& tiles, int tileW, int tileH, const TRect& target) {
  std::int64_t bytes = 0;
  for (TPoint p : tiles) {
    TRect r = Intersect(TRect{p.X, p.Y, p.X + tileW, p.Y + tileH}, target);
    bytes += std::int64_t{r.Width()} * r.Height() * 4;
  }
  return bytes;
}

// A peer that paints other pixels than ours does other work: its time would mean nothing.
inline void ExpectSamePixels(benchmark::State& state, const Surface& peer, const Surface& ours) {
  if (!(peer == ours)) state.SkipWithError("the peer painted other pixels than ours");
}

}  // namespace bench
