object OptionsDlg: TForm
  Left = 320
  Top = 180
  BorderStyle = bsDialog
  Caption = 'Options'
  ClientHeight = 220
  ClientWidth = 340
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  KeyPreview = True
  PixelsPerInch = 96
  Position = poScreenCenter
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  OnShow = FormShow
  TextHeight = 13
  object Heading: TLabel
    Left = 12
    Top = 10
    Width = 260
    Height = 13
    AutoSize = False
    Caption = 'Choose what the program does'
    OnClick = HeadingClick
  end
  object Disabled: TLabel
    Left = 12
    Top = 30
    Width = 160
    Height = 13
    AutoSize = False
    Caption = 'Not available here'
    Enabled = False
  end
  object Choices: TMurvane
    Left = 12
    Top = 52
    Width = 316
    Height = 110
    Caption = 'Choices'
    Color = clBtnFace
    TabOrder = 0
    OnEnter = ChoicesEnter
    OnMouseMove = ChoicesMouseMove
    object Sound: TMurvane
      Left = 8
      Top = 24
      Width = 140
      Height = 24
      Caption = 'Sound'
      Color = clBtnFace
      TabOrder = 0
      TabStop = True
      OnClick = ToggleClick
    end
    object Music: TMurvane
      Left = 160
      Top = 24
      Width = 140
      Height = 24
      Caption = 'Music'
      Color = clBtnFace
      TabOrder = 1
      TabStop = True
      OnClick = ToggleClick
      OnDblClick = MusicDblClick
    end
  end
  object OkButton: TMurvane
    Left = 164
    Top = 180
    Width = 75
    Height = 25
    Caption = 'OK'
    Color = clBtnFace
    TabOrder = 1
    TabStop = True
    OnClick = OkButtonClick
    OnMouseDown = ButtonMouseDown
    OnMouseUp = ButtonMouseUp
  end
  object CancelButton: TMurvane
    Left = 252
    Top = 180
    Width = 75
    Height = 25
    Caption = 'Cancel'
    Color = clBtnFace
    TabOrder = 2
    TabStop = True
    OnClick = CancelButtonClick
    OnMouseDown = ButtonMouseDown
    OnMouseUp = ButtonMouseUp
  end
end
