/*
 * Binds events by name: Bind copies a handler between slots of one kind, and one table, keyed by
 * upper-cased name, holds the registered handlers.
 */
#include "Events.h"

#include <unordered_map>

void TEventSlot::Bind(const TEventSlot& source, AnsiString name) {
  // Kinds compare by address, one static StaticKind per event type.
  if (source.FKind != FKind)
    throw EInvalidCast(AnsiString("A handler of a ") + source.FKind->Name + " cannot answer a " + FKind->Name);
  FCall = source.FCall;
  FName = std::move(name);
}

namespace {

std::unordered_map<AnsiString, TEventSlot>& Handlers() {
  static std::unordered_map<AnsiString, TEventSlot> handlers;
  return handlers;
}

}  // namespace

void RegisterHandlers(std::vector<THandler> handlers) {
  for (THandler& h : handlers) Handlers().insert_or_assign(UpperCase(h.Name), std::move(h.Handler));
}

const TEventSlot* FindHandler(const AnsiString& name) {
  auto it = Handlers().find(UpperCase(name));
  return it == Handlers().end() ? nullptr : &it->second;
}
