/*
 * Keeps the designer's control groups as vectors of control pointers and keeps each stored group
 * at two or more distinct members. Group folds every overlapping group into one new group. Ungroup
 * and Remove strip members, then drop groups that fall below two. MembersWith collects the other
 * members of every group that holds a control.
 */
#include "designer/ControlGroups.h"

#include <algorithm>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/Component.h"

IMPLEMENT_CLASS(TControlGroups) {}

namespace {

// Compares addresses only, so it works on any vector of control pointers, including the caller's
// list in Ungroup and the result being built in MembersWith.
bool Holds(const TControlGroups::TGroup& group, const void* member) {
  return std::find(group.begin(), group.end(), member) != group.end();
}

}  // namespace

TPersistent* TControlGroups::GetOwner() const {
  return FDesigner;
}

void TControlGroups::Group(const std::vector<TControl*>& controls) {
  TGroup merged;
  // Duplicates in the input collapse here, so passing {A, A} counts as one control and makes no
  // group.
  for (TControl* c : controls)
    if (!Holds(merged, c)) merged.push_back(c);
  if (merged.size() < 2) return;
  // Every group sharing a member dissolves into the new one.
  for (auto it = FGroups.begin(); it != FGroups.end();) {
    bool shares =
        std::any_of(it->begin(), it->end(), [&](TControl* m) { return Holds(merged, m); });
    if (!shares) {
      ++it;
      continue;
    }
    for (TControl* m : *it)
      if (!Holds(merged, m)) merged.push_back(m);
    // erase returns the next group, so nothing is skipped. merged keeps growing, so a later group
    // that shares only a member absorbed from an earlier one is folded in too.
    it = FGroups.erase(it);
  }
  FGroups.push_back(std::move(merged));
}

void TControlGroups::Ungroup(const std::vector<TControl*>& controls) {
  // Removes the listed controls from every group, not only from groups that hold all of them. For
  // example, ungrouping {A} from {A, B} leaves {B}, which DropSmallGroups then deletes.
  for (TGroup& g : FGroups)
    g.erase(std::remove_if(g.begin(), g.end(), [&](TControl* m) { return Holds(controls, m); }),
            g.end());
  DropSmallGroups();
}

std::vector<TControl*> TControlGroups::MembersWith(const TControl* control) const {
  std::vector<TControl*> result;
  for (const TGroup& g : FGroups) {
    if (!Holds(g, control)) continue;
    for (TControl* m : g)
      if (m != control && !Holds(result, m)) result.push_back(m);
  }
  return result;
}

// Matches by address, and erases one occurrence per group, which is enough because Group never
// stores a control twice.
void TControlGroups::Remove(const void* instance) {
  bool any = false;
  for (TGroup& g : FGroups) {
    auto it = std::find(g.begin(), g.end(), instance);
    if (it == g.end()) continue;
    g.erase(it);
    any = true;
  }
  if (any) DropSmallGroups();
}

void TControlGroups::DropSmallGroups() {
  FGroups.erase(
      std::remove_if(FGroups.begin(), FGroups.end(), [](const TGroup& g) { return g.size() < 2; }),
      FGroups.end());
}
