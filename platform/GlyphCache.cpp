/*
 * Glyphs are cached in a list ordered by last use, most recent first, within a byte budget. Each
 * entry points back at the caller's slot and nulls it when the entry is evicted or cleared.
 */
#include "GlyphCache.h"

#include <utility>

namespace {

// What a glyph takes: its runs and ink, and the list node that holds it.
std::size_t BytesOf(const Glyph& glyph, std::size_t node) {
  return node + glyph.Runs.capacity() * sizeof(Run) + glyph.Ink.capacity() * sizeof(std::uint16_t);
}

}  // namespace

const Glyph* GlyphCache::Find(Slot slot) {
  if (!slot) return nullptr;
  FOrder.splice(FOrder.begin(), FOrder, slot->Self);
  return &slot->Shape;
}

const Glyph& GlyphCache::Keep(Slot& slot, Glyph glyph) {
  if (slot) {
    FBytes -= slot->Bytes;
    FOrder.erase(slot->Self);
  }
  Entry& entry = FOrder.emplace_front();
  entry.Shape = std::move(glyph);
  entry.Owner = &slot;
  entry.Bytes = BytesOf(entry.Shape, sizeof(Entry) + 2 * sizeof(void*));
  entry.Self = FOrder.begin();
  slot = &entry;
  FBytes += entry.Bytes;
  // The newest entry is never evicted, even when it alone is over budget, so the returned
  // reference stays valid.
  while (FBytes > FBudget && FOrder.size() > 1) {
    Entry& last = FOrder.back();
    *last.Owner = nullptr;
    FBytes -= last.Bytes;
    FOrder.pop_back();
  }
  return entry.Shape;
}

void GlyphCache::Clear() {
  for (Entry& entry : FOrder) *entry.Owner = nullptr;
  FOrder.clear();
  FBytes = 0;
}
