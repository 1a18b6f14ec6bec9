#pragma once
// Published properties: one table per class, extended by each descendant in declaration
// order, and the class registry that creates components from their class names.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "SysUtils.h"

// The rows read and write objects of these classes, which they need not see whole here.
class TComponent;
class TPersistent;
class TClassInfo;
struct TEventKind;
class TEventSlot;

// Method: an event, whose value in a description is the name of the method that handles it.
enum class TPropKind { Integer, Enumeration, Set, Color, String, Boolean, Object, Binary, Method };

// The names of an enumeration's values, by ordinal: {"ctNormal", "ctRaised", ...}.
struct TEnumInfo {
  std::vector<AnsiString> Names;
  std::optional<std::int64_t> ValueOf(const AnsiString& name) const;
  const AnsiString* NameOf(std::int64_t value) const;
};

// Named integer constants that descriptions may spell instead of numbers (DEFAULT_CHARSET).
struct TIdentMap {
  std::vector<std::pair<std::int64_t, AnsiString>> Entries;
  std::optional<std::int64_t> ValueOf(const AnsiString& name) const;
  const AnsiString* NameOf(std::int64_t value) const;
};

// Integers, enumerations, sets (bit n for ordinal n) and colours travel as int64_t.
using TPropValue = std::variant<std::int64_t, AnsiString, bool, TBytes>;

struct TPropInfo {
  AnsiString Name;
  TPropKind Kind = TPropKind::Integer;
  const TEnumInfo* Enum = nullptr;    // Enumeration and Set
  const TIdentMap* Idents = nullptr;  // Integer values with names
  // A value equal to the default is not stored; without one an ordinal is always stored.
  std::optional<std::int64_t> Default;
  // What a newly created object holds, where that is not the default: a value is then stored
  // unless it equals both, so that reading it back into a new object gives the same value.
  std::optional<std::int64_t> Initial;
  // Integer and Color: what the setter's type holds; a value beyond it would wrap.
  std::int64_t Min = INT64_MIN;
  std::int64_t Max = INT64_MAX;
  // Method: Read gives the handler's name (a string); the reader binds it through Event.
  std::function<TPropValue(const TPersistent&)> Read;          // every kind but Object
  std::function<void(TPersistent&, const TPropValue&)> Write;  // every kind but Object and Method
  std::function<TPersistent*(TPersistent&)> Object;            // Object: the nested object
  const TClassInfo* ObjectClass = nullptr;                     // Object: the nested object's class
  std::function<TEventSlot&(TPersistent&)> Event;              // Method: the object's event
  const TEventKind* EventKind = nullptr;                       // Method: the event's kind
  std::function<bool(const TPersistent&)> Stored;              // none: always a candidate
  AnsiString StoredWhen;                                       // Stored in words: "ParentFont is off"

  bool IsStoredFor(const TPersistent& instance) const { return !Stored || Stored(instance); }
};

struct TFieldInfo {
  AnsiString Name;
  std::function<void(TPersistent&, TComponent*)> Bind;
};

// A published method: what a description names as the handler of an event of its kind.
// Bind makes it the handler of slot, called on root, under the name the description gave.
struct TMethodInfo {
  AnsiString Name;
  const TEventKind* Kind = nullptr;
  std::function<void(TPersistent& root, TEventSlot& slot, const AnsiString& name)> Bind;
};

class TClassInfo {
 public:
  using Factory = std::function<TComponent*(TComponent* owner)>;

  TClassInfo(AnsiString name, const TClassInfo* parent, std::vector<TPropInfo> props, Factory create = {},
             std::vector<TFieldInfo> fields = {}, std::vector<TMethodInfo> methods = {});

  const AnsiString& Name() const { return FName; }
  const TClassInfo* Parent() const { return FParent; }
  const std::vector<TPropInfo>& OwnProps() const { return FProps; }
  // Every published property, the root class's first, each class's in declaration order.
  std::vector<const TPropInfo*> Props() const;
  // Case-insensitive, as descriptions are matched; the most derived declaration wins.
  const TPropInfo* FindProp(const AnsiString& name) const;
  const TFieldInfo* FindField(const AnsiString& name) const;
  // Case-insensitive, through the parents' methods.
  const TMethodInfo* FindMethod(const AnsiString& name) const;
  // Every published method, the root class's first.
  std::vector<const TMethodInfo*> Methods() const;
  bool InheritsFrom(const TClassInfo& ancestor) const;
  bool CanCreate() const { return static_cast<bool>(FCreate); }
  TComponent* Create(TComponent* owner) const;

 private:
  AnsiString FName;
  const TClassInfo* FParent;
  std::vector<TPropInfo> FProps;
  Factory FCreate;
  std::vector<TFieldInfo> FFields;
  std::vector<TMethodInfo> FMethods;
};

// Every class with published properties says so with this in its public section.
#define MRV_CLASS_INFO                                                       \
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); } \
  static const TClassInfo& StaticClassInfo()

// Classes that form descriptions may name: the library's own, which the registry holds from
// its first answer on, and those a program registers.
void RegisterClass(const TClassInfo& info);
const TClassInfo* FindClass(const AnsiString& name);  // null when unknown
// Every registered class, in the order registered.
const std::vector<const TClassInfo*>& RegisteredClasses();
// Whether the class is one of the library's own (one RegisterLibraryClasses registers, or an
// ancestor of one) rather than a program's.
bool IsLibraryClass(const TClassInfo& info);

// The development environment's component palette: pages in the order first registered.
struct TPalettePage {
  AnsiString Page;
  std::vector<const TClassInfo*> Classes;
};
void RegisterComponents(const AnsiString& page, std::initializer_list<const TClassInfo*> classes);
const std::vector<TPalettePage>& RegisteredComponents();

// Registers every class of the library that a description may name, the panel's palette page
// too (src/LibraryClasses.cpp). FindClass and RegisteredComponents call it before their first
// answer: the reference keeps those classes in a program that never names them, however it
// links, where registration from static initialisers would be dropped with their objects.
void RegisterLibraryClasses();

// Builders for table rows from accessors: a getter `T (C::*)() const` and a setter
// `void (C::*)(T)`, or any callables taking the object first. Events.h adds the builders of
// event rows and published methods (Prop::Event, Prop::Method).
namespace Prop {

template <class S>
struct SetterArg;
template <class C, class T>
struct SetterArg<void (C::*)(T)> {
  using type = std::decay_t<T>;
};

template <class C, class T, class G, class S>
TPropInfo Row(AnsiString name, TPropKind kind, std::optional<std::int64_t> dflt, G get, S set) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = kind;
  p.Default = dflt;
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    p.Min = std::max<std::int64_t>(INT64_MIN, std::numeric_limits<T>::min());
    p.Max = static_cast<std::int64_t>(std::min<std::uint64_t>(INT64_MAX, std::numeric_limits<T>::max()));
  }
  p.Read = [get](const TPersistent& o) -> TPropValue {
    auto v = std::invoke(get, static_cast<const C&>(o));
    if constexpr (std::is_same_v<T, AnsiString> || std::is_same_v<T, bool> || std::is_same_v<T, TBytes>)
      return TPropValue(v);
    else
      return TPropValue(static_cast<std::int64_t>(v));
  };
  p.Write = [set](TPersistent& o, const TPropValue& v) {
    if constexpr (std::is_same_v<T, AnsiString> || std::is_same_v<T, bool> || std::is_same_v<T, TBytes>)
      std::invoke(set, static_cast<C&>(o), std::get<T>(v));
    else
      std::invoke(set, static_cast<C&>(o), static_cast<T>(std::get<std::int64_t>(v)));
  };
  return p;
}

template <class C, class G, class S>
TPropInfo Integer(AnsiString name, std::optional<std::int64_t> dflt, G get, S set, const TIdentMap* idents = nullptr) {
  auto p = Row<C, typename SetterArg<S>::type>(std::move(name), TPropKind::Integer, dflt, get, set);
  p.Idents = idents;
  return p;
}
template <class C, class G, class S>
TPropInfo Enumeration(AnsiString name, const TEnumInfo& info, std::int64_t dflt, G get, S set) {
  auto p = Row<C, typename SetterArg<S>::type>(std::move(name), TPropKind::Enumeration, dflt, get, set);
  p.Enum = &info;
  return p;
}
template <class C, class G, class S>
TPropInfo Set(AnsiString name, const TEnumInfo& info, std::optional<std::int64_t> dflt, G get, S set) {
  auto p = Row<C, typename SetterArg<S>::type>(std::move(name), TPropKind::Set, dflt, get, set);
  p.Enum = &info;
  return p;
}
template <class C, class G, class S>
TPropInfo Color(AnsiString name, std::optional<std::int64_t> dflt, G get, S set) {
  using T = typename SetterArg<S>::type;
  auto p = Row<C, T>(std::move(name), TPropKind::Color, dflt, get, set);
  // Colours are 32 bits however they are spelled: $8000000F is the system colour it wraps to.
  if constexpr (sizeof(T) == 4) p.Max = UINT32_MAX;
  return p;
}
template <class C, class G, class S>
TPropInfo String(AnsiString name, G get, S set) {
  return Row<C, AnsiString>(std::move(name), TPropKind::String, std::nullopt, get, set);
}
template <class C, class G, class S>
TPropInfo Boolean(AnsiString name, std::optional<bool> dflt, G get, S set) {
  std::optional<std::int64_t> d;
  if (dflt) d = *dflt ? 1 : 0;
  return Row<C, bool>(std::move(name), TPropKind::Boolean, d, get, set);
}
template <class C, class G, class S>
TPropInfo Binary(AnsiString name, G get, S set) {
  return Row<C, TBytes>(std::move(name), TPropKind::Binary, std::nullopt, get, set);
}
template <class C, class G>
TPropInfo Object(AnsiString name, G get) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::Object;
  p.Object = [get](TPersistent& o) -> TPersistent* { return std::invoke(get, static_cast<C&>(o)); };
  p.ObjectClass = &std::remove_pointer_t<std::invoke_result_t<G, C&>>::StaticClassInfo();
  return p;
}
// A row whose newly created objects hold initial rather than the default.
inline TPropInfo StartsAt(TPropInfo p, std::int64_t initial) {
  p.Initial = initial;
  return p;
}
// Limits when a row is stored, beyond the default rule; when says so in words, for those
// who write descriptions ("never", "ParentFont is off").
inline TPropInfo StoredWhen(TPropInfo p, std::function<bool(const TPersistent&)> stored, AnsiString when) {
  p.Stored = std::move(stored);
  p.StoredWhen = std::move(when);
  return p;
}

template <class Owner, class C>
TFieldInfo Field(AnsiString name, C* Owner::*field) {
  return {std::move(name),
          [field](TPersistent& o, TComponent* c) { static_cast<Owner&>(o).*field = dynamic_cast<C*>(c); }};
}

}  // namespace Prop

// Whether a property's current value goes into a description: stored, and for ordinals
// different from the default or from the initial value, for strings not empty, for binary
// data not empty, for events a handler name.
bool ValueIsStored(const TPropInfo& prop, const TPersistent& instance);
