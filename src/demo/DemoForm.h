#pragma once
// The demo's main window: one panel filling the client area, with four more panels and three
// labels nested in it, all read from the description TFORM1.

#include "Forms.h"
#include "Murvane.h"
#include "StdCtrls.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner);

  // Bound by name while the description is read.
  TMurvane* mrv1 = nullptr;
  TMurvane* Murvane1 = nullptr;
  TMurvane* Murvane2 = nullptr;
  TMurvane* Murvane3 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TMurvane* Murvane4 = nullptr;

  MRV_CLASS_INFO;
};

extern TForm1* Form1;
