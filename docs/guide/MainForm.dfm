object MainForm: TMainForm
  BorderStyle = bsDialog
  Caption = 'The guide'
  ClientHeight = 120
  ClientWidth = 240
  PixelsPerInch = 96
  object Banner: TMurvane
    Left = 0
    Top = 0
    Width = 240
    Height = 120
    Align = alClient
    Caption = 'From a resource'
    ResourceName = 'TILE'
    WallPaper = wpWallPaper
  end
end
