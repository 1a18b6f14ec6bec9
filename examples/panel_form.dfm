object PanelForm: TPanelForm
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'Panels from a description'
  ClientHeight = 150
  ClientWidth = 260
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Outer: TMurvane
    Left = 0
    Top = 0
    Width = 260
    Height = 150
    Caption = 'Read, not coded'
    CaptionType = ctRaised
    FGColor = clNavy
    BGColor = clSilver
    Align = alClient
    BevelWidth = 2
    Font.Charset = ANSI_CHARSET
    Font.Color = clBlack
    Font.Height = -16
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    Color = clTeal
    object Inner: TMurvane
      Left = 24
      Top = 44
      Width = 212
      Height = 90
      Caption = 'Side'
      CaptionType = ctLowered
      CaptionBorder = cbLeft
      FGColor = clMaroon
      BGColor = clWhite
      BevelInner = bvLowered
      Font.Charset = ANSI_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Arial'
      Font.Style = []
      Color = clYellow
      object Note: TLabel
        Left = 40
        Top = 16
        Width = 160
        Height = 56
        Alignment = taCenter
        Caption = 'The program names neither the panel nor the label'
        Font.Charset = ANSI_CHARSET
        Font.Color = clBlack
        Font.Height = -12
        Font.Name = 'Arial'
        Font.Style = []
        ParentFont = False
        Transparent = True
        WordWrap = True
      end
    end
  end
end
