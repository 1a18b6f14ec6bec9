object E2EForm: TE2EForm
  Left = 123
  Top = 87
  BorderStyle = bsDialog
  Caption = 'Fenster f'#252'r Tests '#8211' ok'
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
  object Label1: TLabel
    Left = 16
    Top = 12
    Width = 208
    Height = 64
    Alignment = taCenter
    Caption = 'A label in a real window,'#13'centred line by line and wrapped where it is too wide for the label'
    Color = clWhite
    Font.Charset = ANSI_CHARSET
    Font.Color = clNavy
    Font.Height = -13
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
    WordWrap = True
  end
  object Label2: TLabel
    Left = 16
    Top = 92
    Width = 208
    Height = 48
    Alignment = taRightJustify
    Caption = 'Transparent,'#13#10'right-justified'
    Font.Charset = ANSI_CHARSET
    Font.Color = clYellow
    Font.Height = -19
    Font.Name = 'Arial'
    Font.Style = []
    ParentFont = False
    Transparent = True
  end
end
