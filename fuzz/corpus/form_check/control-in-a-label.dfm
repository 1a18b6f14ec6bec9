object F: TForm
  object L: TLabel
    object P: TMurvane
    end
  end
end
