/*
 * Holds one picture, either a TBitmap or a TFileGraphic that keeps a PNG, JPEG or icon file's
 * bytes. Alongside it are kept the class name it is stored under and, when it was read from a
 * stream, the exact bytes read. ReadData parses a length-prefixed class name followed by the
 * graphic's data, and LoadFromFile picks the kind from the file's first bytes. WriteData writes
 * the kept bytes back unchanged or rebuilds them from the graphic. Every change goes through
 * Replace, which sets all three together and then calls FOnChange.
 */
#include "Picture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>

#include "Bmp.h"

namespace {

// 256 MiB is the largest file LoadFromFile will read.
constexpr std::size_t kMaxPictureFileBytes = std::size_t{256} << 20;

enum class Kind { Bitmap, Png, Jpeg, Icon };

struct PictureClass {
  const char* Name;
  Kind Is;
};

// The class names pictures are stored under in the descriptions that exist; the first of
// each kind is the one a picture loaded in code is stored under.
constexpr std::array<PictureClass, 7> kClasses{{{"TBitmap", Kind::Bitmap},
                                                {"TPngImage", Kind::Png},
                                                {"TPNGObject", Kind::Png},
                                                {"TPortableNetworkGraphic", Kind::Png},
                                                {"TJPEGImage", Kind::Jpeg},
                                                {"TJpegImage", Kind::Jpeg},
                                                {"TIcon", Kind::Icon}}};

// Returns the kind of the first entry whose name matches, or nothing for a class not listed.
std::optional<Kind> KindOfClass(const AnsiString& name) {
  for (const PictureClass& c : kClasses)
    if (SameText(name, c.Name)) return c.Is;
  return std::nullopt;
}

AnsiString ClassNames() {
  AnsiString names;
  for (const PictureClass& c : kClasses) names += AnsiString(names.empty() ? "" : ", ") + c.Name;
  return names;
}

// Bitmaps never reach this function; any kind other than PNG or JPEG maps to an icon.
TFileGraphicKind FileKind(Kind kind) {
  return kind == Kind::Png    ? TFileGraphicKind::Png
         : kind == Kind::Jpeg ? TFileGraphicKind::Jpeg
                              : TFileGraphicKind::Icon;
}

// Each kind's files start so: the PNG signature, a JPEG's start of image and its first
// marker, a BMP's "BM", an icon directory's reserved 0 and type 1.
std::span<const std::uint8_t> Signature(Kind kind) {
  static constexpr std::uint8_t kBmp[] = {'B', 'M'};
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static constexpr std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
  static constexpr std::uint8_t kIcon[] = {0, 0, 1, 0};
  switch (kind) {
    case Kind::Bitmap:
      return kBmp;
    case Kind::Png:
      return kPng;
    case Kind::Jpeg:
      return kJpeg;
    case Kind::Icon:
      return kIcon;
  }
  return {};
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

std::uint32_t Count(std::span<const std::uint8_t> bytes) {
  // The four bytes are read as a little-endian 32-bit count; the top byte is widened first so it
  // cannot overflow an int.
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

const char* FileName(Kind kind) {
  return kind == Kind::Png ? "a PNG file" : kind == Kind::Jpeg ? "a JPEG file" : "an icon file";
}

// The file a PNG's, JPEG's or icon's data holds: the file itself, or a 32-bit count and then
// the file, which is what the count counts.
TBytes FileOf(Kind kind, std::span<const std::uint8_t> data) {
  // A bare file is taken as it is, with no count before it.
  if (StartsWith(data, Signature(kind))) return TBytes(data.begin(), data.end());
  if (data.size() >= 4 && StartsWith(data.subspan(4), Signature(kind))) {
    // The count must equal the remaining bytes exactly. For example, a count of 100 must be
    // followed by exactly 100 bytes.
    if (Count(data) != data.size() - 4)
      throw EInvalidGraphic("its count of " + IntToStr(Count(data)) + " bytes is not the " +
                            IntToStr(static_cast<long long>(data.size() - 4)) + " that follow");
    return TBytes(data.begin() + 4, data.end());
  }
  throw EInvalidGraphic(AnsiString("the data is neither ") + FileName(kind) + " nor a 32-bit count and one");
}

// The reason of a BMP refusal says which check refused.
AnsiString WhyNot(const Exception& e) {
  // For bitmap errors, the reason is appended after the message in parentheses.
  if (const auto* bmp = dynamic_cast<const Bmp::EInvalidBitmap*>(&e)) return e.Message() + " (" + bmp->Reason() + ")";
  return e.Message();
}

std::unique_ptr<TBitmap> BitmapOf(std::span<const std::uint8_t> data) {
  if (data.size() < 4) throw EInvalidGraphic("the data ends before the bitmap's 32-bit count");
  // For a bitmap, the count may be smaller than the bytes that follow, but not larger.
  if (Count(data) > data.size() - 4)
    throw EInvalidGraphic("its count of " + IntToStr(Count(data)) + " bytes is more than the " +
                          IntToStr(static_cast<long long>(data.size() - 4)) + " that follow");
  auto bitmap = std::make_unique<TBitmap>();
  // The stream is given the whole data, count included, for the bitmap's ReadData to parse.
  TMemoryStream stream(TBytes(data.begin(), data.end()));
  bitmap->ReadData(stream);
  return bitmap;
}

std::unique_ptr<TGraphic> GraphicOf(Kind kind, std::span<const std::uint8_t> data) {
  if (kind == Kind::Bitmap) return BitmapOf(data);
  return std::make_unique<TFileGraphic>(FileKind(kind), FileOf(kind, data));
}

void WriteCount(TStream& stream, std::size_t count) {
  const auto n = static_cast<std::uint32_t>(count);
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                 static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
  stream.WriteBuffer(bytes, sizeof bytes);
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Only file graphics offer a translucent surface; a bitmap or no graphic gives null.
const Surface* TPicture::Translucent() const {
  const auto* file = dynamic_cast<const TFileGraphic*>(FGraphic.get());
  return file ? file->Translucent() : nullptr;
}

TBitmap* TPicture::Bitmap() {
  // Any other graphic, or none, is replaced by an empty bitmap stored as TBitmap; only this
  // replacement notifies the owner.
  if (!dynamic_cast<TBitmap*>(FGraphic.get())) Replace(std::make_unique<TBitmap>(), kClasses[0].Name, {});
  // The caller may draw on the returned bitmap, so the kept bytes would go stale. Clearing them
  // makes WriteData rebuild from the bitmap.
  FData.clear();
  return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(const AnsiString& path) {
  const TBytes file = ReadRegularFile(path, kMaxPictureFileBytes);
  // Signatures are tried in kClasses order, so each kind is stored under its first name.
  for (const PictureClass& c : kClasses) {
    if (!StartsWith(file, Signature(c.Is))) continue;
    std::unique_ptr<TGraphic> graphic;
    try {
      if (c.Is == Kind::Bitmap) {
        auto bitmap = std::make_unique<TBitmap>();
        TMemoryStream stream(file);
        // A bitmap file is loaded through LoadFromStream, whereas stream data goes through
        // ReadData.
        bitmap->LoadFromStream(stream);
        graphic = std::move(bitmap);
      } else {
        graphic = std::make_unique<TFileGraphic>(FileKind(c.Is), file);
      }
    } catch (const EInvalidGraphic& e) {
      throw EInvalidGraphic("Picture file \"" + FileNameToUtf8(path) + "\" is not valid: " + WhyNot(e));
    }
    // No raw bytes are kept, so WriteData builds the data from the graphic.
    Replace(std::move(graphic), c.Name, {});
    return;
  }
  throw EInvalidGraphic("Picture file \"" + FileNameToUtf8(path) + "\" is not a BMP, PNG, JPEG or icon file");
}

void TPicture::Assign(const TPersistent* source) {
  // Assigning a picture to itself changes nothing and does not notify.
  if (source == this) return;
  if (!source) {
    Replace(nullptr, {}, {});
    return;
  }
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(bitmap);
    // A bare bitmap is copied and stored as TBitmap, with no raw bytes.
    Replace(std::move(copy), kClasses[0].Name, {});
    return;
  }
  const auto* picture = dynamic_cast<const TPicture*>(source);
  if (!picture) {
    TPersistent::Assign(source);  // raises EConvertError naming both classes
    return;
  }
  std::unique_ptr<TGraphic> copy;
  // An empty source leaves copy null, so Replace clears this picture.
  if (const auto* file = dynamic_cast<const TFileGraphic*>(picture->FGraphic.get())) {
    copy = std::make_unique<TFileGraphic>(*file);
  } else if (const auto* theirs = dynamic_cast<const TBitmap*>(picture->FGraphic.get())) {
    auto mine = std::make_unique<TBitmap>();
    mine->Assign(theirs);
    copy = std::move(mine);
  }
  // The source's class name and raw bytes come along, so WriteData writes exactly what the source
  // would.
  Replace(std::move(copy), picture->FClassName, picture->FData);
}

void TPicture::ReadData(TStream& stream) {
  // All bytes left in the stream belong to the picture.
  TBytes data = stream.ReadBytes(stream.Remaining());
  if (data.empty()) {
    Replace(nullptr, {}, {});
    return;
  }
  // The first byte is the class name's length, 0 to 255.
  const std::size_t length = data[0];
  if (data.size() < 1 + length) throw EInvalidGraphic("The picture's data ends inside its class name");
  const AnsiString name(reinterpret_cast<const char*>(data.data()) + 1, length);
  // No class, and zero bytes at most after it (a count of 0), is how no picture is stored.
  if (name.empty() && std::all_of(data.begin() + 1, data.end(), [](std::uint8_t b) { return b == 0; })) {
    Replace(nullptr, {}, {});
    return;
  }
  const std::optional<Kind> kind = KindOfClass(name);
  if (!kind) throw EInvalidGraphic("Unknown picture class " + name + " (pictures are " + ClassNames() + ")");
  std::unique_ptr<TGraphic> graphic;
  try {
    graphic = GraphicOf(*kind, std::span(data).subspan(1 + length));
  } catch (const Exception& e) {
    throw EInvalidGraphic("The " + name + " picture is not valid: " + WhyNot(e));
  }
  // The whole data, name included, is kept so that WriteData can write it back byte for byte.
  Replace(std::move(graphic), name, std::move(data));
}

void TPicture::WriteData(TStream& stream) const {
  if (!FData.empty()) {
    stream.WriteBuffer(FData.data(), FData.size());
    return;
  }
  // Writing nothing for an empty picture is read back by ReadData as no picture.
  if (!FGraphic || FGraphic->Empty()) return;
  const std::uint8_t length = static_cast<std::uint8_t>(FClassName.size());
  stream.WriteBuffer(&length, 1);
  stream.WriteBuffer(FClassName.data(), length);
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(FGraphic.get())) {
    bitmap->WriteData(stream);
    return;
  }
  // Every graphic this file stores is either a TBitmap or a TFileGraphic, so the cast holds.
  const auto& file = static_cast<const TFileGraphic&>(*FGraphic);
  // Only JPEG data gets a 32-bit count first; PNG and icon files are written bare, and FileOf
  // accepts either form.
  if (file.Kind() == TFileGraphicKind::Jpeg) WriteCount(stream, file.File().size());
  stream.WriteBuffer(file.File().data(), file.File().size());
}

void TPicture::Replace(std::unique_ptr<TGraphic> graphic, AnsiString className, TBytes data) {
  FGraphic = std::move(graphic);
  // Without a graphic, the name and bytes are cleared, so an empty picture keeps nothing stale.
  FClassName = FGraphic ? std::move(className) : AnsiString();
  FData = FGraphic ? std::move(data) : TBytes();
  if (FOnChange) FOnChange();
}
