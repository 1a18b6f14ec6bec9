/*
 * Components form an ownership tree: each one joins its owner's list when constructed and leaves
 * it when destroyed, and an owner deletes the components it still holds, newest first. Names are
 * checked as identifiers and, among one owner's components, for uniqueness without regard to case.
 */
#include "Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->Insert(this);
}

TComponent::~TComponent() {
  FComponentState |= csDestroying;
  DestroyComponents();
  if (FOwner) FOwner->Remove(this);
}

void TComponent::DestroyComponents() {
  FComponentState |= csDestroying;
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    FComponents.pop_back();
    // Cleared before the delete so the child's destructor does not call Remove on this owner,
    // which has already popped it from the list.
    last->FOwner = nullptr;
    delete last;
  }
}

void TComponent::Insert(TComponent* component) {
  FComponents.push_back(component);
  component->FOwner = this;
}

void TComponent::Remove(TComponent* component) {
  auto it = std::find(FComponents.begin(), FComponents.end(), component);
  if (it != FComponents.end()) FComponents.erase(it);
  component->FOwner = nullptr;
}

void TComponent::SetName(const AnsiString& name) {
  if (name == FName) return;
  if (!name.empty() && !IsValidIdent(name)) throw EComponentError("\"" + name + "\" is not a valid component name");
  if (!name.empty() && FOwner) {
    TComponent* other = FOwner->FindComponent(name);
    // The lookup ignores case, so renaming a component to another case of its own name finds the
    // component itself and passes.
    if (other && other != this) throw EComponentError("A component named " + name + " already exists");
  }
  FName = name;
}

void TComponent::Loaded() { FComponentState &= ~(csLoading | csReading); }

TComponent* TComponent::FindComponent(const AnsiString& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, name)) return c;
  return nullptr;
}

void TComponent::SetParentComponent(TComponent*) {}

std::vector<TComponent*> TComponent::GetChildren(const TComponent*) const { return {}; }

const TClassInfo& TComponent::StaticClassInfo() {
  static const TClassInfo info("TComponent", &TPersistent::StaticClassInfo(),
                               {Prop::Integer<TComponent>("Tag", 0, &TComponent::Tag, &TComponent::SetTag)});
  return info;
}
