#pragma once
// Components: objects with an owner that frees them, a name, and published properties.

#include <memory>
#include <unordered_map>
#include <vector>

#include "Persistent.h"
#include "SysUtils.h"
#include "TypInfo.h"

MRV_EXCEPTION(EComponentError, Exception);

enum TComponentStateFlag : unsigned { csLoading = 1, csReading = 2, csWriting = 4, csDestroying = 8 };
using TComponentState = unsigned;

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  const AnsiString& Name() const { return FName; }
  // An identifier or empty, unique (case-insensitively) among the owner's components.
  virtual void SetName(const AnsiString& name);
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

  TComponentState ComponentState() const { return FComponentState; }
  bool Loading() const { return (FComponentState & csLoading) != 0; }
  // The description reader marks what it creates; Loaded ends the mark.
  void BeginLoading() { FComponentState |= csLoading | csReading; }
  virtual void Loaded();
  // The reader calls these on each component it loaded, before the first Loaded of the read
  // and after the last: what the Loaded calls ask of a component as a whole (a parent's
  // placing of its aligned children) may wait for the end and be done once.
  virtual void BeginLoadedCalls() {}
  virtual void EndLoadedCalls() {}

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents.at(static_cast<std::size_t>(index)); }
  TComponent* FindComponent(const AnsiString& name) const;

  // What descriptions nest: the reader hands each object the enclosing one, the writer asks
  // for the objects to nest inside this one when root is being written.
  virtual void SetParentComponent(TComponent* parent);
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual std::vector<TComponent*> GetChildren(const TComponent* root) const;

  // Frees the owned components, the last created first. A component's destructor runs it
  // before its own parts go; controls call it earlier, while they can still be walked.
  void DestroyComponents();

  MRV_CLASS_INFO;

 private:
  template <class T>
  friend class TComponentRef;
  // Shared with every TComponentRef to this component, which it clears when it goes.
  const std::shared_ptr<TComponent*>& Life() const;

  void Insert(TComponent* component);
  void Remove(TComponent* component);
  // Takes a named component out of FNamed, where it is there under its own name.
  void Unindex(const TComponent* component);

  TComponent* FOwner = nullptr;
  AnsiString FName;
  int FTag = 0;
  TComponentState FComponentState = 0;
  std::vector<TComponent*> FComponents;
  // The named ones among them by name in capitals: a lookup, and so each name given while a
  // description of many components is read, costs the same however many there are.
  std::unordered_map<AnsiString, TComponent*> FNamed;
  mutable std::shared_ptr<TComponent*> FLife;
};

// A reference that turns null when its component is freed: what code that calls a handler
// holds, since the handler may free the component (its sender, a control, the form).
template <class T>
class TComponentRef {
 public:
  TComponentRef() = default;
  TComponentRef(T* component) {
    if (component) FLife = component->Life();
  }
  T* Get() const { return FLife && *FLife ? static_cast<T*>(*FLife) : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const TComponentRef& a, const T* b) { return a.Get() == b; }

 private:
  std::shared_ptr<TComponent*> FLife;
};

// A component of class T (or derived) named name, ignoring case, anywhere among what root
// owns and what they own in turn: root's own first, then each one's, in the order they were
// made; null when there is none. Unlike FindComponent it looks past the first owner, and it
// passes over a component of that name that is no T. (Owned, not "child": children are what
// a control is the parent of.)
template <class T = TComponent>
T* FindOwned(const TComponent& root, const AnsiString& name) {
  if (auto* found = dynamic_cast<T*>(root.FindComponent(name))) return found;
  for (int i = 0; i < root.ComponentCount(); ++i)
    if (T* found = FindOwned<T>(*root.Components(i), name)) return found;
  return nullptr;
}
