// Integer types whose values have identifier names in form files (colours,
// cursors, character sets): the reader maps identifiers to numbers and the
// writer writes a number by its name when it has one.
#pragma once

#include <cstddef>

#include "platform/rtl/TypInfo.h"

using TIdentToInt = bool (*)(const String& ident, Int64& value);
using TIntToIdent = bool (*)(Int64 value, String& ident);

struct TIdentMapEntry {
  Int64 Value;
  const char* Name;
};

void RegisterIntegerConsts(PTypeInfo type, TIdentToInt identToInt, TIntToIdent intToIdent);
TIdentToInt FindIdentToInt(PTypeInfo type);
TIntToIdent FindIntToIdent(PTypeInfo type);

// Table lookups for the map functions (case-insensitive names).
bool IdentToIntFromMap(const String& ident, Int64& value, const TIdentMapEntry* map,
                       std::size_t count);
bool IntToIdentFromMap(Int64 value, String& ident, const TIdentMapEntry* map, std::size_t count);
