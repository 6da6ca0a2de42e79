// TPasteInfo: where repeated pastes of one copy land. Every container that
// receives a paste keeps its own offset, which grows by one grid step per
// copied entry with each further paste, so the copies fan out; a cut starts
// its source container one step back, so the first paste there lands where
// the components were.
#pragma once

#include <array>
#include <vector>

#include "platform/rtl/Object.h"
#include "platform/rtl/Types.h"

class TComponent;

class TPasteInfo : public TObject {
 public:
  static constexpr Integer MaxParents = 256;

  // A copy of stepCount entries from sourceParent.
  void ResetForCopy(Integer stepCount, TComponent* sourceParent);
  // A cut: as a copy, with the source parent one grid step per entry back.
  void ResetForCut(Integer stepCount, TComponent* sourceParent, Integer gridStepX);
  // The offset of the next paste into parent: 0 the first time a parent is
  // met, then one more grid step per entry each time. A parent beyond the
  // 256 remembered ones always gets offset 0.
  Integer NextOffset(TComponent* parent, Integer gridStepX);
  // A remembered parent went away.
  void Forget(TComponent* parent);

  bool Cut() const { return FCut; }
  Integer StepCount() const { return FStepCount; }
  Integer ParentCount() const { return static_cast<Integer>(FParents.size()); }
  Integer Current() const { return FCurrent; }

 private:
  bool FCut = false;
  Integer FStepCount = 0;
  std::array<Integer, MaxParents> FOffsets{};
  std::vector<TComponent*> FParents;
  Integer FCurrent = -1;
};
