/*
 * Keeps the ownership tree of components. A constructor joins its owner's list, and a destructor
 * frees what it owns before leaving its owner's list. Each owner indexes its named components by
 * upper-cased name, so lookups ignore case, and SetName, Remove and DestroyComponents keep that
 * index in step with the list.
 */
#include "Classes.h"

#include <algorithm>
#include <iterator>

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->Insert(this);
}

TComponent::~TComponent() {
  // Cleared first, so every TComponentRef reads null for the whole destruction, while the owned
  // components are still being freed.
  if (FLife) *FLife = nullptr;
  FComponentState |= csDestroying;
  DestroyComponents();
  if (FOwner) FOwner->Remove(this);
}

const std::shared_ptr<TComponent*>& TComponent::Life() const {
  if (!FLife) FLife = std::make_shared<TComponent*>(const_cast<TComponent*>(this));
  return FLife;
}

void TComponent::DestroyComponents() {
  FComponentState |= csDestroying;
  // The child is popped and its owner pointer cleared before delete, so its destructor does not
  // search this list again.
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    FComponents.pop_back();
    Unindex(last);
    last->FOwner = nullptr;
    delete last;
  }
}

// Only a component being constructed comes in, and it has no name yet.
void TComponent::Insert(TComponent* component) {
  FComponents.push_back(component);
  component->FOwner = this;
}

void TComponent::Remove(TComponent* component) {
  // The last created is the one most often going.
  auto it = std::find(FComponents.rbegin(), FComponents.rend(), component);
  if (it != FComponents.rend()) FComponents.erase(std::next(it).base());
  Unindex(component);
  component->FOwner = nullptr;
}

void TComponent::Unindex(const TComponent* component) {
  if (component->FName.empty()) return;
  // The entry is erased only while it maps to this component, so another component's entry under
  // that name is left alone.
  auto it = FNamed.find(UpperCase(component->FName));
  if (it != FNamed.end() && it->second == component) FNamed.erase(it);
}

void TComponent::SetName(const AnsiString& name) {
  if (name == FName) return;
  if (!name.empty() && !IsValidIdent(name)) throw EComponentError("\"" + name + "\" is not a valid component name");
  if (!name.empty() && FOwner) {
    TComponent* other = FOwner->FindComponent(name);
    if (other && other != this) throw EComponentError("A component named " + name + " already exists");
  }
  // A change of case alone keeps the same key: renaming Button1 to BUTTON1 stores only the new
  // spelling.
  if (FOwner && !SameText(name, FName)) {
    // The new name in first: what fails leaves the old one in place. It is not taken (above).
    if (!name.empty()) FOwner->FNamed.emplace(UpperCase(name), this);
    FOwner->Unindex(this);
  }
  FName = name;
}

void TComponent::Loaded() { FComponentState &= ~(csLoading | csReading); }

TComponent* TComponent::FindComponent(const AnsiString& name) const {
  if (name.empty()) return nullptr;
  auto it = FNamed.find(UpperCase(name));
  return it == FNamed.end() ? nullptr : it->second;
}

void TComponent::SetParentComponent(TComponent*) {}

std::vector<TComponent*> TComponent::GetChildren(const TComponent*) const { return {}; }

const TClassInfo& TComponent::StaticClassInfo() {
  static const TClassInfo info("TComponent", &TPersistent::StaticClassInfo(),
                               {Prop::Integer<TComponent>("Tag", 0, &TComponent::Tag, &TComponent::SetTag)});
  return info;
}
