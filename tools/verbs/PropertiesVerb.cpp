// mrvform properties [--format text|json] [CLASS]: what a description may say of a class —
// its published properties in the order a description lists them, with type, default, when
// each is stored and the names an enumeration takes. The classes are those registered and
// those their object rows nest (Font.Height), from the tables the reader itself goes by.

#include <algorithm>
#include <cstdio>
#include <memory>

#include "Colors.h"
#include "Controls.h"
#include "Events.h"
#include "MrvForm.h"
#include "ToolJson.h"
#include "TypInfo.h"

namespace {

const char* KindName(TPropKind kind) {
  switch (kind) {
    case TPropKind::Integer:
      return "integer";
    case TPropKind::Enumeration:
      return "enumeration";
    case TPropKind::Set:
      return "set";
    case TPropKind::Color:
      return "colour";
    case TPropKind::String:
      return "string";
    case TPropKind::Boolean:
      return "boolean";
    case TPropKind::Object:
      return "object";
    case TPropKind::Binary:
      return "binary";
    case TPropKind::Method:
      return "event";
  }
  return "value";
}

// An ordinal as a description spells it.
AnsiString Spelled(const TPropInfo& p, std::int64_t v) {
  switch (p.Kind) {
    case TPropKind::Enumeration:
      if (const AnsiString* name = p.Enum->NameOf(v)) return *name;
      break;
    case TPropKind::Color:
      if (auto name = ColorToIdent(static_cast<TColor>(v))) return *name;
      break;
    case TPropKind::Boolean:
      return v ? "True" : "False";
    case TPropKind::Set: {
      AnsiString set = "[";
      for (int i = 0; i < 63; ++i)
        if (v >> i & 1) set += (set.size() > 1 ? ", " : "") + (p.Enum->NameOf(i) ? *p.Enum->NameOf(i) : IntToStr(i));
      return set + "]";
    }
    default:
      if (const AnsiString* name = p.Idents ? p.Idents->NameOf(v) : nullptr) return *name;
      break;
  }
  return IntToStr(v);
}

// The default as a JSON value: a number, a boolean, a name, a set's names, or null.
AnsiString JsonValue(const TPropInfo& p, std::int64_t v) {
  switch (p.Kind) {
    case TPropKind::Boolean:
      return v ? "true" : "false";
    case TPropKind::Set: {
      AnsiString set = "[";
      for (int i = 0; i < 63; ++i)
        if (v >> i & 1)
          set += (set.size() > 1 ? ", " : "") + (p.Enum->NameOf(i) ? JsonString(*p.Enum->NameOf(i)) : IntToStr(i));
      return set + "]";
    }
    case TPropKind::Integer:
      if (!p.Idents || !p.Idents->NameOf(v)) return IntToStr(v);
      break;
    default:
      break;
  }
  const AnsiString spelled = Spelled(p, v);
  return spelled == IntToStr(v) ? spelled : JsonString(spelled);
}

AnsiString JsonDefault(const TPropInfo& p) {
  if (p.Kind == TPropKind::String || p.Kind == TPropKind::Binary) return "\"\"";
  if (p.Kind == TPropKind::Object || p.Kind == TPropKind::Method || !p.Default) return "null";
  return JsonValue(p, *p.Default);
}

AnsiString DefaultOf(const TPropInfo& p) {
  if (p.Kind == TPropKind::String || p.Kind == TPropKind::Binary) return "empty";
  if (p.Kind == TPropKind::Object) return "";
  if (p.Kind == TPropKind::Method) return "nil";
  if (!p.Default) return "";
  if (p.Initial && *p.Initial != *p.Default)
    return Spelled(p, *p.Default) + " (a new one holds " + Spelled(p, *p.Initial) + ")";
  return Spelled(p, *p.Default);
}

// The writer's rule (ValueIsStored) in words.
AnsiString StoredRule(const TPropInfo& p) {
  AnsiString rule;
  if (p.Kind == TPropKind::Object)
    rule = "each of its values by its own rule";
  else if (p.Kind == TPropKind::String || p.Kind == TPropKind::Binary)
    rule = "when not empty";
  else if (p.Kind == TPropKind::Method)
    rule = "when a method is named";
  else if (!p.Default || (p.Initial && *p.Initial != *p.Default))
    rule = "always";
  else
    rule = "when not " + Spelled(p, *p.Default);
  if (p.StoredWhen.empty()) return rule;
  if (p.StoredWhen.rfind("never", 0) == 0) return p.StoredWhen;
  return rule + ", while " + p.StoredWhen;
}

// The names a value may be spelled with: an enumeration's, a colour's, a named integer's.
std::vector<AnsiString> NamesOf(const TPropInfo& p) {
  if (p.Enum) return p.Enum->Names;
  if (p.Kind == TPropKind::Color) return ColorIdents();
  std::vector<AnsiString> names;
  if (p.Idents)
    for (const auto& entry : p.Idents->Entries) names.push_back(entry.second);
  return names;
}

// Whether a description may nest controls inside an object of the class, as the reader decides
// it: by what a new one is.
bool HoldsControls(const TClassInfo& c) {
  if (!c.CanCreate()) return false;
  const std::unique_ptr<TComponent> instance(c.Create(nullptr));
  return dynamic_cast<const TWinControl*>(instance.get()) != nullptr;
}

AnsiString ClassAsText(const TClassInfo& c) {
  AnsiString out = c.Name() + (c.Parent() ? " (" + c.Parent()->Name() + ")" : AnsiString()) +
                   (HoldsControls(c) ? "; holds controls" : "") + "\n";
  for (const TPropInfo* p : c.Props()) {
    out += "  " + p->Name + ": " + KindName(p->Kind);
    if (p->ObjectClass) out += " " + p->ObjectClass->Name();
    if (p->EventKind) out += AnsiString(" ") + p->EventKind->Name;
    if (p->Enum) {
      out += " of";
      for (const AnsiString& name : p->Enum->Names) out += " " + name;
    } else if (p->Idents) {
      // Colour names are many and the same for every colour row: the JSON lists them.
      out += " or one of";
      for (const AnsiString& name : NamesOf(*p)) out += " " + name;
    }
    const AnsiString dflt = DefaultOf(*p);
    if (!dflt.empty()) out += "; default " + dflt;
    out += "; stored " + StoredRule(*p) + "\n";
  }
  return out;
}

AnsiString ClassAsJson(const TClassInfo& c) {
  AnsiString out = "  {\"class\": " + JsonString(c.Name()) +
                   ", \"parent\": " + (c.Parent() ? JsonString(c.Parent()->Name()) : AnsiString("null")) +
                   ", \"holds_controls\": " + (HoldsControls(c) ? "true" : "false") + ", \"properties\": [";
  bool first = true;
  for (const TPropInfo* p : c.Props()) {
    out += AnsiString(first ? "" : ",") + "\n    {\"name\": " + JsonString(p->Name) + ", \"type\": \"" +
           KindName(p->Kind) + "\"";
    first = false;
    if (p->ObjectClass) out += ", \"class\": " + JsonString(p->ObjectClass->Name());
    if (p->EventKind) out += ", \"event\": " + JsonString(p->EventKind->Name);
    out += ", \"default\": " + JsonDefault(*p);
    if (p->Default && p->Initial && *p->Initial != *p->Default) out += ", \"initial\": " + JsonValue(*p, *p->Initial);
    out += ", \"stored\": " + JsonString(StoredRule(*p));
    if (const std::vector<AnsiString> names = NamesOf(*p); !names.empty()) {
      out += ", \"values\": [";
      for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + JsonString(names[i]);
      out += "]";
    }
    out += "}";
  }
  return out + "]}";
}

// The registered classes, then the classes their object rows nest, each once.
std::vector<const TClassInfo*> DescribedClasses() {
  std::vector<const TClassInfo*> classes = RegisteredClasses();
  for (std::size_t i = 0; i < classes.size(); ++i)
    for (const TPropInfo* p : classes[i]->Props())
      if (p->ObjectClass && std::find(classes.begin(), classes.end(), p->ObjectClass) == classes.end())
        classes.push_back(p->ObjectClass);
  return classes;
}

}  // namespace

int PropertiesVerb(const TArgs& given) {
  TArgs args = given;
  const std::optional<AnsiString> format = TakeOption(args, "--format");
  if (format && *format != "json" && *format != "text") throw EUsage("--format takes text or json, not " + *format);
  if (args.size() > 1) throw EUsage("expected at most one class name");
  std::vector<const TClassInfo*> classes = DescribedClasses();
  if (!args.empty()) {
    const auto named =
        std::find_if(classes.begin(), classes.end(), [&](const TClassInfo* c) { return SameText(c->Name(), args[0]); });
    if (named == classes.end()) throw EClassNotFound("Class " + args[0] + " is not registered");
    classes = {*named};
  }
  const bool json = format && *format == "json";
  AnsiString out = json ? "[\n" : "";
  for (std::size_t i = 0; i < classes.size(); ++i) {
    if (i) out += json ? ",\n" : "\n";
    out += json ? ClassAsJson(*classes[i]) : ClassAsText(*classes[i]);
  }
  if (json) out += "\n]\n";
  std::fputs(out.c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
