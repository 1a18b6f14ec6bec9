// Generates the demo's four pictures and its application icon.
//
//   mkpictures OUTDIR             writes A.bmp, B.bmp, C.bmp, D.bmp and MrvDemo.ico into OUTDIR
//   mkpictures --form DFM [ICO]   puts the pictures into the Bitmap.Data blocks of the text
//                                 description DFM (A into mrv1 and Murvane2, B into Murvane1,
//                                 C into Murvane3, D into Murvane4) and writes the icon to ICO
//
// The output is committed (src/demo/DemoForm.dfm and src/demo/MrvDemo.ico); a test checks
// that it still equals what this program makes. Only integer arithmetic is used, so every
// machine generates the same bytes.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
  int R, G, B;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// --- noise, in 16-bit fixed point (65536 is 1.0)

constexpr int kOne = 65536;

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

int Fade(int t) {  // 3t² − 2t³
  std::int64_t t2 = static_cast<std::int64_t>(t) * t / kOne;
  return static_cast<int>(t2 * (3 * kOne - 2 * static_cast<std::int64_t>(t)) / kOne);
}

int Lerp(int a, int b, int t) { return a + static_cast<int>(static_cast<std::int64_t>(b - a) * t / kOne); }

// Smooth value noise in 0 … 65535 with lattice points every cell pixels, repeating every
// size pixels (size a multiple of cell), so that a picture of that size tiles without seams.
int ValueNoise(int x, int y, int cell, int size, std::uint32_t seed) {
  const int n = size / cell;
  const int ix = x / cell, iy = y / cell;
  const int fx = Fade((x % cell) * kOne / cell), fy = Fade((y % cell) * kOne / cell);
  auto at = [&](int i, int j) { return static_cast<int>(Hash(i % n, j % n, seed) & 0xFFFF); };
  return Lerp(Lerp(at(ix, iy), at(ix + 1, iy), fx), Lerp(at(ix, iy + 1), at(ix + 1, iy + 1), fx), fy);
}

// Octaves from cell `largest` down to `smallest`, each half as strong as the one before.
int Fbm(int x, int y, int largest, int smallest, int size, std::uint32_t seed) {
  std::int64_t sum = 0, weight = 0;
  int amplitude = 256;
  for (int cell = largest; cell >= smallest; cell /= 2, amplitude /= 2) {
    sum += static_cast<std::int64_t>(ValueNoise(x, y, cell, size, seed++)) * amplitude;
    weight += amplitude;
  }
  return static_cast<int>(sum / weight);
}

// A smooth periodic wave of the phase t (period 65536): 0 at whole periods, 65536 at halves.
int Wave(int t) {
  int u = t & 0xFFFF;
  return Fade(u < kOne / 2 ? 2 * u : 2 * (kOne - u));
}

int Clamp(int v, int lo, int hi) { return std::min(hi, std::max(lo, v)); }

// --- BMP and ICO files

void Put16(Bytes& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::int64_t v) {
  Put16(b, static_cast<int>(v & 0xFFFF));
  Put16(b, static_cast<int>((v >> 16) & 0xFFFF));
}

int Stride(int width, int bits) { return (width * bits + 31) / 32 * 4; }

// BITMAPINFOHEADER, uncompressed; the height as given (an icon's counts its mask too).
void PutInfoHeader(Bytes& b, int width, int height, int bits, int imageBytes) {
  Put32(b, 40);
  Put32(b, width);
  Put32(b, height);
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, 0);  // BI_RGB
  Put32(b, imageBytes);
  Put32(b, 3780);  // 96 pixels per inch
  Put32(b, 3780);
  Put32(b, 0);  // every entry of the depth's colour table
  Put32(b, 0);
}

void PutPalette(Bytes& b, const std::vector<Rgb>& palette) {
  for (const Rgb& c : palette) {
    b.push_back(static_cast<std::uint8_t>(c.B));
    b.push_back(static_cast<std::uint8_t>(c.G));
    b.push_back(static_cast<std::uint8_t>(c.R));
    b.push_back(0);
  }
}

// Rows bottom-up, each padded to whole 32-bit words; cell(x, y) gives a colour at 24 bits, a
// colour table index at 8 and 4 bits, and at 1 bit whether the bit is set.
template <class Cell>
void PutRows(Bytes& b, int width, int height, int bits, Cell cell) {
  for (int y = height - 1; y >= 0; --y) {
    Bytes row(static_cast<std::size_t>(Stride(width, bits)), 0);
    for (int x = 0; x < width; ++x) {
      if constexpr (std::is_same_v<decltype(cell(x, y)), Rgb>) {
        Rgb c = cell(x, y);
        row[3 * x] = static_cast<std::uint8_t>(c.B);
        row[3 * x + 1] = static_cast<std::uint8_t>(c.G);
        row[3 * x + 2] = static_cast<std::uint8_t>(c.R);
      } else {
        int v = cell(x, y);
        if (bits == 8)
          row[x] = static_cast<std::uint8_t>(v);
        else if (bits == 4)
          row[x / 2] |= static_cast<std::uint8_t>(x % 2 ? v : v << 4);
        else if (v)
          row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
}

template <class Cell>
Bytes BmpFile(int width, int height, int bits, const std::vector<Rgb>& palette, Cell cell) {
  const int offset = 14 + 40 + 4 * static_cast<int>(palette.size());
  const int imageBytes = Stride(width, bits) * height;
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, offset + imageBytes);
  Put32(b, 0);
  Put32(b, offset);
  PutInfoHeader(b, width, height, bits, imageBytes);
  PutPalette(b, palette);
  PutRows(b, width, height, bits, cell);
  return b;
}

// The 16 colours every display has, white last.
const std::vector<Rgb> kStandard16 = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                      {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                      {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                      {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
enum : int { kBlack = 0, kNavy = 4, kTeal = 6, kSilver = 7, kGrey = 8, kRed = 9, kCyan = 14, kWhite = 15 };

constexpr int kTile = 128;

// --- A: grey marble, 97 tones

Bytes PictureA() {
  constexpr int kTones = 97;
  std::vector<int> field(kTile * kTile);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      // A vein runs diagonally across each tile and a fainter one the other way, both bent by
      // turbulence, over soft clouds.
      int turbulence = Fbm(x, y, 64, 4, kTile, 11) - kOne / 2;
      auto vein = [&](int phase, int sharpness) {
        std::int64_t v = kOne - Wave(phase);  // 65536 on the vein's line
        for (int i = 0; i < sharpness; ++i) v = v * v / kOne;
        return static_cast<int>(v);
      };
      int veins = vein((x + y) * kOne / kTile + turbulence * 2, 4) +
                  vein((x - y) * kOne / kTile + turbulence * 3 / 2 + kOne / 3, 5) / 2;
      int cloud = Fbm(x, y, 32, 2, kTile, 29);
      field[y * kTile + x] = cloud / 2 - veins;
    }
  auto [lo, hi] = std::minmax_element(field.begin(), field.end());
  const std::int64_t low = *lo, span = *hi - *lo;
  std::vector<int> tone(field.size());
  for (std::size_t i = 0; i < field.size(); ++i)
    tone[i] = static_cast<int>((field[i] - low) * (kTones - 1) * 2 / span + 1) / 2;
  for (int t = 0; t < kTones; ++t)
    if (std::find(tone.begin(), tone.end(), t) == tone.end())
      throw std::runtime_error("picture A does not use tone " + std::to_string(t));
  std::vector<Rgb> palette;
  // Two tones to a step of grey, told apart by a touch of blue: 97 colours from 176 to 240.
  for (int t = 0; t < kTones; ++t) palette.push_back({176 + 2 * t / 3, 176 + 2 * t / 3, 177 + 2 * t / 3 + 2 * t % 3});
  // The unused entries repeat the lightest tone, so the table holds the picture's colours only.
  palette.resize(256, palette.back());
  return BmpFile(kTile, kTile, 8, palette, [&](int x, int y) { return tone[y * kTile + x]; });
}

// --- B: beige hand-made paper with fibres

Bytes PictureB() {
  std::vector<int> shade(kTile * kTile);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      int mottle = (Fbm(x, y, 32, 4, kTile, 41) - kOne / 2) * 16 / kOne;
      int grain = static_cast<int>(Hash(x, y, 43) % 5) - 2;
      shade[y * kTile + x] = mottle + grain;
    }
  // Short fibres, each a few pixels of a slowly turning direction, wrapping at the edges.
  static const int kDirX[16] = {256, 237, 181, 98, 0, -98, -181, -237, -256, -237, -181, -98, 0, 98, 181, 237};
  static const int kDirY[16] = {0, 98, 181, 237, 256, 237, 181, 98, 0, -98, -181, -237, -256, -237, -181, -98};
  for (std::uint32_t f = 0; f < 150; ++f) {
    std::uint32_t h = Hash(f, 0, 47);
    int fx = static_cast<int>(h % kTile) * 256, fy = static_cast<int>((h >> 8) % kTile) * 256;
    int dir = static_cast<int>((h >> 16) % 16);
    int length = 6 + static_cast<int>((h >> 20) % 16);
    int tint = (h >> 28) % 3 == 0 ? 5 : -4;
    for (int s = 0; s < length; ++s) {
      int px = ((fx >> 8) % kTile + kTile) % kTile, py = ((fy >> 8) % kTile + kTile) % kTile;
      shade[py * kTile + px] += tint;
      if (Hash(f, s, 53) % 4 == 0) dir = (dir + (Hash(f, s, 59) % 2 ? 1 : 15)) % 16;
      fx += kDirX[dir];
      fy += kDirY[dir];
    }
  }
  return BmpFile(kTile, kTile, 24, {}, [&](int x, int y) {
    int s = shade[y * kTile + x];
    return Rgb{Clamp(238 + s, 0, 250), Clamp(228 + s * 15 / 16, 0, 248), Clamp(206 + s * 13 / 16, 0, 240)};
  });
}

// --- C: light cyan linen

Bytes PictureC() {
  constexpr int kPitch = 4;                           // 32 threads each way per tile
  static const int kAcross[kPitch] = {-4, 2, 3, -1};  // light across a round thread
  return BmpFile(kTile, kTile, 24, {}, [&](int x, int y) {
    const int tx = x / kPitch, ty = y / kPitch;
    const bool weftOnTop = (tx + ty) % 2 == 0;
    // The thread on top, its tone (threads differ a little) and where across it this pixel is.
    const int thread = weftOnTop ? ty : tx;
    const int across = weftOnTop ? y % kPitch : x % kPitch;
    const int along = weftOnTop ? x % kPitch : y % kPitch;
    int s = kAcross[across] + static_cast<int>(Hash(thread, weftOnTop, 61) % 5) - 2;
    if (along == 0 || along == kPitch - 1) s -= 1;  // dipping under the crossing thread
    s += (Fbm(x, y, 64, 8, kTile, 67) - kOne / 2) * 12 / kOne;
    return Rgb{Clamp(198 + s, 0, 250), Clamp(232 + s, 0, 250), Clamp(236 + s * 3 / 4, 0, 250)};
  });
}

// --- D: white ground with silver and grey line art, 100 × 50

Bytes PictureD() {
  constexpr int kW = 100, kH = 50;
  std::vector<int> art(kW * kH, kWhite);
  auto plot = [&](int x, int y, int colour) { art[((y % kH + kH) % kH) * kW + (x % kW + kW) % kW] = colour; };
  // Two waves of opposite phase crossing twice per tile, a grey and a silver one, like a
  // twisted cord, with a small grey diamond in each loop.
  auto waveY = [&](int x, int sign) { return kH / 2 + sign * (Wave(x * kOne / kW + kOne / 4) - kOne / 2) * 12 / kOne; };
  for (int sign : {1, -1})
    for (int x = 0; x < kW; ++x) {
      int y0 = waveY(x, sign), y1 = waveY(x + 1, sign);
      for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) plot(x, y, sign > 0 ? kGrey : kSilver);
    }
  for (int cx : {kW / 4, 3 * kW / 4})
    for (int i = -2; i <= 2; ++i) {
      plot(cx + i, kH / 2 - (2 - std::abs(i)), kGrey);
      plot(cx + i, kH / 2 + (2 - std::abs(i)), kGrey);
    }
  return BmpFile(kW, kH, 4, kStandard16, [&](int x, int y) { return art[y * kW + x]; });
}

// --- the icon: a small raised panel with a caption band and two panels inside

Bytes Icon() {
  constexpr int kSize = 32;
  std::array<std::array<int, kSize>, kSize> px{};
  auto fill = [&](int x0, int y0, int x1, int y1, int c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) px[y][x] = c;
  };
  auto raised = [&](int x0, int y0, int x1, int y1) {
    for (int x = x0; x <= x1; ++x) px[y0][x] = kWhite, px[y1][x] = kGrey;
    for (int y = y0; y <= y1; ++y) px[y][x0] = kWhite, px[y][x1] = kGrey;
    px[y1][x0] = kWhite;
    px[y0][x1] = kGrey;
  };
  fill(1, 1, 30, 30, kSilver);
  for (int x = 1; x <= 30; ++x) px[30][x] = kBlack;
  for (int y = 1; y <= 30; ++y) px[y][30] = kBlack;
  raised(1, 1, 29, 29);
  // Caption lettering: a red bar over its black copy, then the divider.
  fill(8, 5, 23, 6, kBlack);
  fill(7, 4, 22, 5, kRed);
  for (int x = 2; x <= 28; ++x) px[9][x] = kGrey, px[10][x] = kWhite;
  // Left panel with a teal caption column, right panel with a woven cyan ground.
  fill(4, 12, 14, 26, kWhite);
  for (int y = 13; y <= 25; y += 3) fill(6, y, 7, y + 1, kTeal);
  for (int y = 13; y <= 25; ++y) px[y][9] = kGrey, px[y][10] = kWhite;
  raised(4, 12, 14, 26);
  for (int y = 12; y <= 26; ++y)
    for (int x = 17; x <= 27; ++x) px[y][x] = (x + y) % 2 ? kCyan : kWhite;
  for (int y = 20; y <= 24; y += 2) fill(19, y, 24, y, kNavy);
  raised(17, 12, 27, 26);

  const int xorBytes = Stride(kSize, 4) * kSize, andBytes = Stride(kSize, 1) * kSize;
  const int imageBytes = 40 + 64 + xorBytes + andBytes;
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);  // an icon
  Put16(b, 1);  // one image
  b.push_back(kSize);
  b.push_back(kSize);
  b.push_back(16);
  b.push_back(0);
  Put16(b, 1);
  Put16(b, 4);
  Put32(b, imageBytes);
  Put32(b, 6 + 16);
  PutInfoHeader(b, kSize, 2 * kSize, 4, xorBytes + andBytes);
  PutPalette(b, kStandard16);
  // The outermost ring is left out by the mask (and black beneath it).
  auto clear = [](int x, int y) { return x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1; };
  PutRows(b, kSize, kSize, 4, [&](int x, int y) { return clear(x, y) ? kBlack : px[y][x]; });
  PutRows(b, kSize, kSize, 1, [&](int x, int y) { return clear(x, y) ? 1 : 0; });
  return b;
}

// --- output

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stored form of a picture, as the text form of a description writes binary data: a
// 4-byte little-endian count and the file, 32 bytes per line, one indent deeper than the
// property.
std::string DataBlock(const Bytes& file, const std::string& indent) {
  Bytes data;
  Put32(data, static_cast<std::int64_t>(file.size()));
  data.insert(data.end(), file.begin(), file.end());
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "{";
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i % 32 == 0) out += "\n" + indent + "  ";
    out += kHex[data[i] >> 4];
    out += kHex[data[i] & 15];
  }
  return out + "}";
}

// Replaces the Bitmap.Data value of every object named in pictures; the object's properties
// come before its children, so the nearest object line above a property is its owner.
std::string WithPictures(const std::string& form, const std::map<std::string, Bytes>& pictures) {
  std::istringstream in(form);
  std::string out, line, owner;
  int replaced = 0;
  while (std::getline(in, line)) {
    const auto first = line.find_first_not_of(' ');
    const std::string indent = line.substr(0, first == std::string::npos ? line.size() : first);
    const std::string text = first == std::string::npos ? "" : line.substr(first);
    if (text.rfind("object ", 0) == 0) owner = text.substr(7, text.find(':') - 7);
    if (text.rfind("Bitmap.Data = {", 0) == 0 && pictures.count(owner)) {
      while (line.find('}') == std::string::npos && std::getline(in, line)) {
      }
      out += indent + "Bitmap.Data = " + DataBlock(pictures.at(owner), indent) + "\n";
      ++replaced;
      continue;
    }
    out += line + "\n";
  }
  if (replaced != static_cast<int>(pictures.size()))
    throw std::runtime_error("the description lacks a Bitmap.Data block for some of the pictures");
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Bytes a = PictureA(), b = PictureB(), c = PictureC(), d = PictureD(), icon = Icon();
    if (argc >= 3 && std::string(argv[1]) == "--form") {
      const std::string form = ReadText(argv[2]);
      const std::string updated =
          WithPictures(form, {{"mrv1", a}, {"Murvane1", b}, {"Murvane2", a}, {"Murvane3", c}, {"Murvane4", d}});
      WriteFile(argv[2], Bytes(updated.begin(), updated.end()));
      if (argc >= 4) WriteFile(argv[3], icon);
      return 0;
    }
    if (argc != 2) {
      std::fprintf(stderr, "usage: mkpictures OUTDIR | mkpictures --form DESCRIPTION.dfm [ICON.ico]\n");
      return 2;
    }
    const std::string dir = argv[1];
    WriteFile(dir + "/A.bmp", a);
    WriteFile(dir + "/B.bmp", b);
    WriteFile(dir + "/C.bmp", c);
    WriteFile(dir + "/D.bmp", d);
    WriteFile(dir + "/MrvDemo.ico", icon);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkpictures: %s\n", e.what());
    return 1;
  }
}
