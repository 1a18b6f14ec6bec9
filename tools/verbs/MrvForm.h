#pragma once
// The verbs of mrvform. Each verb lives in a source of its own and has one row in the table
// of mrvform.cpp.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "DescriptionOrigin.h"
#include "SysUtils.h"

using TArgs = std::vector<AnsiString>;

// A command line that does not fit the verb: reported together with the verb's usage.
MRV_EXCEPTION(EUsage, Exception);

struct TVerb {
  const char* Name;
  const char* Arguments;  // "--to text|binary IN OUT"
  const char* Summary;
  int (*Run)(const TArgs& args);  // the arguments after the verb; the exit status
};

int CheckVerb(const TArgs& args);
int ConvertVerb(const TArgs& args);
int DiffVerb(const TArgs& args);
int IconVerb(const TArgs& args);
int PrintVerb(const TArgs& args);
int PropertiesVerb(const TArgs& args);
int PaletteVerb(const TArgs& args);
int PictureVerb(const TArgs& args);
int RenderVerb(const TArgs& args);
int ResaveVerb(const TArgs& args);
int ViewVerb(const TArgs& args);

// Input files are read whole with a bound; outputs replace their target only when complete.
constexpr std::size_t kMaxInputBytes = 64 * 1024 * 1024;
TBytes ReadInputFile(const AnsiString& path);
void WriteOutputFile(const AnsiString& path, const void* data, std::size_t size);
void ExpectArgumentCount(const TArgs& args, std::size_t count);
// Takes "name VALUE" or "name=VALUE" out of the arguments; null when the option is not there.
std::optional<AnsiString> TakeOption(TArgs& args, const char* name);
// Takes "--dpi N" (or "--dpi=N") out of the arguments and sets the screen's density from it.
TArgs TakeDensityOption(TArgs args);

// Runs f with the origin of the description file at path. Reads and parses say where in the
// file they failed; anything else that goes wrong with it is prefixed with its name.
template <class F>
auto FromFile(const AnsiString& path, F&& f) -> decltype(f(std::declval<const TDescriptionOrigin&>())) {
  const TDescriptionOrigin origin = FileOrigin(path);
  try {
    return f(origin);
  } catch (const EParserError&) {
    throw;
  } catch (const EReadError&) {
    throw;
  } catch (const EClassNotFound&) {
    throw;
  } catch (const Exception& e) {
    throw EReadError(FileNameToUtf8(path) + ": " + e.Message());
  }
}
