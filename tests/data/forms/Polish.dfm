inherited Polish: TPolish
  Caption = 'Kółko i krzyżyk'
  inline Board1: TBoard [0]
    Left = 0
    Top = 0
    inherited LblСoincid: TLabel
      Caption = 'Zgodność'
    end
  end
  object Plain: TLabel
    Caption = 'ASCII only'
  end
end
