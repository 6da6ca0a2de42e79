// The designer actions: action objects that enable, check and run the
// designer's commands, so a host only places them in an action list and
// binds menu items and tool buttons to them.
//
// Two families:
// - designer actions (TDesignerAction and descendants) work on the designer
//   manager's current designer;
// - target actions (TdsnCopy, TdsnCut, TdsnPaste, TdsnDelete, TdsnSelectAll,
//   TdsnUndo, the platform's edit actions, and TdsnRedo) work on the designer
//   of the focused form and act as the platform's edit action on a focused
//   edit control: the same Copy copies components on a designed form and
//   text in an edit box.
#pragma once

#include "designintf/DesignIntf.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/StdActns.h"

class TzCustomFormDesigner;

// The designer manager's current designer as a form designer, or nullptr.
TzCustomFormDesigner* CurrentFormDesigner();
// The designer of a target: the target when it is a form, else the
// screen's active form; nullptr when that form has no form designer.
TzCustomFormDesigner* TargetFormDesigner(TObject* target);

// Edit Text stays disabled until the designer has in-place text editors;
// their library switches it on.
void SetTextEditModeAvailable(bool available);
bool TextEditModeAvailable();

// ---- Designer actions
// A TAction, so that the host's form file sets the published caption, hint,
// image, shortcut and category.
class TDesignerAction : public TAction {
  DECLARE_CLASS(TDesignerAction, TAction)
 public:
  explicit TDesignerAction(TComponent* owner) : TAction(owner) {}
  // Enables (and checks) from the current designer; always handled.
  bool Update() override;
  // Runs the command on the current designer; nothing without one.
  bool Execute() override;

 protected:
  virtual bool EnabledFor(TzCustomFormDesigner* designer) const { return designer != nullptr; }
  virtual bool CheckedFor(TzCustomFormDesigner*) const { return false; }
  virtual void ExecuteOn(TzCustomFormDesigner*) {}
};

// Needs at least one selected item.
class TDsnSelAction : public TDesignerAction {
  DECLARE_CLASS(TDsnSelAction, TDesignerAction)
 public:
  using TDesignerAction::TDesignerAction;

 protected:
  bool EnabledFor(TzCustomFormDesigner* designer) const override;
};

// A selection action that runs one layout command.
#define KX_LAYOUT_ACTION(Name, Base, Code)                   \
  class Name : public Base {                                 \
    DECLARE_CLASS(Name, Base)                                \
   public:                                                   \
    using Base::Base;                                        \
                                                             \
   protected:                                                \
    void ExecuteOn(TzCustomFormDesigner* designer) override; \
  };

KX_LAYOUT_ACTION(TdsnAlignToGrid, TDsnSelAction, 0)
KX_LAYOUT_ACTION(TdsnBringToFront, TDsnSelAction, 1)
KX_LAYOUT_ACTION(TdsnSendToBack, TDsnSelAction, 2)
KX_LAYOUT_ACTION(TdsnAlignmentDlg, TDsnSelAction, 3)
KX_LAYOUT_ACTION(TdsnSizeDlg, TDsnSelAction, 4)
KX_LAYOUT_ACTION(TdsnScale, TDesignerAction, 5)
KX_LAYOUT_ACTION(TdsnTabOrderDlg, TDesignerAction, 6)
KX_LAYOUT_ACTION(TdsnCreationOrderDlg, TDesignerAction, 7)
KX_LAYOUT_ACTION(TdsnFlipChildrenAll, TDesignerAction, 8)
KX_LAYOUT_ACTION(TdsnFlipChildren, TDesignerAction, 9)
KX_LAYOUT_ACTION(TdsnUngroupControls, TDsnSelAction, -1)
#undef KX_LAYOUT_ACTION

class TdsnGroupControls : public TDsnSelAction {
  DECLARE_CLASS(TdsnGroupControls, TDsnSelAction)
 public:
  using TDsnSelAction::TDsnSelAction;

 protected:
  bool EnabledFor(TzCustomFormDesigner* designer) const override;
  void ExecuteOn(TzCustomFormDesigner* designer) override;
};

class TdsnLockControls : public TDesignerAction {
  DECLARE_CLASS(TdsnLockControls, TDesignerAction)
 public:
  using TDesignerAction::TDesignerAction;

 protected:
  bool CheckedFor(TzCustomFormDesigner* designer) const override;
  void ExecuteOn(TzCustomFormDesigner* designer) override;
};

class TdsnTextEditMode : public TDesignerAction {
  DECLARE_CLASS(TdsnTextEditMode, TDesignerAction)
 public:
  using TDesignerAction::TDesignerAction;

 protected:
  bool EnabledFor(TzCustomFormDesigner* designer) const override;
  bool CheckedFor(TzCustomFormDesigner* designer) const override;
  void ExecuteOn(TzCustomFormDesigner* designer) override;
};

class TdsnShowTabOrder : public TDesignerAction {
  DECLARE_CLASS(TdsnShowTabOrder, TDesignerAction)
 public:
  using TDesignerAction::TDesignerAction;

 protected:
  bool EnabledFor(TzCustomFormDesigner* designer) const override;
  void ExecuteOn(TzCustomFormDesigner* designer) override;
};

// ---- Target actions
// The shared part of the target actions: the designer's edit code and the
// bit of its edit state, and the fall-back to the current designer when no
// focused control or form takes the action.
class TdsnEditTarget {
 public:
  TdsnEditTarget(TDesignEditActionCode code, TEditStateFlag flag) : FCode(code), FFlag(flag) {}
  TDesignEditActionCode Code() const { return FCode; }
  TEditStateFlag Flag() const { return FFlag; }
  bool EnabledOn(TzCustomFormDesigner* designer) const;
  void ExecuteOnDesigner(TzCustomFormDesigner* designer) const;

 private:
  TDesignEditActionCode FCode;
  TEditStateFlag FFlag;
};

// A platform edit action (Base) that a designer answers with its edit code.
template <typename Base>
class TdsnEditAction : public Base, public TdsnEditTarget {
 public:
  TdsnEditAction(TComponent* owner, TDesignEditActionCode code, TEditStateFlag flag)
      : Base(owner), TdsnEditTarget(code, flag) {}
  bool HandlesTarget(TObject* target) override {
    return Base::HandlesTarget(target) || TargetFormDesigner(target) != nullptr;
  }
  void UpdateTarget(TObject* target) override {
    if (Base::HandlesTarget(target)) return Base::UpdateTarget(target);
    this->SetEnabled(EnabledOn(TargetFormDesigner(target)));
  }
  void ExecuteTarget(TObject* target) override {
    if (Base::HandlesTarget(target)) return Base::ExecuteTarget(target);
    ExecuteOnDesigner(TargetFormDesigner(target));
  }
  // Neither the focused control nor the active form took it: the current
  // designer answers (the design surface is not always focused).
  bool Update() override {
    if (Base::Update()) return true;
    this->SetEnabled(EnabledOn(CurrentFormDesigner()));
    return true;
  }
  bool Execute() override {
    if (Base::Execute()) return true;
    if (!this->GetEnabled()) return false;
    ExecuteOnDesigner(CurrentFormDesigner());
    return true;
  }
};

class TdsnCopy : public TdsnEditAction<TEditCopy> {
  DECLARE_CLASS(TdsnCopy, TEditCopy)
 public:
  explicit TdsnCopy(TComponent* owner) : TdsnEditAction(owner, eaCopy, esCanCopy) {}
};
class TdsnCut : public TdsnEditAction<TEditCut> {
  DECLARE_CLASS(TdsnCut, TEditCut)
 public:
  explicit TdsnCut(TComponent* owner) : TdsnEditAction(owner, eaCut, esCanCut) {}
};
class TdsnPaste : public TdsnEditAction<TEditPaste> {
  DECLARE_CLASS(TdsnPaste, TEditPaste)
 public:
  explicit TdsnPaste(TComponent* owner) : TdsnEditAction(owner, eaPaste, esCanPaste) {}
};
class TdsnDelete : public TdsnEditAction<TEditDelete> {
  DECLARE_CLASS(TdsnDelete, TEditDelete)
 public:
  explicit TdsnDelete(TComponent* owner) : TdsnEditAction(owner, eaDelete, esCanDelete) {}
};
class TdsnSelectAll : public TdsnEditAction<TEditSelectAll> {
  DECLARE_CLASS(TdsnSelectAll, TEditSelectAll)
 public:
  explicit TdsnSelectAll(TComponent* owner) : TdsnEditAction(owner, eaSelectAll, esCanSelectAll) {}
};
class TdsnUndo : public TdsnEditAction<TEditUndo> {
  DECLARE_CLASS(TdsnUndo, TEditUndo)
 public:
  explicit TdsnUndo(TComponent* owner) : TdsnEditAction(owner, eaUndo, esCanUndo) {}
};

// The base of the target actions that are no platform edit action.
class TdsnTargetAction : public TAction {
  DECLARE_CLASS(TdsnTargetAction, TAction)
 public:
  explicit TdsnTargetAction(TComponent* owner) : TAction(owner) {}
  bool HandlesTarget(TObject* target) override { return TargetFormDesigner(target) != nullptr; }
};

// Redo follows the current designer: its own update and execute answer first.
class TdsnRedo : public TdsnTargetAction, public TdsnEditTarget {
  DECLARE_CLASS(TdsnRedo, TdsnTargetAction)
 public:
  explicit TdsnRedo(TComponent* owner)
      : TdsnTargetAction(owner), TdsnEditTarget(eaRedo, esCanRedo) {}
  void UpdateTarget(TObject* target) override;
  void ExecuteTarget(TObject* target) override;
  bool Update() override;
  bool Execute() override;
};

void RegisterDesignerActionClasses();
