object CodeForm: TForm
  BorderStyle = bsDialog
  Caption = 'A form made in code'
  ClientHeight = 144
  ClientWidth = 240
  Position = poScreenCenter
  object Page: TMurvane
    Left = 0
    Top = 0
    Width = 240
    Height = 144
    Align = alClient
    Color = 15457480
    BevelInner = bvLowered
    BevelWidth = 2
    BorderWidth = 3
    Caption = 'Made in code'
    CaptionType = ctRaised
    FGColor = clBlack
    BGColor = clYellow
    Font.Name = 'Arial'
    Font.Height = -16
    object Side: TMurvane
      Left = 16
      Top = 44
      Width = 208
      Height = 84
      Color = 13165035
      BevelOuter = bvLowered
      Caption = 'Side'
      CaptionBorder = cbLeft
      CaptionType = ctLowered
      FGColor = clNavy
      Font.Name = 'Arial'
      Font.Height = -13
      Font.Style = [fsBold]
      object Note: TLabel
        Left = 40
        Top = 12
        Width = 150
        Height = 60
        AutoSize = False
        Caption = 'A label on a panel, both owned by the form and freed with it.'
        Font.Name = 'Arial'
        Font.Height = -12
        Transparent = True
        WordWrap = True
      end
    end
  end
end
