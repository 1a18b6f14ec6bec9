object F: TForm
  object P1: TMurvane
    Left = 1
    Top = 1
    Width = 10
    Height = 10
  end
  object P2: TMurvane
    Left = 2
    Top = 1
    Width = 10
    Height = 10
  end
  object P3: TMurvane
    Left = 3
    Top = 1
    Width = 10
    Height = 10
  end
  object P4: TMurvane
    Left = 4
    Top = 1
    Width = 10
    Height = 10
  end
  object P5: TMurvane
    Left = 5
    Top = 1
    Width = 10
    Height = 10
