#include "Bitmap.h"

#include "Bmp.h"
#include "Canvas.h"

// One picture, shared by the bitmaps that copied it until one of them changes it.
struct BitmapImage {
  Bmp::Image Stored;
  Surface Pixels;
  bool PixelsBuilt = false;  // Pixels holds the picture
  // Pixels were drawn on or resized: Stored's rows are derived from them again when saved.
  bool RowsStale = false;
  // Pixels were handed out writable (Handle, Canvas), so this image is never shared.
  bool Exposed = false;
};

namespace {

constexpr std::size_t kMaxBitmapFileBytes = std::size_t{256} << 20;

std::shared_ptr<BitmapImage> Detached(const BitmapImage& image) {
  auto copy = std::make_shared<BitmapImage>(image);
  copy->Exposed = false;
  return copy;
}

std::shared_ptr<BitmapImage> Decoded(Bmp::Image stored) {
  auto image = std::make_shared<BitmapImage>();
  image->Stored = std::move(stored);
  return image;
}

int BitsOf(TPixelFormat format) {
  switch (format) {
    case pf1bit:
      return 1;
    case pf4bit:
      return 4;
    case pf8bit:
      return 8;
    case pfDevice:
    case pf24bit:
      return 24;
    case pf32bit:
      return 32;
    default:
      throw EInvalidGraphic("Bitmap pixel format is not supported");
  }
}

// The pixels at 24 bits with no colour table, keeping format's other header fields.
Bmp::Image Lossless(const Bmp::Image& format, const Surface& pixels) {
  Bmp::Image image = Bmp::Blank(0, 0, 24);
  image.TopDown = format.TopDown;
  image.SizeImageSet = format.SizeImageSet;
  image.XPelsPerMeter = format.XPelsPerMeter;
  image.YPelsPerMeter = format.YPelsPerMeter;
  Bmp::SetPixels(image, pixels);
  return image;
}

[[noreturn]] void TooLarge() { throw EInvalidGraphic("Bitmap image is too large"); }

}  // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
  if (!FImage) return 0;
  return FImage->PixelsBuilt ? FImage->Pixels.Width() : FImage->Stored.Width;
}

int TBitmap::Height() const {
  if (!FImage) return 0;
  return FImage->PixelsBuilt ? FImage->Pixels.Height() : FImage->Stored.Height;
}

bool TBitmap::Empty() const { return Width() == 0 || Height() == 0; }

void TBitmap::SetWidth(int width) { SetSize(width, Height()); }
void TBitmap::SetHeight(int height) { SetSize(Width(), height); }

void TBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0) throw EInvalidOperation("Bitmap size must not be negative");
  if (static_cast<std::int64_t>(width) * height > Bmp::kMaxPixels) TooLarge();
  if (width == Width() && height == Height()) return;
  // The picture keeps its top-left part and its format; new area is black.
  auto next = std::make_shared<BitmapImage>();
  if (FImage) {
    next->Stored = FImage->Stored;
    next->Stored.Rows.clear();
  } else {
    next->Stored = Bmp::Blank(0, 0, BitsOf(pfDevice));
  }
  next->Stored.Width = width;
  next->Stored.Height = height;
  next->Pixels = Surface(width, height);
  next->Pixels.Copy(DrawSurface(), 0, 0);
  next->PixelsBuilt = true;
  next->RowsStale = true;
  Replace(std::move(next));
}

TPixelFormat TBitmap::PixelFormat() const {
  if (!FImage) return pfDevice;
  switch (FImage->Stored.BitsPerPixel) {
    case 1:
      return pf1bit;
    case 4:
      return pf4bit;
    case 8:
      return pf8bit;
    case 24:
      return pf24bit;
    default:
      return pf32bit;
  }
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == PixelFormat()) return;
  int bits = BitsOf(format);
  if (FImage && FImage->Stored.BitsPerPixel == bits) return;
  // A new depth takes that depth's standard colour table; pixels map to its nearest colours.
  Bmp::Image stored = Bmp::Blank(0, 0, bits);
  Bmp::SetPixels(stored, DrawSurface());
  Replace(Decoded(std::move(stored)));
}

void TBitmap::LoadFileBytes(const TBytes& bytes) { Replace(Decoded(Bmp::Decode(bytes))); }

void TBitmap::LoadFromFile(const AnsiString& path) { LoadFileBytes(ReadRegularFile(path, kMaxBitmapFileBytes)); }

void TBitmap::SaveToFile(const AnsiString& path) const {
  TBytes bytes = FileBytes();
  WriteFileAtomically(path, bytes.data(), bytes.size());
}

// The rest of the stream is the file, as SaveToStream wrote it; nothing left means no picture.
void TBitmap::LoadFromStream(TStream& stream) {
  std::size_t size = stream.Remaining();
  if (size > kMaxBitmapFileBytes) TooLarge();
  if (size == 0) {
    Replace(nullptr);
    return;
  }
  LoadFileBytes(stream.ReadBytes(size));
}

void TBitmap::SaveToStream(TStream& stream) const {
  TBytes bytes = FileBytes();
  stream.WriteBuffer(bytes.data(), bytes.size());
}

void TBitmap::LoadFromResourceID(HMODULE module, int id) {
  const TBytes* dib = FindResource(module, ResourceType::Bitmap, id);
  if (!dib) throw EResNotFound("Resource " + IntToStr(id) + " not found");
  Replace(Decoded(Bmp::DecodeDib(*dib)));
}

void TBitmap::LoadFromResourceName(HMODULE module, const AnsiString& name) {
  const TBytes* dib = FindResource(module, ResourceType::Bitmap, name);
  if (!dib) throw EResNotFound("Resource " + name + " not found");
  Replace(Decoded(Bmp::DecodeDib(*dib)));
}

void TBitmap::Assign(const TPersistent* source) {
  if (source == this) return;
  if (!source) {
    Replace(nullptr);
    return;
  }
  const auto* bitmap = dynamic_cast<const TBitmap*>(source);
  if (!bitmap) {
    TPersistent::Assign(source);  // raises EConvertError naming both classes
    return;
  }
  if (!bitmap->FImage)
    Replace(nullptr);
  else if (bitmap->FImage->Exposed)  // its pixels may still change through its handle
    Replace(Detached(*bitmap->FImage));
  else
    Replace(bitmap->FImage);
}

HBITMAP TBitmap::Handle() {
  if (!FImage)
    FImage = Decoded(Bmp::Blank(0, 0, BitsOf(pfDevice)));
  else if (FImage.use_count() > 1)
    FImage = Detached(*FImage);
  DrawSurface();
  FImage->RowsStale = true;
  FImage->Exposed = true;
  return &FImage->Pixels;
}

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TCanvas>();
  BindCanvas();
  return FCanvas.get();
}

void TBitmap::BindCanvas() {
  Surface* target = Handle();
  TPoint size{target->Width(), target->Height()};
  if (target == FCanvasTarget && size == FCanvasSize && FCanvas->Bound()) return;
  FCanvas->Bind(target, {0, 0}, target->Bounds());
  FCanvasTarget = target;
  FCanvasSize = size;
}

const Surface& TBitmap::DrawSurface() const {
  static const Surface kEmpty;
  if (!FImage) return kEmpty;
  if (!FImage->PixelsBuilt) {
    FImage->Pixels = Bmp::ToSurface(FImage->Stored);
    FImage->PixelsBuilt = true;
  }
  return FImage->Pixels;
}

void TBitmap::Replace(std::shared_ptr<BitmapImage> image) {
  FImage = std::move(image);
  // A canvas draws on the bitmap's own pixels, whichever picture it now holds.
  if (FCanvas) BindCanvas();
}

// What the picture shows is what it stores. Drawing may use colours the colour table lacks;
// then the file holds the pixels at 24 bits rather than their nearest entries, while the
// bitmap keeps its format, so that a picture drawn back into its table's colours stores
// indexed again. A picture nobody drew on keeps its rows and so its bytes.
TBytes TBitmap::FileBytes() const {
  if (Empty()) return {};
  BitmapImage& image = *FImage;
  if (image.RowsStale) {
    if (!Bmp::SetPixelsExactly(image.Stored, image.Pixels)) return Bmp::Encode(Lossless(image.Stored, image.Pixels));
    image.RowsStale = image.Exposed;
  }
  return Bmp::Encode(image.Stored);
}

void TBitmap::ReadData(TStream& stream) {
  std::uint8_t count[4];
  stream.ReadBuffer(count, sizeof count);
  std::size_t size = count[0] | count[1] << 8 | count[2] << 16 | static_cast<std::size_t>(count[3]) << 24;
  if (size > kMaxBitmapFileBytes) TooLarge();
  if (size == 0) {
    Replace(nullptr);
    return;
  }
  LoadFileBytes(stream.ReadBytes(size));
}

void TBitmap::WriteData(TStream& stream) const {
  TBytes bytes = FileBytes();
  if (bytes.empty()) return;
  std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
  std::uint8_t count[4] = {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                           static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
  stream.WriteBuffer(count, sizeof count);
  stream.WriteBuffer(bytes.data(), bytes.size());
}
