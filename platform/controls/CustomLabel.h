#pragma once
// Labels: text painted as a block of lines inside the label's bounds.

#include "GraphicControl.h"

class TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* owner);

  // The caption is the window text.
  const AnsiString& Caption() const { return Text(); }
  void SetCaption(const AnsiString& caption) { SetText(caption); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  // On: a change of caption, font or wrapping fits the bounds to the text, keeping the
  // left edge (the right edge for taRightJustify); with WordWrap only the height follows.
  // So does the end of reading a description, after the form is scaled to the screen: the
  // stored bounds are where the label starts, its text decides its size.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  // Transparent: only the glyphs are painted; opaque: the label is filled with Color first.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  // What the text takes, in lines of the font's cell: its widest line (wrapped in the
  // label's width with WordWrap) and the height of all of them. AutoSize fits to it.
  TPoint TextExtent() const;

  void Loaded() override;

 protected:
  // Lines end at a carriage return, with or without a line feed after it (a lone line feed
  // ends one too); with WordWrap a line wider than the label breaks at a blank. Each line
  // is TextHeight high and placed by Alignment, in Font's colour.
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;

 private:
  void AdjustBounds();

  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = true;
  bool FTransparent = false;
  bool FWordWrap = false;
};
