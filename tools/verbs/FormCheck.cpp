#include "FormCheck.h"

#include <algorithm>
#include <map>
#include <optional>

#include "Forms.h"
#include "MrvForm.h"
#include "Murvane.h"
#include "PanelFrame.h"
#include "Placeholder.h"
#include "StdCtrls.h"
#include "Text.h"

namespace {

// What a read told, with what the check finds in the components it built.
class TChecker {
 public:
  explicit TChecker(const AnsiString& path) : Path(path) {}

  std::vector<TProblem> Run() {
    TBytes data;
    try {
      data = ReadInputFile(Path);
    } catch (const Exception& e) {
      Add({}, false, e.Message(), TProblemCode::CannotRead);
      return Problems;
    }
    std::unique_ptr<TForm> form;
    try {
      form = TForm::CreateFromDescription(data, Tolerance(), FileOrigin(Path));
    } catch (const EAbort&) {
    } catch (const Exception& e) {
      Add({}, false, e.Message(), TProblemCode::Unreadable);
    }
    if (form) CheckLayout(*form);
    std::stable_sort(Problems.begin(), Problems.end(), [](const TProblem& a, const TProblem& b) {
      const TDescriptionPlace &x = a.Place, &y = b.Place;
      return x.Line != y.Line ? x.Line < y.Line : x.Line ? x.Column < y.Column : x.Offset < y.Offset;
    });
    return Problems;
  }

 private:
  TReadTolerance Tolerance() {
    TReadTolerance t;
    t.MissingClass = [](const AnsiString& className, TComponent* owner, const TComponent*) -> TComponent* {
      return new TPlaceholder(owner, className);
    };
    t.Problem = [this](const TReadProblem& p) {
      // A program may bind such a name in code of its own: the description still reads.
      Add(p.Place, p.Code == TProblemCode::InvalidHandlerName, p.Message, p.Code);
      return true;
    };
    t.Placed = [this](TComponent& c, const TDescriptionPlace& place) { Places[&c] = place; };
    t.Inspect = [](const TPersistent& object, const TPropInfo& property,
                   const TPropValue& value) -> std::optional<TReadProblem> {
      if (!dynamic_cast<const TMurvane*>(&object)) return std::nullopt;
      if (property.Name == "Picture") {
        const AnsiString& file = std::get<AnsiString>(value);
        if (!file.empty() && !FindDescriptionFile(file))
          return TReadProblem{.Code = TProblemCode::MissingPicture, .Message = MissingPicture(file)};
      } else if (property.Name == "ResourceID") {
        const std::int64_t id = std::get<std::int64_t>(value);
        if (id > 0xFFFF)
          return TReadProblem{.Code = TProblemCode::InvalidResource, .Message = "resource numbers end at 65535"};
      } else if (property.Name == "ResourceName") {
        const AnsiString& name = std::get<AnsiString>(value);
        if (!name.empty() && !IsResourceName(name))
          return TReadProblem{.Code = TProblemCode::InvalidResource,
                              .Message = "no program can embed a resource named '" + name + "'"};
      }
      return std::nullopt;
    };
    return t;
  }

  // "the picture file tile.bmp does not exist (looked for forms/tile.bmp, tile.bmp)"
  static AnsiString MissingPicture(const AnsiString& file) {
    AnsiString message = "the picture file " + FileNameToUtf8(file) + " does not exist";
    const std::vector<AnsiString> places = DescriptionFilePlaces(file);
    if (places.size() == 1 && places[0] == file) return message;
    message += " (looked for ";
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (i) message += ", ";
      message += FileNameToUtf8(places[i]);
    }
    message += ')';
    return message;
  }

  // As murvane_add_resources takes them.
  static bool IsResourceName(const AnsiString& name) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; });
  }

  void CheckLayout(const TWinControl& parent) {
    const TRect client{0, 0, parent.ClientWidth(), parent.ClientHeight()};
    for (int i = 0; i < parent.ControlCount(); ++i) {
      const TControl& c = *parent.Controls(i);
      const auto* inner = dynamic_cast<const TWinControl*>(&c);
      // Not from this description, or of a class whose geometry nobody here knows.
      if (!Places.count(&c) || dynamic_cast<const TPlaceholder*>(&c)) {
        if (inner) CheckLayout(*inner);
        continue;
      }
      const TDescriptionPlace& place = Places[&c];
      if (!c.BoundsRect().IsEmpty() && Intersect(c.BoundsRect(), client).IsEmpty())
        Add(place, true, c.Name() + " lies wholly outside " + parent.Name(), TProblemCode::OutsideParent);
      if (const auto* label = dynamic_cast<const TCustomLabel*>(&c)) {
        const TPoint needs = label->TextExtent();
        if (needs.X > label->Width() || needs.Y > label->Height())
          Add(place, true,
              c.Name() + ": its " + IntToStr(label->Width()) + " x " + IntToStr(label->Height()) +
                  " cut its text, which takes " + IntToStr(needs.X) + " x " + IntToStr(needs.Y) +
                  MeasuredWith(*label->Font()),
              TProblemCode::LabelCut);
      }
      if (const auto* panel = dynamic_cast<const TMurvane*>(&c)) CheckCaption(*panel, place);
      if (inner) CheckLayout(*inner);
    }
  }

  // " measured with DejaVu Sans in place of MS Sans Serif" where the system put another face
  // in the font's place, whose measures the numbers are; nothing where it has the font's own.
  static AnsiString MeasuredWith(const TFont& font) {
    const FontFace face = FindFontFace(font);
    if (!face.Substituted) return {};
    AnsiString said = " measured with ";  // appended piece by piece, as FormatProblem says why
    said += face.Family;
    said += " in place of ";
    said += font.Name();  // printed through TextToUtf8, as every message
    return said;
  }

  // The band along a border holds the caption inside the frame: one line along the top or
  // bottom, a column of cells along a side.
  void CheckCaption(const TMurvane& panel, const TDescriptionPlace& place) {
    if (panel.Caption().empty() || panel.CaptionBorder() == cbNone) return;
    const PanelFrame frame{panel.BevelOuter(), panel.BevelInner(), panel.BevelWidth(), panel.BorderWidth()};
    const auto room = [&](int size) { return size - 2 * frame.FullInset(); };
    const TFont& font = *panel.Font();
    const bool across = panel.CaptionBorder() == cbTop || panel.CaptionBorder() == cbBottom;
    const long long needs = across ? MeasureText(font, panel.Caption())
                                   : static_cast<long long>(panel.Caption().size()) * MeasureFont(font).Height();
    const long long has = across ? room(panel.ClientWidth()) : room(panel.ClientHeight());
    if (needs > has)
      Add(place, true,
          panel.Name() + ": the caption takes " + IntToStr(needs) + " pixels, its band has " + IntToStr(has) +
              MeasuredWith(font),
          TProblemCode::CaptionCut);
  }

  void Add(const TDescriptionPlace& place, bool warning, const AnsiString& message, TProblemCode code) {
    Problems.push_back({{.Code = code, .Message = message, .Place = place}, Path, warning});
  }

  AnsiString Path;
  std::vector<TProblem> Problems;
  std::map<const TComponent*, TDescriptionPlace> Places;
};

}  // namespace

std::vector<TProblem> CheckForm(const AnsiString& path) { return TChecker(path).Run(); }
