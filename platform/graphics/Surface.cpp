#include "Surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "SysUtils.h"

Surface::Surface(int width, int height, std::uint32_t fill) {
  if (width < 0 || height < 0) throw EInvalidOperation("Surface size must not be negative");
  FWidth = width;
  FHeight = height;
  FPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  FClip = Bounds();
}

void Surface::SetClip(const TRect& clip) { FClip = Intersect(clip, Bounds()); }

void Surface::SetPixel(int x, int y, std::uint32_t pixel) {
  if (FClip.Contains(x, y)) Row(y)[x] = pixel;
}

namespace {

// The part of a w x h picture placed at (x, y) that falls inside clip, and where that part
// starts in the picture. Computed in 64 bits: x + w may not fit in an int.
struct Placement {
  TRect Target;
  int SourceX = 0;
  int SourceY = 0;
};

constexpr int kNarrowFill = 8;

bool Place(const TRect& clip, int w, int h, int x, int y, Placement& out) {
  std::int64_t left = std::max<std::int64_t>(x, clip.Left);
  std::int64_t top = std::max<std::int64_t>(y, clip.Top);
  std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + w, clip.Right);
  std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + h, clip.Bottom);
  if (left >= right || top >= bottom) return false;
  out.Target = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
  out.SourceX = static_cast<int>(left - x);
  out.SourceY = static_cast<int>(top - y);
  return true;
}

}  // namespace

TRect Surface::Placed(int width, int height, int x, int y) const {
  Placement p;
  return Place(FClip, width, height, x, y, p) ? p.Target : TRect{};
}

void Surface::FillRect(const TRect& rect, std::uint32_t pixel) {
  TRect r = Intersect(rect, FClip);
  if (r.IsEmpty()) return;
  // A column or a narrow band, the sides of every frame, is stored pixel by pixel: a call
  // per row would cost more than its few pixels.
  if (r.Width() <= kNarrowFill) {
    for (int y = r.Top; y < r.Bottom; ++y) std::fill_n(Row(y) + r.Left, r.Width(), pixel);
    return;
  }
  // One row is filled by doubling copies, the others copied from it: memcpy's wide stores
  // beat a pixel-at-a-time loop, which the compiler does not widen at every optimisation level.
  std::uint32_t* first = Row(r.Top) + r.Left;
  const std::size_t width = static_cast<std::size_t>(r.Width());
  first[0] = pixel;
  for (std::size_t done = 1; done < width; done *= 2)
    std::memcpy(first + done, first, std::min(done, width - done) * sizeof pixel);
  for (int y = r.Top + 1; y < r.Bottom; ++y) std::memcpy(Row(y) + r.Left, first, width * sizeof pixel);
}

bool Surface::StraightLine(int x0, int y0, int x1, int y1, TRect& pixels) {
  // The end point is left out, so a line drawn leftwards starts one pixel right of x1.
  if (y0 == y1) {
    pixels = x0 == x1 ? TRect{} : TRect{x0 < x1 ? x0 : x1 + 1, y0, x0 < x1 ? x1 : x0 + 1, y0 + 1};
    return true;
  }
  if (x0 == x1) {
    pixels = {x0, y0 < y1 ? y0 : y1 + 1, x0 + 1, y0 < y1 ? y1 : y0 + 1};
    return true;
  }
  return false;
}

void Surface::Line(int x0, int y0, int x1, int y1, std::uint32_t pixel) {
  if (FClip.IsEmpty()) return;
  if (TRect pixels; StraightLine(x0, y0, x1, y1, pixels)) {
    FillRect(pixels, pixel);
    return;
  }

  // Bresenham along the major axis: step i lands on major = m0 + i * sm and on the minor
  // coordinate n0 + sn * floor((2 i b + a) / (2 a)), a and b the absolute extents. Steps that
  // put the major coordinate outside the clip are skipped arithmetically, so a line far
  // outside costs nothing.
  const std::int64_t dx = std::int64_t{x1} - x0;
  const std::int64_t dy = std::int64_t{y1} - y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t a = xMajor ? std::llabs(dx) : std::llabs(dy);
  const std::int64_t b = xMajor ? std::llabs(dy) : std::llabs(dx);
  const std::int64_t m0 = xMajor ? x0 : y0;
  const std::int64_t n0 = xMajor ? y0 : x0;
  const int sm = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const int sn = (xMajor ? dy : dx) > 0 ? 1 : -1;
  const std::int64_t lo = xMajor ? FClip.Left : FClip.Top;
  const std::int64_t hi = xMajor ? FClip.Right : FClip.Bottom;  // exclusive

  std::int64_t first, last;  // steps whose major coordinate lies in [lo, hi), last exclusive
  if (sm > 0) {
    first = std::max<std::int64_t>(0, lo - m0);
    last = std::min<std::int64_t>(a, hi - m0);
  } else {
    first = std::max<std::int64_t>(0, m0 - (hi - 1));
    last = std::min<std::int64_t>(a, m0 - lo + 1);
  }
  if (first >= last) return;

  // 2 i b can pass 2^63 for a start far outside, hence 128 bits for the starting point only.
  const __int128 numerator = static_cast<__int128>(2 * first) * b + a;
  std::int64_t q = static_cast<std::int64_t>(numerator / (2 * a));
  std::int64_t r = static_cast<std::int64_t>(numerator % (2 * a));
  for (std::int64_t i = first; i < last; ++i) {
    std::int64_t m = m0 + i * sm;
    std::int64_t n = n0 + q * sn;
    std::int64_t x = xMajor ? m : n;
    std::int64_t y = xMajor ? n : m;
    if (x >= FClip.Left && x < FClip.Right && y >= FClip.Top && y < FClip.Bottom) Row(static_cast<int>(y))[x] = pixel;
    r += 2 * b;
    if (r >= 2 * a) {
      r -= 2 * a;
      ++q;
    }
  }
}

void Surface::Copy(const Surface& src, int x, int y) {
  Placement p;
  if (!Place(FClip, src.FWidth, src.FHeight, x, y, p)) return;
  const std::size_t bytes = static_cast<std::size_t>(p.Target.Width()) * sizeof(std::uint32_t);
  const int rows = p.Target.Height();
  if (&src != this) {
    for (int i = 0; i < rows; ++i)
      std::memcpy(Row(p.Target.Top + i) + p.Target.Left, src.Row(p.SourceY + i) + p.SourceX, bytes);
    return;
  }
  // A surface copied onto itself overlaps: walk the rows away from the overlap.
  const bool upwards = p.Target.Top > p.SourceY;
  for (int k = 0; k < rows; ++k) {
    int i = upwards ? rows - 1 - k : k;
    std::memmove(Row(p.Target.Top + i) + p.Target.Left, Row(p.SourceY + i) + p.SourceX, bytes);
  }
}

void Surface::CopyKeyed(const Surface& src, int x, int y, std::uint32_t key) {
  if (&src == this) {
    Surface copy = src;
    CopyKeyed(copy, x, y, key);
    return;
  }
  Placement p;
  if (!Place(FClip, src.FWidth, src.FHeight, x, y, p)) return;
  const int w = p.Target.Width();
  for (int i = 0; i < p.Target.Height(); ++i) {
    const std::uint32_t* from = src.Row(p.SourceY + i) + p.SourceX;
    std::uint32_t* to = Row(p.Target.Top + i) + p.Target.Left;
    // A select rather than a conditional store, so that the compiler can vectorise it.
    for (int j = 0; j < w; ++j) to[j] = from[j] == key ? to[j] : from[j];
  }
}

namespace {

// Where each pixel of the visible part of dst takes its source pixel from when src is
// scaled into dst: destination column j takes source column (2j + 1) * sw / (2 * dw), rows
// alike. rows(y, sy, columns) is called for each visible row y, top down, with its source row
// and the source column of each visible column.
template <class Rows>
void ForScaled(const Surface& src, const TRect& dst, const TRect& clip, Rows rows) {
  const std::int64_t dw = std::int64_t{dst.Right} - dst.Left;
  const std::int64_t dh = std::int64_t{dst.Bottom} - dst.Top;
  if (dw <= 0 || dh <= 0 || src.Empty()) return;
  TRect visible = Intersect(dst, clip);
  if (visible.IsEmpty()) return;
  // (2j + 1) * sw stays below 2 * dw * sw < 2^64: unsigned 64 bits are enough.
  auto sourceOf = [](std::int64_t j, std::int64_t destination, int source) {
    return static_cast<int>((2 * static_cast<std::uint64_t>(j) + 1) * static_cast<std::uint64_t>(source) /
                            (2 * static_cast<std::uint64_t>(destination)));
  };
  std::vector<int> columns(static_cast<std::size_t>(visible.Width()));
  for (int cx = visible.Left; cx < visible.Right; ++cx)
    columns[static_cast<std::size_t>(cx - visible.Left)] = sourceOf(std::int64_t{cx} - dst.Left, dw, src.Width());
  for (int cy = visible.Top; cy < visible.Bottom; ++cy)
    rows(cy, visible.Left, sourceOf(std::int64_t{cy} - dst.Top, dh, src.Height()), columns);
}

}  // namespace

void Surface::CopyScaled(const Surface& src, const TRect& dst) {
  if (&src == this) {
    Surface copy = src;
    CopyScaled(copy, dst);
    return;
  }
  int previous = -1;
  ForScaled(src, dst, FClip, [&](int cy, int left, int sy, const std::vector<int>& columns) {
    std::uint32_t* to = Row(cy) + left;
    if (sy == previous) {
      std::memcpy(to, Row(cy - 1) + left, columns.size() * sizeof(std::uint32_t));  // a repeated row
      return;
    }
    const std::uint32_t* from = src.Row(sy);
    for (std::size_t j = 0; j < columns.size(); ++j) to[j] = from[columns[j]];
    previous = sy;
  });
}

void Surface::CopyScaledKeyed(const Surface& src, const TRect& dst, std::uint32_t key) {
  if (&src == this) {
    Surface copy = src;
    CopyScaledKeyed(copy, dst, key);
    return;
  }
  ForScaled(src, dst, FClip, [&](int cy, int left, int sy, const std::vector<int>& columns) {
    std::uint32_t* to = Row(cy) + left;
    const std::uint32_t* from = src.Row(sy);
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const std::uint32_t pixel = from[columns[j]];
      to[j] = pixel == key ? to[j] : pixel;
    }
  });
}

void Surface::BlendScaled(const Surface& src, const TRect& dst) {
  if (&src == this) {
    Surface copy = src;
    BlendScaled(copy, dst);
    return;
  }
  ForScaled(src, dst, FClip, [&](int cy, int left, int sy, const std::vector<int>& columns) {
    std::uint32_t* to = Row(cy) + left;
    const std::uint32_t* from = src.Row(sy);
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const std::uint32_t pixel = from[columns[j]];
      const std::uint32_t a = pixel >> 24;
      if (a == 0) continue;
      if (a == 255) {
        to[j] = pixel & 0xFFFFFF;
        continue;
      }
      // Each channel rounded to the nearest of (source * a + target * (255 - a)) / 255.
      std::uint32_t out = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t s = pixel >> shift & 0xFF, d = to[j] >> shift & 0xFF;
        out |= (s * a + d * (255 - a) + 127) / 255 << shift;
      }
      to[j] = out;
    }
  });
}
