#include "ProblemBanner.h"

#include "Canvas.h"

namespace {

constexpr TColor kBannerColor = clMaroon;
constexpr TColor kLetteringColor = clWhite;
// At 96 pixels per inch: the lettering's height, the margin around the lines, and how far
// the rest of a wrapped line is indented.
constexpr int kLetteringHeight = 12;
constexpr int kMargin = 4;
constexpr int kIndent = 16;

class TBannerLayout {
 public:
  TBannerLayout(TCanvas& canvas, int width, int pixelsPerInch)
      : FCanvas(canvas), FPixelsPerInch(pixelsPerInch), FWidth(width) {}

  int Scaled(int pixels) const { return (pixels * FPixelsPerInch + 48) / 96; }

  // The rows of one problem's line: as many words on each as its width holds, a word too
  // long for any row on a row of its own.
  void Add(const AnsiString& line) {
    AnsiString row;
    std::size_t at = 0;
    bool first = true;
    while (at <= line.size()) {
      std::size_t blank = line.find(' ', at);
      if (blank == AnsiString::npos) blank = line.size();
      const AnsiString word = line.substr(at, blank - at);
      at = blank + 1;
      const AnsiString longer = row.empty() ? word : row + " " + word;
      if (row.empty() || FCanvas.TextWidth(longer) <= Room(first)) {
        row = longer;
        continue;
      }
      FRows.push_back({Left(first), row});
      first = false;
      row = word;
    }
    FRows.push_back({Left(first), row});
  }

  void Draw() {
    const int rowHeight = FCanvas.TextHeight("");
    const int margin = Scaled(kMargin);
    FCanvas.Brush()->SetStyle(bsSolid);
    FCanvas.Brush()->SetColor(kBannerColor);
    FCanvas.FillRect({0, 0, FWidth, 2 * margin + rowHeight * static_cast<int>(FRows.size())});
    FCanvas.Brush()->SetStyle(bsClear);
    int y = margin;
    for (const auto& [x, text] : FRows) {
      FCanvas.TextOut(x, y, text);
      y += rowHeight;
    }
  }

 private:
  int Left(bool first) const { return Scaled(kMargin) + (first ? 0 : Scaled(kIndent)); }
  int Room(bool first) const { return FWidth - Left(first) - Scaled(kMargin); }

  TCanvas& FCanvas;
  int FPixelsPerInch;
  int FWidth;
  std::vector<std::pair<int, AnsiString>> FRows;
};

}  // namespace

void DrawProblemBanner(Surface& pixels, const std::vector<TProblem>& problems, int pixelsPerInch) {
  if (problems.empty() || pixels.Empty()) return;
  TCanvas canvas;
  CanvasBinding binding(canvas, pixels, {0, 0}, pixels.Bounds(), TCanvas::FillTiming::Immediate);
  TBannerLayout layout(canvas, pixels.Width(), pixelsPerInch);
  canvas.Font()->SetHeight(-layout.Scaled(kLetteringHeight));
  canvas.Font()->SetColor(kLetteringColor);
  for (const TProblem& problem : problems) layout.Add(FormatProblem(problem));
  layout.Draw();
}
