// TControlGroups: the designer's groups of controls. A group holds at least
// two controls, and selecting one member selects the whole group. A control
// may belong to several groups; grouping a selection that shares members
// with existing groups merges them into one.
#pragma once

#include <vector>

#include "platform/rtl/Persistent.h"

class TControl;
class TComponent;

class TControlGroups : public TPersistent {
  DECLARE_CLASS(TControlGroups, TPersistent)
 public:
  using TGroup = std::vector<TControl*>;

  explicit TControlGroups(TComponent* designer = nullptr) : FDesigner(designer) {}
  TPersistent* GetOwner() const override;

  // Makes one group of the controls and of every group that shares a member
  // with them; fewer than two controls make no group.
  void Group(const std::vector<TControl*>& controls);
  // Takes the controls out of every group; groups left with fewer than two
  // members go.
  void Ungroup(const std::vector<TControl*>& controls);
  // Every control that shares a group with the control (itself excluded).
  std::vector<TControl*> MembersWith(const TControl* control) const;
  void Remove(const void* instance);
  void Clear() { FGroups.clear(); }
  const std::vector<TGroup>& Groups() const { return FGroups; }

 private:
  void DropSmallGroups();
  TComponent* FDesigner;
  std::vector<TGroup> FGroups;
};
