#pragma once
// GlyphCache: rendered glyphs as runs of ink, held within a budget of bytes, the least recently
// used let go first. A glyph is found again through its slot, which the cache clears when it
// lets the glyph go.

#include <cstddef>
#include <cstdint>
#include <vector>

// A horizontal run of inked pixels in a glyph, from its top-left corner.
struct Run {
  std::int16_t Y = 0;
  std::int16_t X = 0;
  std::int16_t Length = 0;
};

// A glyph as runs, row after row. A bilevel glyph's runs are solid; a smoothed glyph's are
// its stretches of ink between blank pixels, with the ink of each of their pixels in Ink,
// run after run, as the four 16-bit lanes that blend it. Rows outside the font's cell are
// left out.
struct Glyph {
  int Left = 0;  // from the pen position right to the first column
  int Top = 0;   // from the baseline up to the first row
  int Rows = 0;
  int Width = 0;
  bool Smoothed = false;
  std::vector<Run> Runs;
  std::vector<std::uint16_t> Ink;
};

class GlyphCache {
  struct Entry;

 public:
  // Where one glyph is found again; null while the cache holds none for it.
  using Slot = Entry*;

  explicit GlyphCache(std::size_t budget) : FBudget(budget) {}
  // The slots may be gone before the cache: they are left alone.
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // The glyph the slot holds, now the most recently used one; null when it holds none. Inline
  // and without a call into the library's list: every glyph drawn is found here.
  const Glyph* Find(Slot slot) {
    if (!slot) return nullptr;
    if (FOrder.Next != slot) {
      Unlink(slot);
      LinkFirst(slot);
    }
    return &slot->Shape;
  }
  // Holds the glyph for the slot, then lets the least recently used others go while the
  // cache is over its budget. The glyph stays until the next Keep, however large it is.
  const Glyph& Keep(Slot& slot, Glyph glyph);
  // Lets every glyph go.
  void Clear();

  std::size_t Bytes() const { return FBytes; }
  std::size_t Budget() const { return FBudget; }
  // Lets the least recently used glyphs go until the cache is within the new budget.
  void SetBudget(std::size_t budget);

 private:
  struct Link {
    Link* Prev = nullptr;
    Link* Next = nullptr;
  };
  struct Entry : Link {
    Glyph Shape;
    Slot* Owner = nullptr;
    std::size_t Bytes = 0;
  };

  static void Unlink(Link* link) {
    link->Prev->Next = link->Next;
    link->Next->Prev = link->Prev;
  }
  void LinkFirst(Link* link) {
    link->Prev = &FOrder;
    link->Next = FOrder.Next;
    FOrder.Next->Prev = link;
    FOrder.Next = link;
  }
  void Drop(Entry* entry);

  std::size_t FBudget;
  std::size_t FBytes = 0;
  // The entries in a ring through this link, the most recently used first.
  Link FOrder{&FOrder, &FOrder};
};
