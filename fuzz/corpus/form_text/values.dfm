inherited Thing: TThing [2]
  I8 = -5
  I16 = 300
  I32 = -70000
  I64 = 5000000000
  Ext = 1.5
  Big = 1e+300
  Sgl = 2.5s
  Dt = 45000.25d
  Cur = -12.3456c
  Empty = ''
  Ctl = #0'a'#9'b'#255
  Ref = Other.Thing
  T = True
  F = False
  N = nil
  Nu = Null
  Bin = {}
  S0 = []
  S2 = [a, b]
  L0 = ()
  L = (
    'one'
    2
    (
      x))
  C0 = <>
  C = <
    item
      A = 1
      B.C = 'x'
    end
    item[3]
    end>
  inline Part: TPart
  end
  object TPart [0]
  end
end
