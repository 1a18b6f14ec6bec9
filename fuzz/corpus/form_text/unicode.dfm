object R: TTestRoot
  Caption = 'café €' + #8364#$41
  Count = $FF
  object TTestNode [0]
    Data = {0a 0B
	0c}
  end
end
