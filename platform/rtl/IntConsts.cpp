/*
 * Keeps a process-wide list of integer types whose values have names, each with a pair of
 * conversion functions, and finds a type's functions by a linear search of that list. The two map
 * helpers give such functions a table-driven body: a scan of name/value pairs in which the first
 * match wins.
 */
#include "platform/rtl/IntConsts.h"

#include <vector>

#include "platform/rtl/Ascii.h"

namespace {

struct IntConstEntry {
  PTypeInfo Type;
  TIdentToInt IdentToInt;
  TIntToIdent IntToIdent;
};

// A function-local static, so the list exists before any registration made during static
// initialisation.
std::vector<IntConstEntry>& IntConstList() {
  static std::vector<IntConstEntry> list;
  return list;
}

// Returns the first entry for the type, so a later registration of the same type is never found.
const IntConstEntry* Find(PTypeInfo type) {
  for (const IntConstEntry& e : IntConstList())
    if (e.Type == type) return &e;
  return nullptr;
}

}  // namespace

void RegisterIntegerConsts(PTypeInfo type, TIdentToInt identToInt, TIntToIdent intToIdent) {
  IntConstList().push_back({type, identToInt, intToIdent});
}

TIdentToInt FindIdentToInt(PTypeInfo type) {
  const IntConstEntry* e = Find(type);
  return e ? e->IdentToInt : nullptr;
}

TIntToIdent FindIntToIdent(PTypeInfo type) {
  const IntConstEntry* e = Find(type);
  return e ? e->IntToIdent : nullptr;
}

bool IdentToIntFromMap(const String& ident, Int64& value, const TIdentMapEntry* map,
                       std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (AsciiSameText(map[i].Name, ident)) {
      value = map[i].Value;
      return true;
    }
  return false;
}

bool IntToIdentFromMap(Int64 value, String& ident, const TIdentMapEntry* map, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (map[i].Value == value) {
      ident = map[i].Name;
      return true;
    }
  return false;
}
