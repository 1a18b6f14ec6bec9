object R: TTestRoot
  Count = 3
  object First: TTestNode
    Count = 4
    Caption = 'spelt right'
  end
  object Second: TTestNode
    Coumt = 5
  end
end
