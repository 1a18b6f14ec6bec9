object Form1: TForm1
  Left = 270
  Top = 104
  BorderStyle = bsDialog
  Caption = 'TMurvanes all around ..'
  ClientHeight = 265
  ClientWidth = 420
  PixelsPerInch = 96
  TextHeight = 13
  object mrv1: TMurvane
    Left = 0
    Top = 0
    Width = 420
    Height = 265
    Caption = 'Murvane Demo Application'
    Bitmap.Data = {
      0E000000424D0E0000000000000036000000}
    Align = alClient
    Color = clBtnFace
  end
end
