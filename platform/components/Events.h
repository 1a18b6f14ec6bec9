#pragma once
// Events: the handler a control calls when something happens to it, any callable of the
// event's signature with the sender first, and the method name a description binds it by.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Persistent.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "Types.h"

using WORD = std::uint16_t;

// The keys and buttons held while an event happened, a set as the classic platform numbers it.
enum TShiftStateFlag : unsigned {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
};
using TShiftState = unsigned;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// What a form does once it has been closed (TForm::OnClose may change it).
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// The kind of an event, one per signature: a description may bind a method to an event of
// its kind only.
struct TEventKind {
  const char* Name;
};

// What every event holds, whatever its signature: its kind, the handler, the name it was
// bound by. Copies share the handler.
class TEventSlot {
 public:
  const TEventKind& Kind() const { return *FKind; }
  bool Assigned() const { return FCall != nullptr; }
  // The method name a description gave, which the writer stores; empty for a handler given
  // in code.
  const AnsiString& HandlerName() const { return FName; }
  // Takes source's handler under name; EInvalidCast when source is an event of another kind.
  void Bind(const TEventSlot& source, AnsiString name);
  // A name a description gave with no handler behind it: kept, so that it is written back.
  void KeepUnbound(AnsiString name) {
    FCall.reset();
    FName = std::move(name);
  }

 protected:
  explicit TEventSlot(const TEventKind& kind) : FKind(&kind) {}

  const TEventKind* FKind;
  std::shared_ptr<const void> FCall;
  AnsiString FName;
};

MRV_EXCEPTION(EInvalidCast, Exception);

// The event's name as a template argument: TEvent<"TNotifyEvent", TObject*>.
template <std::size_t N>
struct TEventName {
  char Text[N];
  constexpr TEventName(const char (&text)[N]) { std::copy_n(text, N, Text); }
};

template <TEventName Name, class... Args>
class TEvent : public TEventSlot {
 public:
  using Handler = std::function<void(Args...)>;
  static inline const TEventKind StaticKind{Name.Text};

  TEvent() : TEventSlot(StaticKind) {}
  TEvent(std::nullptr_t) : TEvent() {}
  // Any callable that takes the event's arguments: a lambda, a function, a std::function.
  template <class F>
  requires(!std::is_base_of_v<TEventSlot, std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
           std::is_invocable_v<std::decay_t<F>&, Args...>) TEvent(F&& handler)
      : TEventSlot(StaticKind) {
    if constexpr (std::is_constructible_v<bool, std::decay_t<F>&>)
      if (!static_cast<bool>(handler)) return;
    FCall = std::make_shared<const Handler>(std::forward<F>(handler));
  }
  // A method of an object: TNotifyEvent(this, &TForm1::Button1Click).
  template <class C, class M>
  TEvent(C* object, void (M::*method)(Args...))
      : TEvent([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); }) {}

  explicit operator bool() const { return Assigned(); }
  // Calls the handler, if any. It is held for the call: the handler may free the object that
  // holds this event (a control freeing its sender), or give it another handler.
  void operator()(Args... args) const {
    const std::shared_ptr<const void> held = FCall;
    if (held) (*static_cast<const Handler*>(held.get()))(std::forward<Args>(args)...);
  }
};

using TNotifyEvent = TEvent<"TNotifyEvent", TObject*>;
// Button, shift state, then the position in the sender's client coordinates.
using TMouseEvent = TEvent<"TMouseEvent", TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<"TMouseMoveEvent", TObject*, TShiftState, int, int>;
// Shift state, the wheel's turn (120 a notch, positive away from the user), the pointer in
// the sender's client coordinates, and Handled: false passes the turn on to the parent.
using TMouseWheelEvent = TEvent<"TMouseWheelEvent", TObject*, TShiftState, int, TPoint, bool&>;
// The virtual-key code (VirtualKeys.h), which a handler sets to 0 to consume the key.
using TKeyEvent = TEvent<"TKeyEvent", TObject*, WORD&, TShiftState>;
// The character typed (Windows-1252), which a handler sets to 0 to consume it.
using TKeyPressEvent = TEvent<"TKeyPressEvent", TObject*, char&>;
using TCloseEvent = TEvent<"TCloseEvent", TObject*, TCloseAction&>;
// Set the flag to false to keep the form open.
using TCloseQueryEvent = TEvent<"TCloseQueryEvent", TObject*, bool&>;

// Handlers by name, for a description read into a form whose class is not the program's
// own (a plain TForm from a file): the reader binds each On… name to the handler of that
// name (ignoring case), when its kind fits. Give them before the read:
//
//   RegisterHandlers({{"Panel1Click", TNotifyEvent([](TObject* sender) { ... })}});
//
// A later handler of a name replaces the earlier one.
struct THandler {
  AnsiString Name;
  TEventSlot Handler;
};
void RegisterHandlers(std::vector<THandler> handlers);
// Null when no handler of that name was registered.
const TEventSlot* FindHandler(const AnsiString& name);

// Every event type, for finding the one a method's signature answers.
using TEventTypes = std::tuple<TNotifyEvent, TMouseEvent, TMouseMoveEvent, TMouseWheelEvent, TKeyEvent, TKeyPressEvent,
                               TCloseEvent, TCloseQueryEvent>;

namespace Prop {

// The type of TEventTypes whose handler takes Args.
template <class Args, class Types>
struct EventFor;
template <class... Args, class E, class... Rest>
struct EventFor<std::tuple<Args...>, std::tuple<E, Rest...>>
    : std::conditional_t<std::is_same_v<typename E::Handler, std::function<void(Args...)>>, std::type_identity<E>,
                         EventFor<std::tuple<Args...>, std::tuple<Rest...>>> {};
template <class...>
inline constexpr bool kNoEventType = false;
template <class... Args>
struct EventFor<std::tuple<Args...>, std::tuple<>> {
  static_assert(kNoEventType<Args...>, "no event type has a handler of this signature");
};

// An event row: a data member of an event type, OnClick of a control.
template <class C, class M, class E>
TPropInfo Event(AnsiString name, E M::*member) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::Method;
  p.EventKind = &E::StaticKind;
  p.Read = [member](const TPersistent& o) -> TPropValue { return (static_cast<const C&>(o).*member).HandlerName(); };
  p.Event = [member](TPersistent& o) -> TEventSlot& { return static_cast<C&>(o).*member; };
  return p;
}

// A published method of a form, of the event kind its signature gives:
// Prop::Method<TForm1>("Button1Click", &TForm1::Button1Click).
template <class C, class M, class... Args>
TMethodInfo Method(AnsiString name, void (M::*method)(Args...)) {
  using E = typename EventFor<std::tuple<Args...>, TEventTypes>::type;
  return {std::move(name), &E::StaticKind, [method](TPersistent& root, TEventSlot& slot, const AnsiString& as) {
            slot.Bind(E(&static_cast<C&>(root), method), as);
          }};
}

}  // namespace Prop
