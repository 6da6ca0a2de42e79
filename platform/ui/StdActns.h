// The standard edit actions: cut, copy, paste, delete, undo and select-all
// acting on the focused edit control (or a fixed Control).
#pragma once

#include "platform/ui/ActnList.h"

// What an edit control offers to the edit actions. Controls with an edit
// window implement it (TEditWindowTarget does so through the window's
// edit messages).
class IEditActionTarget : public virtual IInterface {
 public:
  virtual Integer EditSelLength() = 0;
  virtual Integer EditTextLength() = 0;
  virtual bool EditReadOnly() = 0;
  virtual bool EditCanUndo() = 0;
  virtual void EditCut() = 0;
  virtual void EditCopy() = 0;
  virtual void EditPaste() = 0;
  virtual void EditClear() = 0;
  virtual void EditUndo() = 0;
  virtual void EditSelectAll() = 0;
};

// Edit messages of an edit window (the platform's numbers).
enum : Cardinal { EM_GETSEL = 0x00B0, EM_SETSEL = 0x00B1, EM_CANUNDO = 0x00C6, EM_SETREADONLY = 0x00CF };

// The edit-action side of a windowed control with a native edit window.
class TEditWindowTarget : public IEditActionTarget {
 public:
  explicit TEditWindowTarget(TWinControl* control) : FControl(control) {}
  Integer EditSelLength() override;
  Integer EditTextLength() override;
  bool EditReadOnly() override;
  bool EditCanUndo() override;
  void EditCut() override;
  void EditCopy() override;
  void EditPaste() override;
  void EditClear() override;
  void EditUndo() override;
  void EditSelectAll() override;
  bool ReadOnly = false;

 private:
  TWinControl* FControl;
};

class TEditAction : public TAction {
  DECLARE_CLASS(TEditAction, TAction)
 public:
  explicit TEditAction(TComponent* owner);
  // A fixed target; nullptr: the focused edit control.
  TWinControl* Control() const;
  void SetControl(TWinControl* v);
  bool HandlesTarget(TObject* target) override;
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  IEditActionTarget* TargetOf(TObject* target);
  TComponent* FControl = nullptr;
};

class TEditCut : public TEditAction {
  DECLARE_CLASS(TEditCut, TEditAction)
 public:
  using TEditAction::TEditAction;
  void ExecuteTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
};

class TEditCopy : public TEditAction {
  DECLARE_CLASS(TEditCopy, TEditAction)
 public:
  using TEditAction::TEditAction;
  void ExecuteTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
};

class TEditPaste : public TEditAction {
  DECLARE_CLASS(TEditPaste, TEditAction)
 public:
  using TEditAction::TEditAction;
  void ExecuteTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
};

class TEditDelete : public TEditAction {
  DECLARE_CLASS(TEditDelete, TEditAction)
 public:
  using TEditAction::TEditAction;
  void ExecuteTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
};

class TEditUndo : public TEditAction {
  DECLARE_CLASS(TEditUndo, TEditAction)
 public:
  using TEditAction::TEditAction;
  void ExecuteTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
};

class TEditSelectAll : public TEditAction {
  DECLARE_CLASS(TEditSelectAll, TEditAction)
 public:
  using TEditAction::TEditAction;
  void ExecuteTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
};

void RegisterStdActnsClasses();
