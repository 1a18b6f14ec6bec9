/*
 * Implements the published-property tables and the class registry. Each TClassInfo holds only its
 * own rows, fields and methods plus a parent pointer. The Find lookups walk up the parent chain
 * from the most derived class, while Props and Methods recurse to the root first and append each
 * level's entries. RegisterClass and RegisterComponents fill function-local static vectors in
 * ClassRegistry, skipping duplicates so that the first registration order is kept. ValueIsStored
 * decides from a row's Stored callback, its kind, its default and its initial value whether an
 * instance's current value goes into a description.
 */
#include "TypInfo.h"

#include <algorithm>

#include "TypInfo_p.h"

namespace {

// A linear, case-insensitive search that returns the index of the first matching entry, so the
// earliest of two equal names wins.
template <class Entries, class Key>
std::optional<std::int64_t> FindValue(const Entries& entries, const AnsiString& name, Key key) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (SameText(key(entries[i]), name)) return static_cast<std::int64_t>(i);
  return std::nullopt;
}

}  // namespace

std::vector<const TClassInfo*>& ClassRegistry::Classes() {
  // A function-local static is constructed on first use, so a registration made from any
  // initialiser finds the vector ready.
  static std::vector<const TClassInfo*> classes;
  return classes;
}

std::vector<TPalettePage>& ClassRegistry::Pages() {
  static std::vector<TPalettePage> pages;
  return pages;
}

std::optional<std::int64_t> TEnumInfo::ValueOf(const AnsiString& name) const {
  return FindValue(Names, name, [](const AnsiString& n) -> const AnsiString& { return n; });
}

const AnsiString* TEnumInfo::NameOf(std::int64_t value) const {
  // Ordinals are positions in Names: with {"bsLowered", "bsRaised"}, 1 gives "bsRaised", and -1 or
  // 2 give null.
  if (value < 0 || value >= static_cast<std::int64_t>(Names.size())) return nullptr;
  return &Names[static_cast<std::size_t>(value)];
}

std::optional<std::int64_t> TIdentMap::ValueOf(const AnsiString& name) const {
  auto index = FindValue(Entries, name, [](const auto& e) -> const AnsiString& { return e.second; });
  if (!index) return std::nullopt;
  // The pair is found by its name, and its number is returned rather than its index.
  return Entries[static_cast<std::size_t>(*index)].first;
}

const AnsiString* TIdentMap::NameOf(std::int64_t value) const {
  // When two names share a number, the first pair wins.
  for (const auto& [v, name] : Entries)
    if (v == value) return &name;
  return nullptr;
}

TClassInfo::TClassInfo(AnsiString name, const TClassInfo* parent, std::vector<TPropInfo> props, Factory create,
                       std::vector<TFieldInfo> fields, std::vector<TMethodInfo> methods)
    : FName(std::move(name)),
      FParent(parent),
      FProps(std::move(props)),
      FCreate(std::move(create)),
      FFields(std::move(fields)),
      FMethods(std::move(methods)) {}

std::vector<const TPropInfo*> TClassInfo::Props() const {
  // The parent's list comes first, so a republished row is removed from its inherited place and
  // appended: parent {Left, Top} with own {Left, Shape} gives {Top, Left, Shape}.
  std::vector<const TPropInfo*> props = FParent ? FParent->Props() : std::vector<const TPropInfo*>{};
  for (const TPropInfo& p : FProps) {
    // A descendant that publishes a property again takes over its row.
    auto same = std::find_if(props.begin(), props.end(), [&](const TPropInfo* q) { return SameText(q->Name, p.Name); });
    if (same != props.end()) props.erase(same);
    props.push_back(&p);
  }
  return props;
}

const TPropInfo* TClassInfo::FindProp(const AnsiString& name) const {
  // The search starts at this class, so a derived declaration hides an inherited one of the same
  // name.
  for (const TClassInfo* c = this; c; c = c->FParent)
    for (const TPropInfo& p : c->FProps)
      if (SameText(p.Name, name)) return &p;
  return nullptr;
}

const TFieldInfo* TClassInfo::FindField(const AnsiString& name) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    for (const TFieldInfo& f : c->FFields)
      if (SameText(f.Name, name)) return &f;
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const AnsiString& name) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    for (const TMethodInfo& m : c->FMethods)
      if (SameText(m.Name, name)) return &m;
  return nullptr;
}

std::vector<const TMethodInfo*> TClassInfo::Methods() const {
  // Unlike Props, nothing is replaced: a name declared at two levels appears twice, the ancestor's
  // first.
  std::vector<const TMethodInfo*> methods = FParent ? FParent->Methods() : std::vector<const TMethodInfo*>{};
  for (const TMethodInfo& m : FMethods) methods.push_back(&m);
  return methods;
}

bool TClassInfo::InheritsFrom(const TClassInfo& ancestor) const {
  // Classes are compared by address, and a class counts as inheriting from itself.
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (c == &ancestor) return true;
  return false;
}

TComponent* TClassInfo::Create(TComponent* owner) const {
  if (!FCreate) throw EClassNotFound("Class " + FName + " cannot be created");
  return FCreate(owner);
}

void RegisterClass(const TClassInfo& info) {
  auto& classes = ClassRegistry::Classes();
  // Tables are compared by pointer, so registering one twice keeps only its first position.
  if (std::find(classes.begin(), classes.end(), &info) == classes.end()) classes.push_back(&info);
}

void RegisterComponents(const AnsiString& page, std::initializer_list<const TClassInfo*> classes) {
  auto& pages = ClassRegistry::Pages();
  // Page names compare case-sensitively here, unlike property names, and a new page goes last.
  auto it = std::find_if(pages.begin(), pages.end(), [&](const TPalettePage& p) { return p.Page == page; });
  if (it == pages.end()) it = pages.insert(pages.end(), TPalettePage{page, {}});
  for (const TClassInfo* c : classes) {
    // Every palette class also enters the class registry.
    RegisterClass(*c);
    if (std::find(it->Classes.begin(), it->Classes.end(), c) == it->Classes.end()) it->Classes.push_back(c);
  }
}

bool ValueIsStored(const TPropInfo& prop, const TPersistent& instance) {
  if (!prop.IsStoredFor(instance)) return false;
  auto differs = [&](std::int64_t v) {
    // An ordinal is stored when there is no default, when it differs from the default, or when it
    // differs from a given initial value: with Default 0 and Initial 5, a value of 0 is still
    // stored.
    return !prop.Default || v != *prop.Default || (prop.Initial && v != *prop.Initial);
  };
  switch (prop.Kind) {
    case TPropKind::Object:
      return true;
    case TPropKind::String:
    case TPropKind::Method:
      // For an event, Read gives the handler's name, so an event without a handler is left out.
      return !std::get<AnsiString>(prop.Read(instance)).empty();
    case TPropKind::Binary:
      return !std::get<TBytes>(prop.Read(instance)).empty();
    case TPropKind::Boolean:
      // Boolean rows record their default as 0 or 1, so they share the ordinal rule.
      return differs(std::get<bool>(prop.Read(instance)) ? 1 : 0);
    default:
      // Integer, Enumeration, Set and Color values all arrive as int64_t.
      return differs(std::get<std::int64_t>(prop.Read(instance)));
  }
}
