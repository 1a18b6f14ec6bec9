object Viewed: TViewed
  Left = 40
  Top = 30
  Caption = 'Viewed form'
  ClientHeight = 150
  ClientWidth = 240
  Color = clTeal
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Panel: TMurvane
    Left = 0
    Top = 0
    Width = 240
    Height = 150
    Caption = 'Followed on every save'
    CaptionType = ctRaised
    Picture = 'tile.bmp'
    WallPaper = wpWallPaper
    FGColor = clWhite
    BGColor = clBlack
    Align = alClient
    object Image1: TChart
      Left = 16
      Top = 40
      Width = 90
      Height = 50
    end
    object Label1: TLabel
      Left = 120
      Top = 100
      Width = 100
      Height = 13
      Caption = 'Label1'
    end
  end
end
