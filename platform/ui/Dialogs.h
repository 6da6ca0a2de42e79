// Common dialogs (open, save, font, colour, find, replace, print, printer
// setup) and message dialogs, with the platform's button and result values.
// Every one of them goes through the modal test seam (ModalSeam.h).
#pragma once

#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/ModalSeam.h"

// ---- Message dialogs ----------------------------------------------------------------------------
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// Shows a message with buttons; returns the mr... value of the button.
Integer MessageDlg(const String& msg, TMsgDlgType type, TMsgDlgButtons buttons, Integer helpCtx = 0);
void ShowMessage(const String& msg);
// Asks for a line of text; false when cancelled.
bool InputQuery(const String& caption, const String& prompt, String& value);

// ---- Common dialogs -----------------------------------------------------------------------------
class TCommonDialog : public TComponent {
  DECLARE_CLASS(TCommonDialog, TComponent)
 public:
  explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}
  virtual bool Execute() = 0;
  Integer HelpContext() const { return FHelpContext; }
  void SetHelpContext(Integer v) { FHelpContext = v; }
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool v) { FCtl3D = v; }
  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 protected:
  // The seam's answer for this dialog, or the real dialog's (Run).
  bool Answer(const String& kind, const String& text, TModalAnswer& answer);
  Integer FHelpContext = 0;
  bool FCtl3D = true;
};

enum TOpenOption {
  ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
  ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
  ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
  ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
using TOpenOptions = TSet<TOpenOption>;
PTypeInfo TypeInfo_TOpenOptions();

class TOpenDialog : public TCommonDialog {
  DECLARE_CLASS(TOpenDialog, TCommonDialog)
 public:
  explicit TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}
  bool Execute() override;
  const String& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const String& v) { FDefaultExt = v; }
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& v) { FFileName = v; }
  const std::vector<String>& Files() const { return FFiles; }
  const String& Filter() const { return FFilter; }
  void SetFilter(const String& v) { FFilter = v; }
  Integer FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(Integer v) { FFilterIndex = v; }
  const String& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const String& v) { FInitialDir = v; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions v) { FOptions = v; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& v) { FTitle = v; }

 protected:
  virtual bool IsSave() const { return false; }
  String FDefaultExt, FFileName, FFilter, FInitialDir, FTitle;
  std::vector<String> FFiles;
  Integer FFilterIndex = 1;
  TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
  DECLARE_CLASS(TSaveDialog, TOpenDialog)
 public:
  explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

 protected:
  bool IsSave() const override { return true; }
};

class TColorDialog : public TCommonDialog {
  DECLARE_CLASS(TColorDialog, TCommonDialog)
 public:
  explicit TColorDialog(TComponent* owner) : TCommonDialog(owner) {}
  bool Execute() override;
  TColor Color() const { return FColor; }
  void SetColor(TColor v) { FColor = v; }
  std::vector<String> CustomColors;

 private:
  TColor FColor = clBlack;
};

class TFontDialog : public TCommonDialog {
  DECLARE_CLASS(TFontDialog, TCommonDialog)
 public:
  explicit TFontDialog(TComponent* owner);
  bool Execute() override;
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* v) { FFont->Assign(v); }

 private:
  std::unique_ptr<TFont> FFont;
};

enum TFindOption {
  frDown, frFindNext, frHideMatchCase, frHideWholeWord, frHideUpDown, frMatchCase, frDisableMatchCase,
  frDisableUpDown, frDisableWholeWord, frReplace, frReplaceAll, frWholeWord, frShowHelp
};
using TFindOptions = TSet<TFindOption>;
PTypeInfo TypeInfo_TFindOptions();

// Find and replace dialogs stay open while the user searches: each
// "Find next" / "Replace" fires the event. Execute shows the dialog.
class TFindDialog : public TCommonDialog {
  DECLARE_CLASS(TFindDialog, TCommonDialog)
 public:
  explicit TFindDialog(TComponent* owner) : TCommonDialog(owner) {}
  bool Execute() override;
  void CloseDialog();
  const String& FindText() const { return FFindText; }
  void SetFindText(const String& v) { FFindText = v; }
  TFindOptions Options() const { return FOptions; }
  void SetOptions(TFindOptions v) { FOptions = v; }
  TNotifyEvent OnFind;

 protected:
  String FFindText;
  TFindOptions FOptions{frDown};
};

class TReplaceDialog : public TFindDialog {
  DECLARE_CLASS(TReplaceDialog, TFindDialog)
 public:
  explicit TReplaceDialog(TComponent* owner) : TFindDialog(owner) {}
  bool Execute() override;
  const String& ReplaceText() const { return FReplaceText; }
  void SetReplaceText(const String& v) { FReplaceText = v; }
  TNotifyEvent OnReplace;

 private:
  String FReplaceText;
};

enum TPrintRange { prAllPages, prSelection, prPageNums };
class TPrintDialog : public TCommonDialog {
  DECLARE_CLASS(TPrintDialog, TCommonDialog)
 public:
  explicit TPrintDialog(TComponent* owner) : TCommonDialog(owner) {}
  bool Execute() override;
  Integer Copies() const { return FCopies; }
  void SetCopies(Integer v) { FCopies = v; }
  Integer FromPage() const { return FFromPage; }
  void SetFromPage(Integer v) { FFromPage = v; }
  Integer ToPage() const { return FToPage; }
  void SetToPage(Integer v) { FToPage = v; }
  TPrintRange PrintRange() const { return FPrintRange; }
  void SetPrintRange(TPrintRange v) { FPrintRange = v; }

 private:
  Integer FCopies = 1, FFromPage = 0, FToPage = 0;
  TPrintRange FPrintRange = prAllPages;
};

class TPrinterSetupDialog : public TCommonDialog {
  DECLARE_CLASS(TPrinterSetupDialog, TCommonDialog)
 public:
  explicit TPrinterSetupDialog(TComponent* owner) : TCommonDialog(owner) {}
  bool Execute() override;
};

void RegisterDialogsClasses();

// ---- What the widget set offers (interactive sessions) -------------------------------------------
namespace ws {
bool RunFileDialog(bool save, const String& title, const String& filter, Integer& filterIndex, const String& initialDir,
                   bool multi, std::vector<String>& files);
bool RunColorDialog(TColor& color);
bool RunFontDialog(TFont* font);
bool RunInputDialog(const String& caption, const String& prompt, String& value);
// Modeless find/replace window; the callbacks run on the user's clicks.
void ShowFindDialog(TFindDialog* dialog, bool replace);
void CloseFindDialog(TFindDialog* dialog);
}  // namespace ws
