// Common dialogs (open, save, font, colour, find, replace, print, printer
// setup) and message dialogs, with the platform's button and result values.
// Every one of them goes through the modal test seam (ModalSeam.h).
#pragma once

#include <utility>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ModalSeam.h"

// ---- Message dialogs ----------------------------------------------------------------------------
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// The button kinds a message dialog can offer; TMsgDlgButtons holds any subset of them, and
// MessageDlgButtons turns such a set into captions and mr... values in the platform's order rather
// than this enum's.
enum TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
// Ready-made button sets for MessageDlg; each is a plain TSet value, so callers may also combine
// or build their own sets.
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
// Five buttons: Yes, Yes to all, No, No to all and Cancel, listed here in an order that
// MessageDlgButtons does not follow when it lays them out.
inline const TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// The buttons a message dialog shows for the set, in the platform's order:
// caption and mr... value (Help shows none here).
std::vector<std::pair<String, Integer>> MessageDlgButtons(TMsgDlgButtons buttons);
// Shows a message with buttons; returns the mr... value of the button.
Integer MessageDlg(const String& msg, TMsgDlgType type, TMsgDlgButtons buttons,
                   Integer helpCtx = 0);
void ShowMessage(const String& msg);
// Asks for a line of text; false when cancelled.
bool InputQuery(const String& caption, const String& prompt, String& value);

// ---- Common dialogs -----------------------------------------------------------------------------
class TCommonDialog : public TComponent {
  DECLARE_CLASS(TCommonDialog, TComponent)
 public:
  explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}
  // Each concrete dialog below overrides this, so TCommonDialog itself cannot be instantiated.
  virtual bool Execute() = 0;
  Integer HelpContext() const { return FHelpContext; }
  void SetHelpContext(Integer v) { FHelpContext = v; }
  bool Ctl3D() const { return FCtl3D; }
  // Defined out of line; FCtl3DRead and FCtl3DLeftOut beside FCtl3D carry what reading a file
  // learned about this property.
  void SetCtl3D(bool v);
  // Files of newer platform versions leave Ctl3D out where older ones
  // wrote it: a file read without it is written without it.
  bool IsCtl3DStored() const { return !FCtl3DLeftOut; }
  // Overrides the component hook that runs once streaming has finished.
  void Loaded() override;
  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 protected:
  // The seam's answer for this dialog, or the real dialog's (Run); OnShow
  // before, OnClose after (DoShow/DoClose).
  bool Answer(const String& kind, const String& text, TModalAnswer& answer);
  void DoShow() { OnShow(this); }
  void DoClose() { OnClose(this); }
  // Zero means no help context is set.
  Integer FHelpContext = 0;
  bool FCtl3D = true;
  // Kept next to FCtl3DLeftOut; IsCtl3DStored tests only FCtl3DLeftOut, and while it is true Ctl3D
  // is not written back.
  bool FCtl3DRead = false;
  bool FCtl3DLeftOut = false;
};

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing,
  ofDontAddToRecent,
  ofForceShowHidden
};
using TOpenOptions = TSet<TOpenOption>;
// Run-time type description of the options set, used where the set is registered as a streamed
// property.
PTypeInfo TypeInfo_TOpenOptions();
// A separate set type with a single member so far.
enum TOpenOptionEx { ofExNoPlacesBar };
using TOpenOptionsEx = TSet<TOpenOptionEx>;
PTypeInfo TypeInfo_TOpenOptionsEx();

// The open dialog; TSaveDialog adds nothing but an IsSave override that answers true.
class TOpenDialog : public TCommonDialog {
  DECLARE_CLASS(TOpenDialog, TCommonDialog)
 public:
  explicit TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}
  bool Execute() override;
  const String& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const String& v) { FDefaultExt = v; }
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& v) { FFileName = v; }
  // Has no setter: the list is filled only by the dialog itself.
  const std::vector<String>& Files() const { return FFiles; }
  const String& Filter() const { return FFilter; }
  void SetFilter(const String& v) { FFilter = v; }
  // Starts at 1, the value FFilterIndex gets at construction.
  Integer FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(Integer v) { FFilterIndex = v; }
  const String& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const String& v) { FInitialDir = v; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions v) { FOptions = v; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& v) { FTitle = v; }
  // Names used before (shown in the name box's drop-down list).
  TStrings* HistoryList() const { return FHistoryList.get(); }
  // FHistoryList is created together with the dialog and never replaced in this class, so
  // HistoryList always returns the same list and this setter only changes its contents through
  // Assign.
  void SetHistoryList(TStrings* v) { FHistoryList->Assign(v); }
  TOpenOptionsEx OptionsEx() const { return FOptionsEx; }
  void SetOptionsEx(TOpenOptionsEx v) { FOptionsEx = v; }

 protected:
  // The virtual hook that separates a save dialog from an open one; the widget set's RunFileDialog
  // takes the matching save flag as its first argument.
  virtual bool IsSave() const { return false; }
  String FDefaultExt, FFileName, FFilter, FInitialDir, FTitle;
  std::vector<String> FFiles;
  Integer FFilterIndex = 1;
  // A new dialog hides the read-only box and can be resized.
  TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
  TOpenOptionsEx FOptionsEx;
  std::unique_ptr<TStringList> FHistoryList = std::make_unique<TStringList>();
};

// Shares every property of the open dialog; only IsSave differs.
class TSaveDialog : public TOpenDialog {
  DECLARE_CLASS(TSaveDialog, TOpenDialog)
 public:
  explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

 protected:
  bool IsSave() const override { return true; }
};

// Colour dialog options; none are set on a new TColorDialog.
enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
using TColorDialogOptions = TSet<TColorDialogOption>;
PTypeInfo TypeInfo_TColorDialogOptions();

class TColorDialog : public TCommonDialog {
  DECLARE_CLASS(TColorDialog, TCommonDialog)
 public:
  explicit TColorDialog(TComponent* owner) : TCommonDialog(owner) {}
  bool Execute() override;
  TColor Color() const { return FColor; }
  void SetColor(TColor v) { FColor = v; }
  // "ColorA=808022" ... "ColorP=...": the sixteen custom colour boxes.
  TStrings* CustomColors() const { return FCustomColors.get(); }
  // Like the history list, the custom colours live in a list the dialog owns; this setter only
  // changes its contents.
  void SetCustomColors(TStrings* v) { FCustomColors->Assign(v); }
  TColorDialogOptions Options() const { return FOptions; }
  void SetOptions(TColorDialogOptions v) { FOptions = v; }

 private:
  // A new colour dialog starts with black selected.
  TColor FColor = clBlack;
  TColorDialogOptions FOptions;
  std::unique_ptr<TStringList> FCustomColors = std::make_unique<TStringList>();
};

// Which fonts the dialog lists; a new font dialog uses fdScreen.
enum TFontDialogDevice { fdScreen, fdPrinter, fdBoth };
PTypeInfo TypeInfo_TFontDialogDevice();
enum TFontDialogOption {
  fdAnsiOnly,
  fdTrueTypeOnly,
  fdEffects,
  fdFixedPitchOnly,
  fdForceFontExist,
  fdNoFaceSel,
  fdNoOEMFonts,
  fdNoSimulations,
  fdNoSizeSel,
  fdNoStyleSel,
  fdNoVectorFonts,
  fdShowHelp,
  fdWysiwyg,
  fdLimitSize,
  fdScalableOnly,
  fdApplyButton
};
using TFontDialogOptions = TSet<TFontDialogOption>;
PTypeInfo TypeInfo_TFontDialogOptions();

class TFontDialog : public TCommonDialog {
  DECLARE_CLASS(TFontDialog, TCommonDialog)
 public:
  explicit TFontDialog(TComponent* owner);
  bool Execute() override;
  TFont* Font() const { return FFont.get(); }
  // Goes through FFont->Assign, so FFont must exist before this is called; Font() hands out that
  // same object.
  void SetFont(TFont* v) { FFont->Assign(v); }
  TFontDialogDevice Device() const { return FDevice; }
  void SetDevice(TFontDialogDevice v) { FDevice = v; }
  // Point size limits, used with fdLimitSize (0: none).
  Integer MinFontSize() const { return FMinFontSize; }
  void SetMinFontSize(Integer v) { FMinFontSize = v; }
  Integer MaxFontSize() const { return FMaxFontSize; }
  void SetMaxFontSize(Integer v) { FMaxFontSize = v; }
  TFontDialogOptions Options() const { return FOptions; }
  void SetOptions(TFontDialogOptions v) { FOptions = v; }
  TNotifyEvent OnApply;

 private:
  std::unique_ptr<TFont> FFont;
  TFontDialogDevice FDevice = fdScreen;
  Integer FMinFontSize = 0, FMaxFontSize = 0;
  // A new font dialog starts with the effects options turned on.
  TFontDialogOptions FOptions{fdEffects};
};

// Find options; frDown is the only one set on a new find dialog.
enum TFindOption {
  frDown,
  frFindNext,
  frHideMatchCase,
  frHideWholeWord,
  frHideUpDown,
  frMatchCase,
  frDisableMatchCase,
  frDisableUpDown,
  frDisableWholeWord,
  frReplace,
  frReplaceAll,
  frWholeWord,
  frShowHelp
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
  // Counterpart of Execute for the window that stays open while the user searches.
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

// Adds a replacement text and the OnReplace event; FindText, Options and OnFind come from
// TFindDialog.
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

// Which pages print; prPageNums goes with FromPage and ToPage.
enum TPrintRange { prAllPages, prSelection, prPageNums };
PTypeInfo TypeInfo_TPrintRange();
enum TPrintDialogOption {
  poPrintToFile,
  poPageNums,
  poSelection,
  poWarning,
  poHelp,
  poDisablePrintToFile
};
using TPrintDialogOptions = TSet<TPrintDialogOption>;
PTypeInfo TypeInfo_TPrintDialogOptions();

// Keeps its own copy of the print settings; the fields line up with ws::TPrintSettings.
class TPrintDialog : public TCommonDialog {
  DECLARE_CLASS(TPrintDialog, TCommonDialog)
 public:
  explicit TPrintDialog(TComponent* owner) : TCommonDialog(owner) {}
  bool Execute() override;
  bool Collate() const { return FCollate; }
  void SetCollate(bool v) { FCollate = v; }
  Integer Copies() const { return FCopies; }
  void SetCopies(Integer v) { FCopies = v; }
  Integer FromPage() const { return FFromPage; }
  void SetFromPage(Integer v) { FFromPage = v; }
  Integer ToPage() const { return FToPage; }
  void SetToPage(Integer v) { FToPage = v; }
  Integer MinPage() const { return FMinPage; }
  void SetMinPage(Integer v) { FMinPage = v; }
  Integer MaxPage() const { return FMaxPage; }
  void SetMaxPage(Integer v) { FMaxPage = v; }
  TPrintDialogOptions Options() const { return FOptions; }
  void SetOptions(TPrintDialogOptions v) { FOptions = v; }
  bool PrintToFile() const { return FPrintToFile; }
  void SetPrintToFile(bool v) { FPrintToFile = v; }
  TPrintRange PrintRange() const { return FPrintRange; }
  void SetPrintRange(TPrintRange v) { FPrintRange = v; }

 private:
  bool FCollate = false, FPrintToFile = false;
  // Copies starts at 0 here while ws::TPrintSettings starts it at 1.
  Integer FCopies = 0, FFromPage = 0, FToPage = 0, FMinPage = 0, FMaxPage = 0;
  TPrintDialogOptions FOptions;
  TPrintRange FPrintRange = prAllPages;
};

// Has no properties of its own: only Execute and the inherited events.
class TPrinterSetupDialog : public TCommonDialog {
  DECLARE_CLASS(TPrinterSetupDialog, TCommonDialog)
 public:
  explicit TPrinterSetupDialog(TComponent* owner) : TCommonDialog(owner) {}
  bool Execute() override;
};

// Called from RegisterFormsClasses, which runs it once when the forms classes are registered.
void RegisterDialogsClasses();

// ---- What the widget set offers (interactive sessions)
// -------------------------------------------
namespace ws {
// filterIndex and files are in-out: they carry the starting filter and receive the choice; the
// result is false when the dialog is cancelled.
bool RunFileDialog(bool save, const String& title, const String& filter, Integer& filterIndex,
                   const String& initialDir, bool multi, std::vector<String>& files);
// color is in-out: the starting colour goes in, the chosen one comes back.
bool RunColorDialog(TColor& color);
bool RunFontDialog(TFont* font);
// The printer dialogs (false when cancelled or when no print support is built in).
struct TPrintSettings {
  bool Collate = false, PrintToFile = false;
  // A new settings record asks for one copy, unlike TPrintDialog's FCopies, which starts at 0.
  Integer Copies = 1, FromPage = 0, ToPage = 0, MinPage = 0, MaxPage = 0;
  TPrintRange PrintRange = prAllPages;
  TPrintDialogOptions Options;
};
bool RunPrintDialog(TPrintSettings& settings);
bool RunPrinterSetupDialog();
// Lets callers tell whether a false result from the printer dialogs came from cancelling or from
// print support being absent.
bool HasPrintSupport();
bool RunInputDialog(const String& caption, const String& prompt, String& value);
// Modeless find/replace window; the callbacks run on the user's clicks.
void ShowFindDialog(TFindDialog* dialog, bool replace);
// Closes the modeless window opened by ShowFindDialog for the same dialog.
void CloseFindDialog(TFindDialog* dialog);
}  // namespace ws
