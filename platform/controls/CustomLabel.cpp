/*
 * Breaks a label's caption into lines, then fits the label to them and paints them. LabelLines
 * splits the caption at line breaks and, with WordWrap, wraps each paragraph by measured ink
 * width. TextExtent and Paint both call it, so the size AutoSize picks and the lines painted come
 * from the same split. Caption, font, AutoSize and WordWrap changes all go through AdjustBounds,
 * which does nothing while the label or its owner is loading, so Loaded fits the label once
 * reading ends.
 */
#include "CustomLabel.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "Text.h"

namespace {

// A blank at the end of a line draws nothing, so neither fitting nor placing counts it.
int InkWidth(const TFont& font, const AnsiString& line) {
  // A line of blanks only, or an empty line, gives 0 without measuring.
  auto end = line.find_last_not_of(' ');
  return end == AnsiString::npos ? 0 : MeasureText(font, line.substr(0, end + 1));
}

// Each line takes the most whole words whose ink fits width. For "ab cd ef" where "ab cd" fits and
// the whole does not, the word ends at 2 and 5 fit and 8 does not, so the line is "ab cd" and the
// next line starts at "ef"; the blanks between lines are dropped.
void WrapParagraph(const AnsiString& text, const TFont& font, int width, std::vector<AnsiString>& lines) {
  std::size_t pos = 0;
  for (;;) {
    std::size_t cut = AnsiString::npos;
    for (std::size_t c = pos + 1; c <= text.size(); ++c) {
      // A word ends at the text's end or at the first blank after a non-blank, so a run of blanks
      // is one break.
      bool wordEnd = c == text.size() || (text[c] == ' ' && text[c - 1] != ' ');
      if (!wordEnd) continue;
      bool fits = InkWidth(font, text.substr(pos, c - pos)) <= width;
      // The first word stays on the line even when it alone is too wide.
      if (fits || cut == AnsiString::npos) cut = c;
      if (!fits) break;
    }
    if (cut == AnsiString::npos) cut = text.size();
    lines.push_back(text.substr(pos, cut - pos));
    pos = text.find_first_not_of(' ', cut);
    if (pos == AnsiString::npos) return;
  }
}

// A lone carriage return, a lone line feed and the pair each end one paragraph. Empty paragraphs
// stay as empty lines, so blank lines still count in the height: "a" and a line feed give two
// lines, and empty text gives one.
std::vector<AnsiString> LabelLines(const AnsiString& text, const TFont& font, std::optional<int> wrapWidth) {
  std::vector<AnsiString> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find_first_of("\r\n", start);
    AnsiString paragraph = text.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
    if (wrapWidth && !paragraph.empty())
      WrapParagraph(paragraph, font, *wrapWidth, lines);
    else
      lines.push_back(paragraph);
    if (end == AnsiString::npos) return lines;
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

}  // namespace

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 17); }

void TCustomLabel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  AdjustBounds();
}

void TCustomLabel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  AdjustBounds();
  // Repaints even when AutoSize is off and the bounds stay, because the lines now break
  // differently.
  Invalidate();
}

void TCustomLabel::TextChanged() {
  AdjustBounds();
  TGraphicControl::TextChanged();
}

void TCustomLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustBounds();
}

void TCustomLabel::Loaded() {
  // Fitted with the font it ends up with, the parent's taken here or its own scaled with
  // the form, whose Loaded ran first.
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TCustomLabel::AdjustBounds() {
  if (!FAutoSize || Loading() || (Owner() && Owner()->Loading())) return;
  if (ComponentState() & csDestroying) return;
  const TPoint extent = TextExtent();
  if (FWordWrap) {
    // Wrapped lines depend on the width, so the width stays and only the height follows.
    SetBounds(Left(), Top(), Width(), extent.Y);
    return;
  }
  // Left 10, Width 65 and a text 40 wide give left 35, keeping the right edge at 75.
  int left = FAlignment == taRightJustify ? Left() + Width() - extent.X : Left();
  SetBounds(left, Top(), extent.X, extent.Y);
}

TPoint TCustomLabel::TextExtent() const {
  const TFont& font = *Font();
  auto lines = LabelLines(Caption(), font, FWordWrap ? std::optional<int>(Width()) : std::nullopt);
  int width = 0;
  for (const AnsiString& line : lines) width = std::max(width, InkWidth(font, line));
  return {width, static_cast<int>(lines.size()) * MeasureFont(font).Height()};
}

void TCustomLabel::Paint() {
  TCanvas& canvas = *Canvas();
  const TRect client = ClientRect();
  if (!FTransparent) {
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(client);
  }
  canvas.Brush()->SetStyle(bsClear);
  canvas.Font()->Assign(Font());
  const TFont& font = *Font();
  const int lineHeight = MeasureFont(font).Height();
  auto lines = LabelLines(Caption(), font, FWordWrap ? std::optional<int>(client.Width()) : std::nullopt);
  int y = 0;
  for (const AnsiString& line : lines) {
    // A line wider than the label gives a negative slack; right and centred lines then start left
    // of 0, and TextRect clips them. Client 65 wide with ink 40 gives slack 25, so a centred line
    // starts at x 12.
    int slack = client.Width() - InkWidth(font, line);
    int x = FAlignment == taLeftJustify ? 0 : FAlignment == taRightJustify ? slack : slack / 2;
    canvas.TextRect(client, x, y, line);
    y += lineHeight;
  }
}
