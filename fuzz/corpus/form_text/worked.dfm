object Form1: TForm1
  Left = 200
  Caption = 'Demo'
  object Panel1: TPanel
    Width = 300
    Font.Height = -11
  end
end
