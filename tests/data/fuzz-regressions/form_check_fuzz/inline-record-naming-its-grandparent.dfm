object F: TForm
  object A: TMurvane
    object B: TMurvane
      inline A: TMurvane
      end
    end
  end
end
