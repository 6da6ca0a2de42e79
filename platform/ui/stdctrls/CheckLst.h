// A list box whose items have check boxes.
#pragma once

#include <vector>

#include "platform/ui/stdctrls/StdCtrls.h"

// Check states belong to the control rather than to the item strings, so they follow items only
// through the insert, delete and reset hooks.
class TCustomCheckListBox : public TCustomListBox {
  DECLARE_CLASS(TCustomCheckListBox, TCustomListBox)
 public:
  explicit TCustomCheckListBox(TComponent* owner);

  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool v) { FAllowGrayed = v; }
  bool Flat() const { return FFlat; }
  void SetFlat(bool v);
  // A grayed item reads as false, and SetChecked(false) sets unchecked, never grayed.
  bool Checked(Integer index) const { return State(index) == cbChecked; }
  void SetChecked(Integer index, bool v) { SetState(index, v ? cbChecked : cbUnchecked); }
  TCheckBoxState State(Integer index) const;
  void SetState(Integer index, TCheckBoxState v);
  bool ItemEnabled(Integer index) const;
  void SetItemEnabled(Integer index, bool v);
  bool Header(Integer index) const;
  void SetHeader(Integer index, bool v);
  void CheckAll(TCheckBoxState state, bool allowGrayed = true, bool allowDisabled = true);
  // The next state of an item's click: unchecked, checked, grayed (when allowed).
  void ToggleItem(Integer index);

  void ItemInserted(Integer index, const String& s) override;
  void ItemDeleted(Integer index) override;
  void ItemsReset() override;

  // Fired by ClickCheck after a mouse or space toggle; SetState, SetChecked and CheckAll never
  // fire it.
  TNotifyEvent OnClickCheck;

 protected:
  struct TItemState {
    TCheckBoxState State = cbUnchecked;
    bool Enabled = true;
    bool Header = false;
  };
  void CreateWndFinished() override;
  void Dispatch(TMessage& m) override;
  virtual void ClickCheck();
  void CheckIndex(Integer index) const;
  void PushState(Integer index);
  bool FAllowGrayed = false;
  bool FFlat = true;
  // Indexed like the items but may be shorter than Count(); a missing entry reads as the
  // TItemState defaults.
  std::vector<TItemState> FStates;
};

class TCheckListBox : public TCustomCheckListBox {
  DECLARE_CLASS(TCheckListBox, TCustomCheckListBox)
 public:
  explicit TCheckListBox(TComponent* owner) : TCustomCheckListBox(owner) {}
};

// Registers the classes of this unit for streaming (idempotent).
void RegisterCheckLstClasses();
