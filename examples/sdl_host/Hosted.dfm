object Hosted: TForm
  Caption = 'A form in a window of its own'
  ClientHeight = 150
  ClientWidth = 260
  PixelsPerInch = 96
  object Board: TMurvane
    Left = 0
    Top = 0
    Width = 260
    Height = 150
    Align = alClient
    Color = 13434828
    BevelInner = bvRaised
    BevelOuter = bvLowered
    BevelWidth = 2
    Caption = 'Hosted by SDL'
    CaptionType = ctLowered
    FGColor = clNavy
    Font.Name = 'Arial'
    Font.Height = -18
    object Note: TLabel
      Left = 16
      Top = 48
      Width = 228
      Height = 80
      AutoSize = False
      Caption = 'The program paints this form into its own pixels whenever the form asks for it.'
      Font.Name = 'Arial'
      Font.Height = -13
      Transparent = True
      WordWrap = True
    end
  end
end
