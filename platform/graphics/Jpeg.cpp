#include "Jpeg.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t declared before it
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <cstring>

#include "Bmp.h"
#include "SysUtils.h"

namespace {

// More than any encoder writes: the standard progressive scripts have ten or so.
constexpr int kMaxScans = 1000;

// libjpeg reports a fatal error by calling error_exit, which must not return; it jumps back
// to the setjmp of the phase that called into the library. Throwing through libjpeg's C
// frames would not be safe, so each phase below keeps to locals without destructors.
struct Decoder {
  jpeg_decompress_struct Info;
  jpeg_error_mgr Errors;
  std::jmp_buf Failed;
  jpeg_progress_mgr Progress{};
  char Message[JMSG_LENGTH_MAX] = {};
  bool Truncated = false;
  bool Created = false;

  Decoder() {
    Info.err = jpeg_std_error(&Errors);
    // Before the library's first call, which may already fail: it keeps err and client_data.
    Info.client_data = this;
    Errors.error_exit = [](j_common_ptr info) {
      Decoder* self = static_cast<Decoder*>(info->client_data);
      (*info->err->format_message)(info, self->Message);
      std::longjmp(self->Failed, 1);
    };
    // Warnings are tolerated, as viewers show such files, except the file's premature end:
    // libjpeg would fill the missing rows with grey and call it a picture.
    Errors.emit_message = [](j_common_ptr info, int level) {
      if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) static_cast<Decoder*>(info->client_data)->Truncated = true;
    };
    // A progressive file may hold any number of scans, each a pass over every coefficient: a
    // small file could keep the decoder busy for minutes.
    Progress.progress_monitor = [](j_common_ptr info) {
      auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
      if (decompress->input_scan_number <= kMaxScans) return;
      Decoder* self = static_cast<Decoder*>(info->client_data);
      std::snprintf(self->Message, sizeof self->Message, "it has more than %d scans", kMaxScans);
      std::longjmp(self->Failed, 1);
    };
  }
  ~Decoder() {
    if (Created) jpeg_destroy_decompress(&Info);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // The library's state; false with Message set on failure.
  bool Create() {
    if (setjmp(Failed)) return false;
    jpeg_create_decompress(&Info);
    Created = true;
    Info.progress = &Progress;
    return true;
  }

  [[noreturn]] void Fail() const { throw EInvalidGraphic(AnsiString("JPEG image is not valid: ") + Message); }

  // The header, and how the rows will come out; false with Message set on failure.
  bool ReadHeader(std::span<const std::uint8_t> file) {
    if (setjmp(Failed)) return false;
    jpeg_mem_src(&Info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&Info, TRUE);
    // CMYK comes out as stored and is turned to RGB below; everything else as B, G, R, X,
    // which in memory is a little-endian 0xXXRRGGBB word.
    const bool cmyk = Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK;
    Info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    return true;
  }

  // The rows into pixels, each row of 4-byte samples; false with Message set on failure.
  bool ReadRows(Surface& pixels) {
    if (setjmp(Failed)) return false;
    jpeg_start_decompress(&Info);
    while (Info.output_scanline < Info.output_height) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.Row(static_cast<int>(Info.output_scanline)));
      jpeg_read_scanlines(&Info, &row, 1);
      if (Truncated) break;
    }
    if (!Truncated) jpeg_finish_decompress(&Info);
    return true;
  }
};

// Adobe's CMYK JPEGs, the most that exist, store the inks inverted (each byte 255 - ink, so
// the colour is the product of the channel and black's byte); the others store the inks.
void CmykToRgb(Surface& pixels, bool inverted) {
  for (int y = 0; y < pixels.Height(); ++y) {
    std::uint32_t* row = pixels.Row(y);
    for (int x = 0; x < pixels.Width(); ++x) {
      std::uint8_t b[4];
      std::memcpy(b, &row[x], 4);  // C, M, Y, K in memory order
      if (!inverted)
        for (std::uint8_t& ink : b) ink = static_cast<std::uint8_t>(255 - ink);
      const std::uint32_t k = b[3];
      row[x] = (b[0] * k / 255) << 16 | (b[1] * k / 255) << 8 | (b[2] * k / 255);
    }
  }
}

}  // namespace

Surface DecodeJpeg(std::span<const std::uint8_t> file) {
  Decoder decoder;
  if (!decoder.Create() || !decoder.ReadHeader(file)) decoder.Fail();
  const std::int64_t width = decoder.Info.image_width, height = decoder.Info.image_height;
  if (!Bmp::WithinPixelBudget(width, height))
    throw EInvalidGraphic("JPEG image of " + IntToStr(width) + " x " + IntToStr(height) + " pixels is too large");
  Surface pixels(static_cast<int>(width), static_cast<int>(height));
  if (!decoder.ReadRows(pixels)) decoder.Fail();
  if (decoder.Truncated) throw EInvalidGraphic("JPEG image is not valid: the file ends before its last row");
  if (decoder.Info.out_color_space == JCS_CMYK)
    CmykToRgb(pixels, decoder.Info.saw_Adobe_marker);
  else
    for (int y = 0; y < pixels.Height(); ++y)
      for (int x = 0; x < pixels.Width(); ++x) pixels.Row(y)[x] &= 0xFFFFFF;
  return pixels;
}
