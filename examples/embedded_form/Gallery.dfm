object Gallery: TForm
  Left = 200
  Top = 120
  BorderStyle = bsSingle
  Caption = 'Pictures from resources'
  ClientHeight = 170
  ClientWidth = 300
  PixelsPerInch = 96
  object Wall: TMurvane
    Left = 0
    Top = 0
    Width = 300
    Height = 170
    Align = alClient
    Caption = 'Bricks, by name'
    CaptionType = ctRaised
    FGColor = clBlack
    BGColor = clWhite
    ResourceName = 'BRICKS'
    WallPaper = wpWallPaper
    Font.Name = 'Arial'
    Font.Height = -16
    object Waves: TMurvane
      Left = 20
      Top = 40
      Width = 124
      Height = 110
      Caption = 'Stretched'
      CaptionBorder = cbBottom
      ResourceID = 7
      WallPaper = wpOnce
      Font.Name = 'Arial'
      Font.Height = -13
      Font.Style = [fsBold]
    end
    object Keyed: TMurvane
      Left = 156
      Top = 40
      Width = 124
      Height = 110
      Color = 15780518
      BevelOuter = bvLowered
      Caption = 'Keyed'
      CaptionBorder = cbRight
      Alignment = taRightJustify
      ResourceID = 7
      TransparentColor = clWhite
      WallPaper = wpWallPaper
      Font.Name = 'Arial'
      Font.Height = -13
    end
  end
end
