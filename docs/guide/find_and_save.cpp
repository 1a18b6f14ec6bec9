// Finding the objects of a form by name, and saving a form in either form of description.

#include <murvane/Forms.h>
#include <murvane/Murvane.h>

void FindByName(TForm& form) {
  // Among the form's own components (a description's objects are), in any case.
  if (TComponent* banner = form.FindComponent("BANNER")) banner->SetTag(1);
  // Anywhere below the form, of the class asked: null when there is none, or when the one
  // of that name is of another class.
  if (TMurvane* banner = FindOwned<TMurvane>(form, "Banner")) banner->SetCaption("Found");
}

void SaveBothForms(TForm& form) {
  // The text form (object MainForm: TMainForm ... end), as the author writes it.
  const AnsiString text = WriteComponentText(form);
  WriteFileAtomically("Saved.dfm", text.data(), text.size());
  // The binary stream, as the build embeds it; CreateFormFromFile reads either.
  const TBytes binary = WriteComponentBinary(form);
  WriteFileAtomically("Saved.bin", binary.data(), binary.size());
}
