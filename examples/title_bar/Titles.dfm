object Titles: TForm
  Left = 240
  Top = 140
  BorderStyle = bsDialog
  Caption = 'Captions on bars'
  ClientHeight = 180
  ClientWidth = 320
  PixelsPerInch = 96
  object Page: TTitleBarMurvane
    Left = 0
    Top = 0
    Width = 320
    Height = 180
    Align = alClient
    Caption = 'A bar behind the caption'
    CaptionType = ctRaised
    FGColor = clBlack
    BGColor = clWhite
    BarColor = clTeal
    BevelInner = bvLowered
    BevelWidth = 2
    BorderWidth = 2
    Font.Name = 'Arial'
    Font.Height = -16
    object Bottom: TTitleBarMurvane
      Left = 16
      Top = 48
      Width = 170
      Height = 116
      Color = 14215660
      Caption = 'At the bottom'
      CaptionBorder = cbBottom
      Alignment = taLeftJustify
      FGColor = clWhite
      BarColor = clMaroon
      Font.Name = 'Arial'
      Font.Height = -13
      Font.Style = [fsBold]
    end
    object Side: TTitleBarMurvane
      Left = 200
      Top = 48
      Width = 104
      Height = 116
      Color = 14215660
      Caption = 'Side'
      CaptionBorder = cbLeft
      CaptionType = ctLowered
      FGColor = clYellow
      BGColor = clBlack
      BarColor = clNavy
      Font.Name = 'Arial'
      Font.Height = -13
      Font.Style = [fsBold]
    end
  end
end
