object Root1: TTestRoot
  Count = 200
  Caption = 'Root'
  object First: TTestNode
    Tag = 7
    Count = Unlimited
    Shade = shDark
    Edges = [edLeft, edBottom]
    Color = clBtnFace
    Caption = 
      'A caption longer than sixty-four characters, with a quote '#39' and ' +
      'a line break'#13#10'in it.'
    Enabled = False
    ParentFont = False
    Font.Charset = ANSI_CHARSET
    Font.Color = clRed
    Font.Height = -13
    Font.Name = 'Arial'
    Font.Style = [fsBold, fsItalic]
    Bitmap.Data = {
      3A000000424D3A00000000000000360000002800000001000000010000000100
      18000000000004000000000000000000000000000000000000000000FF00}
    Data = {
      000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
      FFFE}
    object Inner: TTestNode
      Color = 1193046
    end
  end
  object Second: TTestNode
    Shade = shMedium
  end
  object TTestNode
  end
end
