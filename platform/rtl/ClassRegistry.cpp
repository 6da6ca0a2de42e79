/*
 * Keeps one process-wide registry that maps lower-cased class names to class records, holds class
 * groups, and chains component lookup callbacks. Registering a class also enters each of its
 * ancestors under their own names. Lookups lower-case the query, so names match whatever their
 * ASCII case. Each group is a list of member classes headed by a base, and a class belongs to the
 * group whose deepest member it inherits from. Global lookups are stored with integer tokens and
 * asked newest first until one returns a component.
 */
#include "platform/rtl/ClassRegistry.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Ascii.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Members starts out holding Base itself, so a group's own base counts when matching classes
// against it.
struct ClassGroup {
  TClass Base;
  std::vector<TClass> Members;
};

struct Registry {
  // Keys are always produced by AsciiLowerCase, both when storing and when searching, which makes
  // the map case-insensitive.
  std::unordered_map<String, TClass> ByName;  // lower-case name -> class
  std::vector<ClassGroup> Groups;
  TClass ActiveGroup = nullptr;
  // Kept in registration order; the token pairs each callback with the value its caller needs for
  // removal.
  std::vector<std::pair<int, TFindGlobalComponent>> GlobalLookups;
  int NextToken = 1;
};

// A function-local static is built on first call, so registrations made from other files' static
// initializers find the registry ready.
Registry& TheRegistry() {
  static Registry r;
  return r;
}

}  // namespace

// emplace leaves an existing key alone, so the first class registered under a name keeps it.
// Re-registering is harmless, and an ancestor already present is not replaced.
void RegisterClass(TClass cls) {
  // Registering a class makes its ancestors known too, as the platform does
  // for persistent ancestors.
  for (TClass c = cls; c; c = c->Parent) TheRegistry().ByName.emplace(AsciiLowerCase(c->ClassName), c);
}

void RegisterClasses(std::initializer_list<TClass> classes) {
  for (TClass c : classes) RegisterClass(c);
}

// Unlike RegisterClass, operator[] overwrites, so an alias can take over a name that is already
// registered.
void RegisterClassAlias(TClass cls, const String& alias) {
  TheRegistry().ByName[AsciiLowerCase(alias)] = cls;
}

// Removes every name that maps to cls, aliases included, but leaves its ancestors registered. The
// erase-or-advance form keeps the iterator valid while erasing.
void UnRegisterClass(TClass cls) {
  auto& byName = TheRegistry().ByName;
  for (auto it = byName.begin(); it != byName.end();)
    it = it->second == cls ? byName.erase(it) : std::next(it);
}

TClass GetClass(const String& name) {
  auto& byName = TheRegistry().ByName;
  auto it = byName.find(AsciiLowerCase(name));
  return it == byName.end() ? nullptr : it->second;
}

TClass FindClass(const String& name) {
  TClass c = GetClass(name);
  if (!c) throw EClassNotFound("Class " + name + " not found");
  return c;
}

// Starting a group twice is a no-op, so at most one group exists per base.
void StartClassGroup(TClass groupBase) {
  auto& groups = TheRegistry().Groups;
  for (const ClassGroup& g : groups)
    if (g.Base == groupBase) return;
  groups.push_back({groupBase, {groupBase}});
}

// Adds cls to the first group, in creation order, that has a member groupWith inherits from,
// skipping duplicates. If no group matches, nothing is recorded.
void GroupDescendentsWith(TClass cls, TClass groupWith) {
  auto& groups = TheRegistry().Groups;
  for (ClassGroup& g : groups)
    for (TClass m : g.Members)
      if (groupWith->InheritsFrom(m)) {
        if (std::find(g.Members.begin(), g.Members.end(), cls) == g.Members.end())
          g.Members.push_back(cls);
        return;
      }
}

void ActivateClassGroup(TClass groupBase) { TheRegistry().ActiveGroup = groupBase; }

// Depth is the length of a member's Parent chain, so a deeper member wins. For example, a member
// three levels down beats the base one level up, and a tie keeps the group found first. Returns
// nullptr when no member matches.
TClass ClassGroupOf(TClass cls) {
  // The group with the most specific member that the class descends from.
  TClass best = nullptr;
  int bestDepth = -1;
  for (const ClassGroup& g : TheRegistry().Groups)
    for (TClass m : g.Members) {
      if (!cls->InheritsFrom(m)) continue;
      int depth = 0;
      for (TClass c = m; c; c = c->Parent) ++depth;
      if (depth > bestDepth) {
        bestDepth = depth;
        best = g.Base;
      }
    }
  return best;
}

// Tokens start at 1 and only increase, so a token is not handed out twice while the process lives.
int RegisterFindGlobalComponent(TFindGlobalComponent proc) {
  Registry& r = TheRegistry();
  int token = r.NextToken++;
  r.GlobalLookups.emplace_back(token, std::move(proc));
  return token;
}

void UnregisterFindGlobalComponent(int token) {
  auto& lookups = TheRegistry().GlobalLookups;
  lookups.erase(std::remove_if(lookups.begin(), lookups.end(),
                               [token](const auto& e) { return e.first == token; }),
                lookups.end());
}

// Walking from the back asks the most recently registered lookup first; the first non-null answer
// wins.
TComponent* FindGlobalComponent(const String& name) {
  auto& lookups = TheRegistry().GlobalLookups;
  for (auto it = lookups.rbegin(); it != lookups.rend(); ++it)
    if (TComponent* c = it->second(name)) return c;
  return nullptr;
}
