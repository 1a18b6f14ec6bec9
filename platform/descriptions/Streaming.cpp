// Components from form descriptions and back: the reader applies a parsed description to
// components through their property tables, the writer describes components as one.

#include "Streaming.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "Colors.h"
#include "Events.h"
#include "FormStream_p.h"
#include "Resources.h"

namespace {

// Both the reader, counting the dots it walks through, and the writer, counting the objects it
// descends into, stop at this limit.
constexpr int kMaxObjectPath = 16;            // Font.Height is 2; a cycle of Object rows stops here
// BindHandler refuses a longer method name before it checks the name's letters.
constexpr std::size_t kMaxHandlerName = 255;  // as a short string holds it

// An unnamed record or component is labelled by its class name; either way the label passes
// through Printable before it goes into a message.
AnsiString LabelOf(const AnsiString& name, const AnsiString& className) {
  return Printable(name.empty() ? className : name);
}

// Runs component code (a constructor, SetName, a property write, Loaded) and turns what it
// raises into an EReadError that says which object or property was being read, and where.
template <class F>
auto Guarded(const AnsiString& what, const AnsiString& where, F&& f) -> decltype(f()) {
  // EAbort passes through unwrapped, so a deliberate abort is never reported as a read error;
  // throws that are not Exception also pass through. The result is whatever f returns.
  try {
    return f();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    throw EReadError("Error reading " + what + " " + where + ": " + Printable(e.Message()));
  }
}

// A second form of the same class under the same owner is named Form1_1, Form1_2, ...
AnsiString UniqueRootName(const TComponent& root, const AnsiString& name) {
  // With no owner no name counts as taken. A name held by the root itself is not taken, so reading
  // a form again keeps its name.
  const TComponent* owner = root.Owner();
  auto taken = [&](const AnsiString& n) {
    const TComponent* other = owner ? owner->FindComponent(n) : nullptr;
    return other && other != &root;
  };
  if (!taken(name)) return name;
  // With Form1 and Form1_1 both held by other components, the loop returns Form1_2.
  for (int i = 1;; ++i)
    if (!taken(name + "_" + IntToStr(i))) return name + "_" + IntToStr(i);
}

// The registered name nearest to a misspelt one, for "did you mean": at most a third of
// its letters changed, added or left out (case aside), and no other as near.
std::optional<AnsiString> NearestName(const AnsiString& name, const std::vector<AnsiString>& names) {
  // Edit distance kept in one row: row[j] holds the cost of turning the first i letters of a into
  // the first j letters of b.
  auto distance = [](const AnsiString& a, const AnsiString& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      // diagonal holds the previous row's value at j-1, the cost before a[i-1] and b[j-1] are
      // matched.
      std::size_t diagonal = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= b.size(); ++j) {
        const std::size_t above = row[j];
        const bool same =
            std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
        // The three choices are leaving a letter out, adding one, or keeping or changing one.
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
        diagonal = above;
      }
    }
    return row[b.size()];
  };
  std::optional<AnsiString> best;
  // One more than the farthest distance accepted. For "Captoin" (7 letters) that is 7/3 = 2, plus
  // 1, so up to 2 edits are accepted and "Caption" at 1 is. A name of one or two letters still
  // allows 1 edit.
  std::size_t bestDistance = std::max<std::size_t>(1, name.size() / 3) + 1;
  bool tied = false;
  for (const AnsiString& candidate : names) {
    const std::size_t d = distance(name, candidate);
    if (d < bestDistance) {
      best = candidate;
      bestDistance = d;
      tied = false;
    } else if (d == bestDistance) {
      tied = true;
    }
  }
  // Two equally near names suggest neither.
  return tied ? std::nullopt : best;
}

// Callers append the result unconditionally, so no suggestion is an empty string.
AnsiString DidYouMean(const AnsiString& name, const std::vector<AnsiString>& names) {
  auto nearest = NearestName(name, names);
  return nearest ? "; did you mean " + *nearest + "?" : AnsiString();
}

std::vector<AnsiString> PropertyNames(const TClassInfo& info) {
  std::vector<AnsiString> names;
  for (const TPropInfo* p : info.Props()) names.push_back(p->Name);
  return names;
}

// "; did you mean TLabel?" for a class the registry lacks, as for a property.
AnsiString DidYouMeanClass(const AnsiString& name) {
  // Every registered class is a candidate, including ones that cannot be created.
  std::vector<AnsiString> names;
  for (const TClassInfo* info : RegisteredClasses()) names.push_back(info->Name());
  return DidYouMean(name, names);
}

// Unwinds, when problems are collected, from the value, name or object a problem refuses to
// where the read goes on.
struct TSkipped {};

// Applies one parsed record tree to a root component. It remembers what it changes (Loading,
// Created, Bound, StandIns, the old root name) so that Undo can take a failed read back. When the
// tolerance has a Problem callback that agrees to go on, a problem throws TSkipped, which
// Skippable catches so that only the piece at fault is dropped.
class TComponentReader {
 public:
  // The old root name is kept for Undo. Tolerance and Origin are held by reference and must
  // outlive the reader.
  TComponentReader(TComponent& root, const TReadTolerance& tolerance, const TDescriptionOrigin& origin)
      : Root(root), OldRootName(root.Name()), Tolerance(tolerance), Origin(origin) {}

  // Loaded runs only after the whole tree is read, so each component sees all the others. Every
  // component gets BeginLoadedCalls before any Loaded, and EndLoadedCalls after all of them.
  // Errors from Loaded are placed at the root record's position.
  void Read(const TFormObject& record) {
    // Constructed with the origin and kept alive for the whole read.
    const TReadingDescription reading(Origin);
    // A stand-in's class (a plain form for TForm1) is never the one the record names.
    RootIsProgramsOwn = SameText(Root.ClassInfo().Name(), record.ClassName) && !IsLibraryClass(Root.ClassInfo());
    Root.BeginLoading();
    Loading.push_back(&Root);
    // Placed is called for each component with its record's position, the root first.
    if (Tolerance.Placed) Tolerance.Placed(Root, record.Pos);
    AnsiString label = LabelOf(record.Name, record.ClassName);
    // An unnamed root record leaves the root's current name alone.
    if (!record.Name.empty())
      Skippable([&] {
        // A refused name is an InvalidName problem; when problems are collected, only the naming
        // is skipped.
        Run(TProblemCode::InvalidName, label, record.Pos, [&] { Root.SetName(UniqueRootName(Root, record.Name)); });
      });
    ApplyAll(Root, label, record.Props);
    for (const TFormObject& child : record.Children) ReadObject(child, Root);
    // Each component in Loading gets BeginLoadedCalls before any of them gets Loaded.
    for (TComponent* c : Loading) c->BeginLoadedCalls();
    for (TComponent* c : Loading)
      Guarded(LabelOf(c->Name(), c->ClassInfo().Name()), Where(record.Pos), [&] { c->Loaded(); });
    for (TComponent* c : Loading)
      Guarded(LabelOf(c->Name(), c->ClassInfo().Name()), Where(record.Pos), [&] { c->EndLoadedCalls(); });
  }

  // Frees what this read created and unbinds the root's fields from it; the root and
  // components it already owned lose their loading mark and the root its new name.
  void Undo() noexcept {
    // Marks first: freeing a created control may free controls parented to it.
    for (TComponent* c : Loading)
      if (std::find(Created.begin(), Created.end(), c) == Created.end()) {
        // The qualified call runs the base class's Loaded, not the override, so the component's
        // own code does not run while undoing.
        c->TComponent::Loaded();
        // Undo is noexcept, so a failure here is dropped.
        try {
          c->EndLoadedCalls();
        } catch (...) {
        }
      }
    // Fields are unbound before the components they point at are freed.
    for (const TFieldInfo* field : Bound) field->Bind(Root, nullptr);
    // Freed newest first.
    for (auto it = Created.rbegin(); it != Created.rend(); ++it) delete *it;
    // A refused old name is ignored; the rest of Undo has already run.
    try {
      Root.SetName(OldRootName);
    } catch (const Exception&) {
    }
  }

 private:
  // Each record's component is made or found, marked loading, nested, named, bound to a root field
  // and given its properties; its children follow, depth first.
  void ReadObject(const TFormObject& record, TComponent& parent) {
    AnsiString label = LabelOf(record.Name, record.ClassName);
    TComponent* c = nullptr;
    // An inherited or inline record updates the component its ancestor already made.
    if (record.Flags & (ffInherited | ffInline)) c = Root.FindComponent(record.Name);
    // True when this read creates the component, so it is in Created and Undo frees it.
    const bool made = !c;
    // A skipped creation drops the record and all its children.
    if (made && !Skippable([&] { c = Create(record, label, parent); })) return;
    // Only a component found may be loading already (a description naming it twice).
    if (made || std::find(Loading.begin(), Loading.end(), c) == Loading.end()) {
      c->BeginLoading();
      Loading.push_back(c);
    }
    if (Tolerance.Placed) Tolerance.Placed(*c, record.Pos);
    // A refused nesting skips the record's name, properties and children. A component already made
    // stays in Created and Loading.
    if (!Skippable([&] { Nest(*c, parent, label, record.Pos); })) return;
    Skippable([&] {
      // Another component under the root already holding the name makes the failure a
      // DuplicateName problem; otherwise it is an InvalidName one.
      const TComponent* other = record.Name.empty() ? nullptr : Root.FindComponent(record.Name);
      Run(other && other != c ? TProblemCode::DuplicateName : TProblemCode::InvalidName, label, record.Pos,
          [&] { c->SetName(record.Name); });
    });
    // A published field of the root's class with the record's name is pointed at the component,
    // even when naming it was skipped.
    if (const TFieldInfo* field = record.Name.empty() ? nullptr : Root.ClassInfo().FindField(record.Name)) {
      Bound.push_back(field);
      field->Bind(Root, c);
    }
    ApplyAll(*c, label, record.Props);
    for (const TFormObject& child : record.Children) ReadObject(child, *c);
  }

  // An inherited or inline record may name a component around it; a chain of parents
  // must never close.
  void Nest(TComponent& c, TComponent& parent, const AnsiString& label, const TDescriptionPlace& pos) {
    // Walks up from the new parent; meeting c means the nesting would close a loop. Fail throws,
    // so SetParentComponent is then not reached.
    for (const TComponent* above = &parent; above; above = above->GetParentComponent())
      if (above == &c)
        Fail(TProblemCode::InvalidNesting, label, pos,
             "it cannot be inside " + LabelOf(parent.Name(), parent.ClassInfo().Name()) + ", which lies inside it");
    Run(TProblemCode::InvalidNesting, label, pos, [&] { c.SetParentComponent(&parent); });
  }

  TComponent* Create(const TFormObject& record, const AnsiString& label, const TComponent& parent) {
    const TClassInfo* info = FindClass(record.ClassName);
    // A class that is found but cannot be created always fails the read, even when problems are
    // collected.
    if (info && !info->CanCreate())
      throw EClassNotFound("Class " + Printable(record.ClassName) + " cannot be created " + Where(record.Pos));
    // Room first, so that once the component exists recording it cannot fail.
    if (Created.size() == Created.capacity()) Created.reserve(2 * Created.size() + 8);
    TComponent* c = nullptr;
    if (info) {
      // The root owns the new component, so freeing the root frees it too.
      c = Guarded(label, Where(record.Pos), [&] { return info->Create(&Root); });
    } else {
      const AnsiString notFound = "Class " + Printable(record.ClassName) + " not found";
      const AnsiString suggestion = DidYouMeanClass(record.ClassName);
      const bool goOn = Tell(TProblemCode::UnknownClass, notFound + suggestion, record.Pos);
      if (Tolerance.MissingClass)
        c = Guarded(label, Where(record.Pos), [&] { return Tolerance.MissingClass(record.ClassName, &Root, &parent); });
      if (!c && goOn) throw TSkipped{};
      if (!c) throw EClassNotFound(notFound + " " + Where(record.Pos) + suggestion);
      StandIns.push_back(c);
    }
    // Cannot reallocate, thanks to the reserve above, so the new component is always recorded for
    // Undo.
    Created.push_back(c);
    return c;
  }

  void ApplyAll(TPersistent& object, const AnsiString& label, const std::vector<TFormProperty>& props) {
    // Each property is skippable on its own: one refused value leaves the rest applied.
    for (const TFormProperty& p : props) Skippable([&] { Apply(object, label, p); });
  }

  // Runs f; a problem it had was reported and skips what f was doing. False then.
  template <class F>
  bool Skippable(F&& f) {
    // Only TSkipped is caught; any other exception ends the read.
    try {
      f();
      return true;
    } catch (const TSkipped&) {
      return false;
    }
  }

  // Told to the Problem callback, when there is one: whether the read goes on past it.
  bool Tell(TProblemCode code, const AnsiString& message, const TDescriptionPlace& pos) const {
    return Tell({code, message, pos});
  }
  // With no Problem callback every problem is fatal.
  bool Tell(const TReadProblem& problem) const { return Tolerance.Problem && Tolerance.Problem(problem); }

  // The read fails here, or, when problems are collected, reports this one and skips.
  [[noreturn]] void Fail(TProblemCode code, const AnsiString& what, const TDescriptionPlace& pos,
                         const AnsiString& detail) const {
    // Fail never returns: it throws TSkipped when the callback goes on, else EReadError.
    if (Tell(code, what + ": " + detail, pos)) throw TSkipped{};
    throw EReadError("Error reading " + what + " " + Where(pos) + ": " + detail);
  }

  // Component code (a write, SetName) whose failure is the description's problem.
  template <class F>
  void Run(TProblemCode code, const AnsiString& what, const TDescriptionPlace& pos, F&& f) {
    // EAbort passes unwrapped, as in Guarded.
    try {
      f();
    } catch (const EAbort&) {
      throw;
    } catch (const Exception& e) {
      Fail(code, what, pos, Printable(e.Message()));
    }
  }

  // Checks the object the record describes, not a nested object such as its font.
  bool IsStandIn(const TPersistent& object) const {
    return std::find(StandIns.begin(), StandIns.end(), &object) != StandIns.end();
  }

  // Walks a dotted name through Object rows (Font.Height into the font the Font row gives)
  // and hands the value to the last row's write.
  void Apply(TPersistent& object, const AnsiString& label, const TFormProperty& p) {
    AnsiString what = label + "." + Printable(p.Name);
    auto fail = [&](const AnsiString& detail) -> void { Fail(TProblemCode::InvalidValue, what, p.Pos, detail); };
    TPersistent* target = &object;
    const TPropInfo* info = nullptr;
    std::size_t start = 0;
    // For "Font.Height": "Font" is found as an Object row, target becomes the font, start moves
    // past the dot, and "Height", having no dot after it, ends the loop with info set to its row.
    for (int segments = 0;; ++segments) {
      std::size_t dot = p.Name.find('.', start);
      AnsiString segment = p.Name.substr(start, dot == AnsiString::npos ? AnsiString::npos : dot - start);
      info = target->ClassInfo().FindProp(segment);
      if (!info) {
        if (Tolerance.Problem && IsStandIn(object)) return;
        const AnsiString missing = "property " + Printable(segment) + " does not exist" +
                                   DidYouMean(segment, PropertyNames(target->ClassInfo()));
        // The report carries the object and the full dotted name, so the callback can tell which
        // row was dropped.
        if (Tell({.Code = TProblemCode::UnknownProperty,
                  .Message = what + ": " + missing,
                  .Place = p.Pos,
                  .Object = &object,
                  .Property = p.Name}))
          return;
        throw EReadError("Error reading " + what + " " + Where(p.Pos) + ": " + missing);
      }
      if (dot == AnsiString::npos) break;
      // fail calls Fail, so none of these checks returns.
      if (info->Kind != TPropKind::Object) fail(Printable(segment) + " is not an object property");
      if (segments >= kMaxObjectPath) fail("the property path is too long");
      // The getter runs under Guarded, so a throw from it is reported against this property.
      target = Guarded(what, Where(p.Pos), [&] { return info->Object(*target); });
      if (!target) fail(Printable(segment) + " holds no object");
      start = dot + 1;
    }
    // What the value is refused for is told where the value stands.
    const TDescriptionPlace& at = p.Value.Pos;
    auto refuse = [&](const AnsiString& detail) -> void { Fail(TProblemCode::InvalidValue, what, at, detail); };
    // A plain value given to an object row ends here.
    if (info->Kind == TPropKind::Object)
      refuse("an object property takes nested values, not " + AnsiString(ValueTypeName(p.Value.Type)));
    // Events take names, not values, and are bound rather than converted and written.
    if (info->Kind == TPropKind::Method) return BindHandler(*target, *info, what, p.Value);
    TPropValue value = Convert(*info, p.Value, refuse);
    // Inspect sees the converted value before the write and may refuse it with its own code and
    // message.
    if (Tolerance.Inspect)
      if (std::optional<TReadProblem> refused = Tolerance.Inspect(*target, *info, value)) {
        if (Tell(refused->Code, what + ": " + refused->Message, at)) return;
        throw EReadError("Error reading " + what + " " + Where(at) + ": " + refused->Message);
      }
    // A write that throws is an InvalidValue problem at the value's position.
    Run(TProblemCode::InvalidValue, what, at, [&] { info->Write(*target, value); });
  }

  // An event's value names the method that handles it: one the root publishes, else (for a
  // root whose class is not the program's own) one of the handlers the program registered;
  // a name with neither is kept, so that it is written back.
  void BindHandler(TPersistent& target, const TPropInfo& info, const AnsiString& what, const TFormValue& v) {
    // Problems are placed at the value, not at the property name.
    const TDescriptionPlace& at = v.Pos;
    auto refuse = [&](TProblemCode code, const AnsiString& detail) -> void { Fail(code, what, at, detail); };
    TEventSlot& slot = Guarded(what, Where(at), [&]() -> TEventSlot& { return info.Event(target); });
    // A nil value clears the event by keeping an empty name.
    if (v.Type == vaNil) return slot.KeepUnbound({});
    if (v.Type != vaIdent)
      refuse(TProblemCode::InvalidValue, AnsiString("expected a method name, found ") + ValueTypeName(v.Type));
    const AnsiString& name = v.Bytes;
    if (name.size() > kMaxHandlerName)
      refuse(TProblemCode::InvalidHandlerName, "a method name of " + IntToStr(static_cast<long long>(name.size())) +
                                                   " characters is longer than " + IntToStr(kMaxHandlerName));
    if (!IsValidIdent(name)) refuse(TProblemCode::InvalidHandlerName, "'" + Printable(name) + "' is no method name");
    const AnsiString& eventKind = info.EventKind->Name;
    // The method's kind and the event's kind are compared by name; a mismatch is refused before
    // any binding.
    auto bind = [&](const AnsiString& kind, auto&& doBind) {
      if (kind != eventKind)
        refuse(TProblemCode::InvalidValue, "the method " + Printable(name) + " is a " + kind + ", " +
                                               Printable(info.Name) + " takes a " + eventKind);
      Run(TProblemCode::InvalidValue, what, at, doBind);
    };
    const TClassInfo& rootClass = Root.ClassInfo();
    // A method the root publishes wins over a registered handler of the same name.
    if (const TMethodInfo* method = rootClass.FindMethod(name))
      return bind(method->Kind->Name, [&] { method->Bind(Root, slot, name); });
    // The program's own root publishes every handler its description may name, so an unknown name
    // is refused, with a suggestion from the root's methods.
    if (RootIsProgramsOwn) {
      std::vector<AnsiString> names;
      for (const TMethodInfo* m : rootClass.Methods()) names.push_back(m->Name);
      refuse(TProblemCode::InvalidValue,
             "the method " + Printable(name) + " is not published by " + rootClass.Name() + DidYouMean(name, names));
    }
    if (const TEventSlot* handler = FindHandler(name))
      return bind(handler->Kind().Name, [&] { slot.Bind(*handler, name); });
    // Neither found, so the name is kept unbound and written back unchanged.
    slot.KeepUnbound(name);
  }

  // fail is always one of the refuse lambdas, which always throw, so each fail call ends the
  // conversion.
  template <class Fail>
  static TPropValue Convert(const TPropInfo& info, const TFormValue& v, Fail fail) {
    bool integer = v.Type == vaInt8 || v.Type == vaInt16 || v.Type == vaInt32 || v.Type == vaInt64;
    auto expected = [&](const char* kind) {
      fail(AnsiString("expected ") + kind + ", found " + ValueTypeName(v.Type));
      // Not reached, since fail throws; it only gives the lambda its return type.
      return TPropValue{};
    };
    auto inRange = [&](std::int64_t value) {
      // Min and Max come from the property's row; an integer outside them is refused rather than
      // cut down.
      if (value < info.Min || value > info.Max)
        fail(IntToStr(value) + " is outside the range of " + info.Name + ", " + IntToStr(info.Min) + " to " +
             IntToStr(info.Max));
      return value;
    };
    switch (info.Kind) {
      case TPropKind::Integer:
        if (integer) return inRange(v.Int);
        // An integer property with a name table also takes those names.
        if (v.Type == vaIdent && info.Idents) {
          if (auto value = info.Idents->ValueOf(v.Bytes)) return *value;
          fail("'" + Printable(v.Bytes) + "' is not a name this property knows");
        }
        return expected("an integer");
      case TPropKind::Color:
        if (integer) return inRange(v.Int);
        if (v.Type == vaIdent) {
          // A colour may be given as a number or by name.
          if (auto color = IdentToColor(v.Bytes)) return static_cast<std::int64_t>(*color);
          fail("'" + Printable(v.Bytes) + "' is not a colour name");
        }
        return expected("a colour");
      case TPropKind::Enumeration:
        if (v.Type == vaIdent) {
          if (auto value = info.Enum->ValueOf(v.Bytes)) return *value;
          fail("'" + Printable(v.Bytes) + "' is not one of " + Names(*info.Enum));
        }
        return expected("an identifier");
      case TPropKind::Set: {
        // Each element sets the bit of its enumeration value: values 0 and 2 give 5. Values of 63
        // or more are refused, so the shift stays inside the signed 64-bit value.
        if (v.Type != vaSet) return expected("a set");
        std::int64_t bits = 0;
        for (const AnsiString& e : v.Elements) {
          auto value = info.Enum->ValueOf(e);
          if (!value || *value >= 63) fail("'" + Printable(e) + "' is not one of " + Names(*info.Enum));
          bits |= std::int64_t{1} << *value;
        }
        return bits;
      }
      case TPropKind::String:
        if (v.Type == vaString || v.Type == vaLString || v.Type == vaWString || v.Type == vaUTF8String) {
          // Any string value type is accepted; one that StringValueToAnsi cannot turn into a
          // string is refused as invalid UTF-8.
          if (auto text = StringValueToAnsi(v)) return *text;
          fail("the string is not valid UTF-8");
        }
        return expected("a string");
      case TPropKind::Boolean:
        if (v.Type == vaTrue || v.Type == vaFalse) return v.Type == vaTrue;
        return expected("True or False");
      case TPropKind::Binary:
        if (v.Type == vaBinary) return TBytes(v.Bytes.begin(), v.Bytes.end());
        return expected("binary data");
      // Apply handles both kinds before calling Convert.
      case TPropKind::Object:
      case TPropKind::Method:
        break;
    }
    return expected("a value");
  }

  // Names in the enumeration's order, separated by ", ", for the refusal message.
  static AnsiString Names(const TEnumInfo& info) {
    AnsiString all;
    for (const AnsiString& n : info.Names) all += (all.empty() ? "" : ", ") + n;
    return all;
  }

  TComponent& Root;
  AnsiString OldRootName;
  std::vector<TComponent*> Created;  // in creation order
  std::vector<TComponent*> Loading;  // the root first, then in reading order
  // The root fields pointed at components of this read; Undo sets each back to null.
  std::vector<const TFieldInfo*> Bound;
  std::vector<TComponent*> StandIns;  // made by MissingClass
  // Its methods are all the handlers a description of it may name.
  bool RootIsProgramsOwn = false;
  // Positions in messages are described with the description's origin.
  AnsiString Where(const TDescriptionPlace& pos) const { return DescribePos(pos, Origin); }

  const TReadTolerance& Tolerance;
  const TDescriptionOrigin& Origin;
};

// Turns a component tree into a record tree, the reverse of the reader: nested objects become
// dotted property names, and values become names where the property has a name for them.
class TComponentWriter {
 public:
  explicit TComponentWriter(TComponent& root) : Root(root) {}

  // Children come from GetChildren with the root as the owner asked for; the depth limit stops a
  // cycle of children.
  TFormObject Describe(TComponent& c, int depth) {
    if (depth >= kMaxFormDepth)
      throw EWriteError("Components nested deeper than " + IntToStr(kMaxFormDepth) + " levels");
    TFormObject obj;
    obj.ClassName = c.ClassInfo().Name();
    obj.Name = c.Name();
    // The top-level properties have no prefix; nested ones get "Font." and the like.
    AddProperties(obj.Props, c, "", 0);
    for (TComponent* child : c.GetChildren(&Root)) obj.Children.push_back(Describe(*child, depth + 1));
    return obj;
  }

 private:
  // Flattens object rows into dotted names, as Apply reads them: a font's Height becomes
  // Font.Height.
  void AddProperties(std::vector<TFormProperty>& out, TPersistent& o, const AnsiString& prefix, int depth) {
    if (depth >= kMaxObjectPath)
      throw EWriteError("Nested objects deeper than " + IntToStr(kMaxObjectPath) + " levels at " + prefix);
    for (const TPropInfo* p : o.ClassInfo().Props()) {
      if (p->Kind == TPropKind::Object) {
        // An object row whose stored test fails is left out together with everything inside it; an
        // object row holding no object writes nothing.
        if (!p->IsStoredFor(o)) continue;
        if (TPersistent* nested = p->Object(o)) AddProperties(out, *nested, prefix + p->Name + ".", depth + 1);
      } else if (ValueIsStored(*p, o)) {
        // The trailing braces leave the place empty, since a written property has no position.
        out.push_back({prefix + p->Name, Encode(*p, p->Read(o), prefix + p->Name), {}});
      }
    }
  }

  static TFormValue Encode(const TPropInfo& p, const TPropValue& value, const AnsiString& path) {
    switch (p.Kind) {
      case TPropKind::Integer: {
        std::int64_t v = std::get<std::int64_t>(value);
        // A value with a name in the property's name table is written by that name, which Convert
        // reads back.
        if (const AnsiString* name = p.Idents ? p.Idents->NameOf(v) : nullptr) return IdentValue(*name);
        return IntegerValue(v);
      }
      case TPropKind::Color: {
        std::int64_t v = std::get<std::int64_t>(value);
        // A colour with a name is written by that name, else as its number.
        if (auto name = ColorToIdent(static_cast<TColor>(v))) return IdentValue(*name);
        return IntegerValue(v);
      }
      case TPropKind::Enumeration: {
        std::int64_t v = std::get<std::int64_t>(value);
        if (const AnsiString* name = p.Enum->NameOf(v)) return IdentValue(*name);
        // Unlike integers, an enumeration value must have a name, since Convert reads enumerations
        // only by name.
        throw EWriteError("The value " + IntToStr(v) + " of " + path + " has no name");
      }
      case TPropKind::Set: {
        // Bit i becomes the element named by value i; all 64 bits are scanned.
        auto bits = static_cast<std::uint64_t>(std::get<std::int64_t>(value));
        TFormValue v;
        v.Type = vaSet;
        for (int i = 0; i < 64; ++i) {
          if (!(bits >> i & 1)) continue;
          const AnsiString* name = p.Enum->NameOf(i);
          if (!name) throw EWriteError("Element " + IntToStr(i) + " of " + path + " has no name");
          v.Elements.push_back(*name);
        }
        return v;
      }
      case TPropKind::String:
        return StringValue(std::get<AnsiString>(value));
      case TPropKind::Boolean: {
        TFormValue v;
        v.Type = std::get<bool>(value) ? vaTrue : vaFalse;
        return v;
      }
      case TPropKind::Binary: {
        const TBytes& bytes = std::get<TBytes>(value);
        TFormValue v;
        v.Type = vaBinary;
        v.Bytes.assign(bytes.begin(), bytes.end());
        return v;
      }
      case TPropKind::Method:
        // The handler's name is written as an identifier.
        return IdentValue(std::get<AnsiString>(value));
      case TPropKind::Object:
        // AddProperties recurses into object rows and never encodes them.
        break;
    }
    throw EWriteError("The property " + path + " has no value to write");
  }

  TComponent& Root;
};

// Syntax errors go to the tolerance's Problem with the rest, when it has one.
TFormObject ParseCollecting(std::span<const std::uint8_t> data, const TDescriptionOrigin& origin,
                            const TReadTolerance& tolerance) {
  // With no Problem callback the parser gets null, so a syntax error fails the parse instead of
  // being collected.
  TFormObject record = ParseForm(data, origin, tolerance.Problem ? &tolerance.Problem : nullptr);
  // An empty class name means the parse left no root object.
  if (record.ClassName.empty()) throw EAbort("The description has no root object to read");
  return record;
}

// A description for the root's class or any ancestor class fits, compared case-insensitively.
bool NamesClassOf(const TComponent& root, const AnsiString& className) {
  for (const TClassInfo* c = &root.ClassInfo(); c; c = c->Parent())
    if (SameText(c->Name(), className)) return true;
  return false;
}

}  // namespace

bool IsBinaryFormDescription(std::span<const std::uint8_t> data) { return LooksBinary(data); }

TBytes ObjectTextToBinary(std::span<const std::uint8_t> text) { return WriteBinaryForm(ParseTextForm(text)); }

AnsiString ObjectBinaryToText(std::span<const std::uint8_t> binary) { return WriteTextForm(ParseBinaryForm(binary)); }

// lines is passed on to the binary writer.
TBytes FormDescriptionToBinary(std::span<const std::uint8_t> data, TBinaryForm form, const TDescriptionOrigin& origin,
                               TLineMap* lines) {
  return WriteBinaryForm(ParseForm(data, origin), form, lines);
}

AnsiString FormDescriptionToText(std::span<const std::uint8_t> data, const TDescriptionOrigin& origin) {
  return WriteTextForm(ParseForm(data, origin));
}

// The description must name the root's class or one of its ancestors; any failure of the read is
// taken back by Undo before it propagates.
void ReadComponentFromDescription(std::span<const std::uint8_t> data, TComponent& root, const TReadTolerance& tolerance,
                                  const TDescriptionOrigin& origin) {
  TFormObject record = ParseCollecting(data, origin, tolerance);
  if (!NamesClassOf(root, record.ClassName))
    throw EReadError("The description " + DescribePos(record.Pos, origin) + " is for " + Printable(record.ClassName) +
                     ", not for " + root.ClassInfo().Name());
  TComponentReader reader(root, tolerance, origin);
  try {
    reader.Read(record);
  } catch (...) {
    reader.Undo();
    throw;
  }
}

// A failed read frees the whole new tree; on success the caller owns the returned component.
TComponent* CreateComponentFromDescription(std::span<const std::uint8_t> data, TComponent* owner,
                                           const TReadTolerance& tolerance, const TDescriptionOrigin& origin) {
  TFormObject record = ParseCollecting(data, origin, tolerance);
  AnsiString label = LabelOf(record.Name, record.ClassName);
  const AnsiString where = DescribePos(record.Pos, origin);
  const TClassInfo* info = FindClass(record.ClassName);
  if (info && !info->CanCreate())
    throw EClassNotFound("Class " + Printable(record.ClassName) + " cannot be created " + where);
  TComponent* created = nullptr;
  // The new root's owner is the one given; MissingClass gets no parent for a root.
  if (info)
    created = Guarded(label, where, [&] { return info->Create(owner); });
  else if (tolerance.MissingClass)
    created = Guarded(label, where, [&] { return tolerance.MissingClass(record.ClassName, owner, nullptr); });
  if (!created)
    throw EClassNotFound("Class " + Printable(record.ClassName) + " not found " + where +
                         DidYouMeanClass(record.ClassName));
  // Freeing the root frees everything the read created, since the root owns it all.
  std::unique_ptr<TComponent> root(created);
  // No Undo is needed here: if Read throws, root is freed along with everything it owns.
  TComponentReader(*root, tolerance, origin).Read(record);
  return root.release();
}

// An optional resource with ".LINES" appended to the name supplies the line map for the
// description's origin.
TDescriptionResource FindDescriptionResource(const AnsiString& resourceName) {
  const TBytes* data = FindResource(0, ResourceType::RCData, resourceName);
  if (!data) throw EResNotFound("Resource " + resourceName + " not found");
  const TBytes* lines = FindResource(0, ResourceType::RCData, resourceName + ".LINES");
  return {*data, ResourceOrigin(resourceName, lines ? ReadLineMap(*lines) : std::nullopt)};
}

void ReadComponentResource(TComponent& root, const AnsiString& resourceName) {
  const TDescriptionResource resource = FindDescriptionResource(resourceName);
  // The default tolerance has no callbacks, so any problem fails the read.
  ReadComponentFromDescription(resource.Data, root, {}, resource.Origin);
}

TBytes WriteComponentBinary(TComponent& root, TBinaryForm form) {
  // Describing starts at depth 0 with the root as both the component described and the owner its
  // children are asked for.
  return WriteBinaryForm(TComponentWriter(root).Describe(root, 0), form);
}

AnsiString WriteComponentText(TComponent& root) { return WriteTextForm(TComponentWriter(root).Describe(root, 0)); }
