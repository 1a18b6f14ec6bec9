#pragma once
// Resources embedded in the executable at build time; module 0 is the running executable.
#include <cstdint>
#include "SysUtils.h"
using HMODULE = std::uintptr_t;
enum class ResourceType { RCData, Bitmap, Icon };
// The resource's bytes, or null when the module holds no such resource. Names compare
// case-insensitively; a name "#n" is the number n.
const TBytes* FindResource(HMODULE module, ResourceType type, int id);
const TBytes* FindResource(HMODULE module, ResourceType type, const AnsiString& name);
// Adds a resource to module 0 (the embedding code calls it at start-up; tests may too).
void RegisterResource(ResourceType type, int id, const AnsiString& name, TBytes bytes);
