// The standard actions besides the edit actions (platform/ui/StdActns.h):
// help, window, file and dialog, and search actions. Each acts on what the
// platform's does: the help actions on the application's help, the window
// actions on the active form and its MDI children, the dialog actions
// through their dialog sub-component, the search actions on the text of the
// focused edit control.
#pragma once

#include <memory>

#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdActns.h"

class TCustomEdit;

// The caption, hint and shortcut a standard action class starts with when
// the action list editor adds it (the standard actions template).
struct TStandardActionDefaults {
  String Category;
  String Caption;
  String Hint;
  TShortCut ShortCut = 0;
};
// Defaults of a standard action class; false for other classes.
bool StandardActionDefaults(TClass actionClass, TStandardActionDefaults& defaults);
// Every standard action class with its category, in the platform's order.
const std::vector<std::pair<String, TClass>>& StandardActionClasses();

// ---- Help --------------------------------------------------------------------------------------------
// No help system runs here: the help actions say so when executed.
class THelpAction : public TAction {
  DECLARE_CLASS(THelpAction, TAction)
 public:
  explicit THelpAction(TComponent* owner) : TAction(owner) {}
  bool HandlesTarget(TObject* target) override { return true; }
  void UpdateTarget(TObject* target) override;

 protected:
  void ShowNoHelp(const String& what);
};

class THelpContents : public THelpAction {
  DECLARE_CLASS(THelpContents, THelpAction)
 public:
  using THelpAction::THelpAction;
  void ExecuteTarget(TObject* target) override;
};

class THelpTopicSearch : public THelpAction {
  DECLARE_CLASS(THelpTopicSearch, THelpAction)
 public:
  using THelpAction::THelpAction;
  void ExecuteTarget(TObject* target) override;
};

class THelpOnHelp : public THelpAction {
  DECLARE_CLASS(THelpOnHelp, THelpAction)
 public:
  using THelpAction::THelpAction;
  void ExecuteTarget(TObject* target) override;
};

// Help on the focused control's help context.
class THelpContextAction : public THelpAction {
  DECLARE_CLASS(THelpContextAction, THelpAction)
 public:
  using THelpAction::THelpAction;
  void ExecuteTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
};

// ---- Window ------------------------------------------------------------------------------------------
// Acts on Form, or on the active form; the arrangement actions on its MDI
// children (the forms of style fsMDIChild).
class TWindowAction : public TAction {
  DECLARE_CLASS(TWindowAction, TAction)
 public:
  explicit TWindowAction(TComponent* owner);
  ~TWindowAction() override;
  TCustomForm* Form() const;
  void SetForm(TCustomForm* v);
  bool HandlesTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
  void Notification(TComponent* component, TOperation operation) override;
  // The MDI children shown now, in z-order.
  std::vector<TCustomForm*> MDIChildren() const;

 protected:
  TCustomForm* TargetForm(TObject* target) const;
  TComponent* FForm = nullptr;
};

class TWindowClose : public TWindowAction {
  DECLARE_CLASS(TWindowClose, TWindowAction)
 public:
  using TWindowAction::TWindowAction;
  void ExecuteTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
};

class TWindowCascade : public TWindowAction {
  DECLARE_CLASS(TWindowCascade, TWindowAction)
 public:
  using TWindowAction::TWindowAction;
  void ExecuteTarget(TObject* target) override;
};

class TWindowTileHorizontal : public TWindowAction {
  DECLARE_CLASS(TWindowTileHorizontal, TWindowAction)
 public:
  using TWindowAction::TWindowAction;
  void ExecuteTarget(TObject* target) override;
};

class TWindowTileVertical : public TWindowAction {
  DECLARE_CLASS(TWindowTileVertical, TWindowAction)
 public:
  using TWindowAction::TWindowAction;
  void ExecuteTarget(TObject* target) override;
};

class TWindowMinimizeAll : public TWindowAction {
  DECLARE_CLASS(TWindowMinimizeAll, TWindowAction)
 public:
  using TWindowAction::TWindowAction;
  void ExecuteTarget(TObject* target) override;
};

class TWindowArrange : public TWindowAction {
  DECLARE_CLASS(TWindowArrange, TWindowAction)
 public:
  using TWindowAction::TWindowAction;
  void ExecuteTarget(TObject* target) override;
};

// ---- Dialog and file ------------------------------------------------------------------------------------
// An action that runs a common dialog (its Dialog sub-component, written
// as "Dialog." members): BeforeExecute, then OnAccept or OnCancel.
class TCommonDialogAction : public TAction {
  DECLARE_CLASS(TCommonDialogAction, TAction)
 public:
  explicit TCommonDialogAction(TComponent* owner);
  ~TCommonDialogAction() override;
  TCommonDialog* CommonDialog() const { return FDialog; }
  bool ExecuteResult() const { return FExecuteResult; }
  bool HandlesTarget(TObject* target) override { return true; }
  void ExecuteTarget(TObject* target) override;

  TNotifyEvent BeforeExecute;
  TNotifyEvent OnAccept;
  TNotifyEvent OnCancel;

 protected:
  // Called after the dialog was accepted, before OnAccept.
  virtual void Accepted() {}
  // Makes the sub-component (call from the descendant's constructor).
  void SetDialog(TCommonDialog* dialog, const String& name);
  TCommonDialog* FDialog = nullptr;
  bool FExecuteResult = false;
};

class TFileOpen : public TCommonDialogAction {
  DECLARE_CLASS(TFileOpen, TCommonDialogAction)
 public:
  explicit TFileOpen(TComponent* owner);
  TOpenDialog* Dialog() const { return static_cast<TOpenDialog*>(FDialog); }
};

// Opens a file with a program the user picks: not possible here, so the
// action says so after the file was chosen.
class TFileOpenWith : public TFileOpen {
  DECLARE_CLASS(TFileOpenWith, TFileOpen)
 public:
  using TFileOpen::TFileOpen;
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& v) { FFileName = v; }

 protected:
  void Accepted() override;
  String FFileName;
};

class TFileSaveAs : public TCommonDialogAction {
  DECLARE_CLASS(TFileSaveAs, TCommonDialogAction)
 public:
  explicit TFileSaveAs(TComponent* owner);
  TSaveDialog* Dialog() const { return static_cast<TSaveDialog*>(FDialog); }
};

class TFilePrintSetup : public TCommonDialogAction {
  DECLARE_CLASS(TFilePrintSetup, TCommonDialogAction)
 public:
  explicit TFilePrintSetup(TComponent* owner);
  TPrinterSetupDialog* Dialog() const { return static_cast<TPrinterSetupDialog*>(FDialog); }
};

// Page setup needs a printing system; this one has none and says so.
class TFilePageSetup : public TAction {
  DECLARE_CLASS(TFilePageSetup, TAction)
 public:
  explicit TFilePageSetup(TComponent* owner) : TAction(owner) {}
  bool HandlesTarget(TObject* target) override { return true; }
  void ExecuteTarget(TObject* target) override;
  TNotifyEvent BeforeExecute;
  TNotifyEvent OnAccept;
  TNotifyEvent OnCancel;
};

// Closes the main form (which ends the application).
class TFileExit : public TAction {
  DECLARE_CLASS(TFileExit, TAction)
 public:
  explicit TFileExit(TComponent* owner) : TAction(owner) {}
  bool HandlesTarget(TObject* target) override { return true; }
  void ExecuteTarget(TObject* target) override;
};

// Runs a program or opens a document: this system starts no programs, so
// the action says so.
class TFileRun : public TAction {
  DECLARE_CLASS(TFileRun, TAction)
 public:
  explicit TFileRun(TComponent* owner) : TAction(owner) {}
  bool HandlesTarget(TObject* target) override { return true; }
  void ExecuteTarget(TObject* target) override;
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& v) { FFileName = v; }
  const String& Parameters() const { return FParameters; }
  void SetParameters(const String& v) { FParameters = v; }
  const String& Directory() const { return FDirectory; }
  void SetDirectory(const String& v) { FDirectory = v; }
  bool Browse() const { return FBrowse; }
  void SetBrowse(bool v) { FBrowse = v; }

 private:
  String FFileName, FParameters, FDirectory;
  bool FBrowse = false;
};

// Picks a folder (asked as a line of text here).
class TBrowseForFolder : public TAction {
  DECLARE_CLASS(TBrowseForFolder, TAction)
 public:
  explicit TBrowseForFolder(TComponent* owner) : TAction(owner) {}
  bool HandlesTarget(TObject* target) override { return true; }
  void ExecuteTarget(TObject* target) override;
  const String& DialogCaption() const { return FDialogCaption; }
  void SetDialogCaption(const String& v) { FDialogCaption = v; }
  const String& Folder() const { return FFolder; }
  void SetFolder(const String& v) { FFolder = v; }
  TNotifyEvent BeforeExecute;
  TNotifyEvent OnAccept;
  TNotifyEvent OnCancel;

 private:
  String FDialogCaption, FFolder;
};

class TColorSelect : public TCommonDialogAction {
  DECLARE_CLASS(TColorSelect, TCommonDialogAction)
 public:
  explicit TColorSelect(TComponent* owner);
  TColorDialog* Dialog() const { return static_cast<TColorDialog*>(FDialog); }
};

class TFontEdit : public TCommonDialogAction {
  DECLARE_CLASS(TFontEdit, TCommonDialogAction)
 public:
  explicit TFontEdit(TComponent* owner);
  TFontDialog* Dialog() const { return static_cast<TFontDialog*>(FDialog); }
};

// Opens and saves pictures: the file dialogs with the picture formats.
class TOpenPicture : public TCommonDialogAction {
  DECLARE_CLASS(TOpenPicture, TCommonDialogAction)
 public:
  explicit TOpenPicture(TComponent* owner);
  TOpenDialog* Dialog() const { return static_cast<TOpenDialog*>(FDialog); }
};

class TSavePicture : public TCommonDialogAction {
  DECLARE_CLASS(TSavePicture, TCommonDialogAction)
 public:
  explicit TSavePicture(TComponent* owner);
  TSaveDialog* Dialog() const { return static_cast<TSaveDialog*>(FDialog); }
};

class TPrintDlg : public TCommonDialogAction {
  DECLARE_CLASS(TPrintDlg, TCommonDialogAction)
 public:
  explicit TPrintDlg(TComponent* owner);
  TPrintDialog* Dialog() const { return static_cast<TPrintDialog*>(FDialog); }
};

// ---- Search -------------------------------------------------------------------------------------------
// Searches the text of the focused edit control (or memo) from its
// selection, selecting what it finds.
class TSearchAction : public TCommonDialogAction {
  DECLARE_CLASS(TSearchAction, TCommonDialogAction)
 public:
  explicit TSearchAction(TComponent* owner);
  TFindDialog* Dialog() const { return static_cast<TFindDialog*>(FDialog); }
  bool HandlesTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
  void ExecuteTarget(TObject* target) override;
  // Searches the edit for the dialog's text; true when found (and selected).
  bool Search(TCustomEdit* edit, bool fromStart);
  void Notification(TComponent* component, TOperation operation) override;
  TNotifyEvent OnFindFailed;

 protected:
  // Whether the first search of an execution starts at the text's start.
  virtual bool StartsAtTop() const { return false; }
  void Find(TObject* sender);
  TCustomEdit* FEdit = nullptr;
  bool FFromStart = false;
};

class TSearchFind : public TSearchAction {
  DECLARE_CLASS(TSearchFind, TSearchAction)
 public:
  using TSearchAction::TSearchAction;
};

class TSearchReplace : public TSearchAction {
  DECLARE_CLASS(TSearchReplace, TSearchAction)
 public:
  explicit TSearchReplace(TComponent* owner);
  TReplaceDialog* Dialog() const { return static_cast<TReplaceDialog*>(FDialog); }

 protected:
  void Replace(TObject* sender);
};

class TSearchFindFirst : public TSearchFind {
  DECLARE_CLASS(TSearchFindFirst, TSearchFind)
 public:
  using TSearchFind::TSearchFind;

 protected:
  bool StartsAtTop() const override { return true; }
};

// Repeats the search of its SearchFind action without showing a dialog.
class TSearchFindNext : public TAction {
  DECLARE_CLASS(TSearchFindNext, TAction)
 public:
  explicit TSearchFindNext(TComponent* owner) : TAction(owner) {}
  ~TSearchFindNext() override;
  TSearchFind* SearchFind() const { return static_cast<TSearchFind*>(FSearchFind); }
  void SetSearchFind(TSearchFind* v);
  bool HandlesTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
  void ExecuteTarget(TObject* target) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TComponent* FSearchFind = nullptr;
};

// Registers the action classes of StdActns, ExtActns and ListActns (idempotent).
void RegisterStandardActionClasses();
