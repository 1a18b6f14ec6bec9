// mrvform properties [--format text|json] [CLASS]: what a description may say of a class —
// its published properties in the order a description lists them, with type, default, when
// each is stored and the names an enumeration takes.

#include <cstdio>

#include "Colors.h"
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

AnsiString DefaultOf(const TPropInfo& p) {
  if (p.Kind == TPropKind::String || p.Kind == TPropKind::Binary) return "empty";
  if (p.Kind == TPropKind::Object) return "";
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
  else if (!p.Default || (p.Initial && *p.Initial != *p.Default))
    rule = "always";
  else
    rule = "when not " + Spelled(p, *p.Default);
  if (p.StoredWhen.empty()) return rule;
  if (p.StoredWhen.rfind("never", 0) == 0) return p.StoredWhen;
  return rule + ", while " + p.StoredWhen;
}

AnsiString ClassAsText(const TClassInfo& c) {
  AnsiString out = c.Name() + (c.Parent() ? " (" + c.Parent()->Name() + ")" : AnsiString()) + "\n";
  for (const TPropInfo* p : c.Props()) {
    out += "  " + p->Name + ": " + KindName(p->Kind);
    if (p->Enum) {
      out += " of";
      for (const AnsiString& name : p->Enum->Names) out += " " + name;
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
                   ", \"properties\": [";
  bool first = true;
  for (const TPropInfo* p : c.Props()) {
    out += AnsiString(first ? "" : ",") + "\n    {\"name\": " + JsonString(p->Name) + ", \"type\": \"" +
           KindName(p->Kind) + "\"";
    first = false;
    const AnsiString dflt = DefaultOf(*p);
    out += ", \"default\": " + (dflt.empty() ? AnsiString("null") : JsonString(dflt));
    out += ", \"stored\": " + JsonString(StoredRule(*p));
    if (p->Enum) {
      out += ", \"values\": [";
      for (std::size_t i = 0; i < p->Enum->Names.size(); ++i) out += (i ? ", " : "") + JsonString(p->Enum->Names[i]);
      out += "]";
    }
    out += "}";
  }
  return out + "]}";
}

}  // namespace

int PropertiesVerb(const TArgs& given) {
  TArgs args = given;
  const std::optional<AnsiString> format = TakeOption(args, "--format");
  if (format && *format != "json" && *format != "text") throw EUsage("--format takes text or json, not " + *format);
  if (args.size() > 1) throw EUsage("expected at most one class name");
  std::vector<const TClassInfo*> classes;
  if (args.empty()) {
    classes = RegisteredClasses();
  } else if (const TClassInfo* c = FindClass(args[0])) {
    classes.push_back(c);
  } else {
    throw EClassNotFound("Class " + args[0] + " is not registered");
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
