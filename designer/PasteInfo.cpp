/*
 * Implements TPasteInfo's offsets per container. A reset keeps only the source parent, in slot 0.
 * Each NextOffset finds its parent's slot or appends one, and advances that slot by gridStepX
 * times the step count.
 */
#include "designer/PasteInfo.h"

#include <algorithm>

void TPasteInfo::ResetForCopy(Integer stepCount, TComponent* sourceParent) {
  FCut = false;
  // The step count is capped at 255.
  FStepCount = std::min<Integer>(stepCount, MaxParents - 1);
  FOffsets.fill(0);
  FParents.assign(1, sourceParent);
  FCurrent = -1;
}

void TPasteInfo::ResetForCut(Integer stepCount, TComponent* sourceParent, Integer gridStepX) {
  ResetForCopy(stepCount, sourceParent);
  FCut = true;
  // With 3 entries and a grid step of 8, the source starts at -24, so the first paste there adds
  // 24 and lands at offset 0.
  FOffsets[0] = -gridStepX * FStepCount;
}

Integer TPasteInfo::NextOffset(TComponent* parent, Integer gridStepX) {
  auto it = std::find(FParents.begin(), FParents.end(), parent);
  if (it == FParents.end()) {
    // Once 256 parents are remembered, an unknown parent gets 0 with no slot, and FCurrent becomes
    // -1.
    if (FParents.size() >= MaxParents) {
      FCurrent = -1;
      return 0;
    }
    FParents.push_back(parent);
    FCurrent = static_cast<Integer>(FParents.size()) - 1;
    FOffsets[static_cast<std::size_t>(FCurrent)] = 0;
    return 0;
  }
  FCurrent = static_cast<Integer>(it - FParents.begin());
  Integer& offset = FOffsets[static_cast<std::size_t>(FCurrent)];
  offset += gridStepX * FStepCount;
  return offset;
}

void TPasteInfo::Forget(TComponent* parent) {
  // The slot stays, so that the indexes of the others keep their offsets.
  for (TComponent*& p : FParents)
    if (p == parent) p = nullptr;
}
