object F: TForm
  Caption = 'ééé'; Left = 1
  Hint = 'éé' Top
end
