object Root1: TTestRoot
  Count = 12
  Caption = 'From a resource'
  object First: TTestNode
    Shade = shMedium
    Edges = [edTop]
    Color = clRed
    ParentFont = False
    Font.Height = -13
    Font.Name = 'Arial'
    Font.Style = [fsBold]
  end
  object Second: TTestNode
    Enabled = False
    Data = {
      0102030405}
  end
end
