#include "Resources.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Resource {
  ResourceType Type;
  int Id;  // -1 for a resource known by name
  AnsiString Name;
  TBytes Bytes;
};

// Entries are held by pointer so that the bytes FindResource hands out never move.
std::vector<std::unique_ptr<Resource>>& Registry() {
  static std::vector<std::unique_ptr<Resource>> registry;
  return registry;
}

Resource* Find(ResourceType type, int id, const AnsiString& name) {
  for (const auto& r : Registry())
    if (r->Type == type && (name.empty() ? r->Name.empty() && r->Id == id : SameText(r->Name, name))) return r.get();
  return nullptr;
}

}  // namespace

const TBytes* FindResource(HMODULE module, ResourceType type, int id) {
  Resource* r = module == 0 ? Find(type, id, {}) : nullptr;
  return r ? &r->Bytes : nullptr;
}

const TBytes* FindResource(HMODULE module, ResourceType type, const AnsiString& name) {
  // "#7" names resource number 7, as the platform's resource functions read it.
  if (name.size() > 1 && name.size() <= 6 && name[0] == '#' &&
      std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return FindResource(module, type, std::stoi(name.substr(1)));
  Resource* r = module == 0 && !name.empty() ? Find(type, -1, name) : nullptr;
  return r ? &r->Bytes : nullptr;
}

// Registering a type and number or name again replaces the earlier bytes.
void RegisterResource(ResourceType type, int id, const AnsiString& name, TBytes bytes) {
  if (Resource* existing = Find(type, id, name)) {
    existing->Bytes = std::move(bytes);
    return;
  }
  Registry().push_back(std::make_unique<Resource>(Resource{type, name.empty() ? id : -1, name, std::move(bytes)}));
}
