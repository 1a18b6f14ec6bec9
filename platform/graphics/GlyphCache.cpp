/*
 * Keeps glyphs in a ring list that is most recently used first. Each entry records the address of
 * the slot that owns it, so that evicting an entry can null that slot. Keep, SetBudget and Clear
 * all evict through Drop, which also keeps the byte count up to date.
 */
#include "GlyphCache.h"

#include <memory>
#include <utility>

namespace {

// What a glyph takes: its runs and ink, and the entry that holds it.
std::size_t BytesOf(const Glyph& glyph, std::size_t entry) {
  return entry + glyph.Runs.capacity() * sizeof(Run) + glyph.Ink.capacity() * sizeof(std::uint16_t);
}

}  // namespace

GlyphCache::~GlyphCache() {
  // Entries are deleted without touching their slots, because the slots may already be gone.
  for (Link* link = FOrder.Next; link != &FOrder;) delete static_cast<Entry*>(std::exchange(link, link->Next));
}

void GlyphCache::Drop(Entry* entry) {
  Unlink(entry);
  *entry->Owner = nullptr;
  FBytes -= entry->Bytes;
  delete entry;
}

const Glyph& GlyphCache::Keep(Slot& slot, Glyph glyph) {
  // Replacing a slot's glyph first frees the old entry and its bytes.
  if (slot) Drop(slot);
  auto entry = std::make_unique<Entry>();
  entry->Shape = std::move(glyph);
  entry->Owner = &slot;
  entry->Bytes = BytesOf(entry->Shape, sizeof(Entry));
  FBytes += entry->Bytes;
  slot = entry.release();
  LinkFirst(slot);
  while (FBytes > FBudget && FOrder.Prev != slot) Drop(static_cast<Entry*>(FOrder.Prev));
  return slot->Shape;
}

void GlyphCache::SetBudget(std::size_t budget) {
  FBudget = budget;
  while (FBytes > FBudget) Drop(static_cast<Entry*>(FOrder.Prev));
}

void GlyphCache::Clear() {
  while (FOrder.Next != &FOrder) Drop(static_cast<Entry*>(FOrder.Next));
}
