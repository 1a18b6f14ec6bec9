// The line map a build embeds beside a converted description, as a program reads it back:
// a map that reads writes back to the same bytes' map, and every stream offset is described
// through it without leaving the lines it holds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FormStream_p.h"
#include "FuzzBudget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<TLineMap> map = ReadLineMap(std::span(data, size));
  if (!map) return 0;
  const AnsiString written = WriteLineMap(*map);
  const std::optional<TLineMap> again =
      ReadLineMap(std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
  if (!again || WriteLineMap(*again) != written || again->Entries.size() != map->Entries.size()) std::abort();
  const TDescriptionOrigin origin = ResourceOrigin("TFUZZ", map);
  for (const TLineMap::TEntry& e : map->Entries) {
    if (e.Line < 1 || e.Column < 1) std::abort();
    // The byte after the entry's, where there is one: that is the entry's too.
    for (std::size_t offset : {e.Offset, e.Offset + (e.Offset < SIZE_MAX ? 1 : 0)}) {
      const AnsiString where = DescribePos({.Offset = offset}, origin);
      if (where.find("(resource TFUZZ)") == AnsiString::npos || !Utf8ToChars(AnsiToUtf8(where))) std::abort();
    }
  }
  return 0;
}
