object R: TTestRoot
  Caption = 'K'#243#322'ko '#128' '#128512#55296
  Count = 5000000000
  Sgl = 640s
  Dt = 34700d
  Cur = 25000c
  Frac = 1.5E3c
  Ext = 2.
  Cursor = crHourGlass
  object LblСoincid: TTestNode
    Items = <
      item[1]
        Caption = 'a'
      end>
  end
end
