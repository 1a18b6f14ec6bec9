/*
 * Defines the demo window: its constructor fills itself from its stored description, and its class
 * information lists the eight fields by name so that reading can bind them.
 */
#include "DemoForm.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* owner) : TForm(owner) { ReadFormResource(); }

const TClassInfo& TForm1::StaticClassInfo() {
  using F = TForm1;
  // Static, so built once on the first call and shared by every TForm1.
  static const TClassInfo info("TForm1", &TForm::StaticClassInfo(), {}, {},
                               {Prop::Field<F>("mrv1", &F::mrv1), Prop::Field<F>("Murvane1", &F::Murvane1),
                                Prop::Field<F>("Murvane2", &F::Murvane2), Prop::Field<F>("Murvane3", &F::Murvane3),
                                Prop::Field<F>("Label1", &F::Label1), Prop::Field<F>("Label2", &F::Label2),
                                Prop::Field<F>("Label3", &F::Label3), Prop::Field<F>("Murvane4", &F::Murvane4)});
  return info;
}
