object SettingsDlg: TSettingsDlg
  Left = 245
  Top = 108
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Settings '#8594' Network'
  ClientHeight = 180
  ClientWidth = 300
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Menu = MainMenu1
  OldCreateOrder = False
  Position = poScreenCenter
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Title: TLabel
    Left = 8
    Top = 8
    Width = 120
    Height = 13
    Cursor = crHandPoint
    Caption = 'Caf'#233' '#128' ok'
    Color = clWhite
    ParentColor = False
    Transparent = False
  end
  object Logo: TImage
    Left = 200
    Top = 8
    Width = 90
    Height = 60
    Picture.Data = {
      07544269746D61703A000000424D3A0000000000000036000000280000000100
      0000010000000100180000000000040000000000000000000000000000000000
      00000000FF00}
  end
  object Pages: TPageControl
    Left = 8
    Top = 76
    Width = 284
    Height = 96
    ActivePage = General
    TabOrder = 0
    object General: TTabSheet
      Caption = 'General'
      object Hint: TLabel
        Left = 10
        Top = 10
        Width = 100
        Height = 20
        Cursor = crHourGlass
        Caption = 'Inside'
        Color = clYellow
        ParentColor = False
        Transparent = False
      end
      object Timeout: TSpinEdit
        Left = 120
        Top = 10
        Width = 60
        Height = 22
        MaxValue = 3600
        MinValue = 0
        Value = 30
      end
    end
  end
  object Columns: TListView
    Left = 8
    Top = 180
    Width = 10
    Height = 10
    Columns = <
      item
        Caption = 'Name'
        Width = 120
      end
      item[1]
        Alignment = taRightJustify
        Caption = 'Size'
      end>
    Items.Strings = (
      'first'
      'second '#8211' wide')
  end
  object Prices: TNumbers
    Rate = 1.25
    Scale = 640.0s
    Price = 25000c
    Started = 34700.0d
    Limit = 2.0
    Huge = 1.5e+300
    Count = 5000000000
  end
  object MainMenu1: TMainMenu
    Left = 264
    Top = 144
    object File1: TMenuItem
      Caption = '&File'
      object Exit1: TMenuItem
        Caption = 'E&xit'
        ShortCut = 32883
        OnClick = Exit1Click
      end
    end
  end
end
