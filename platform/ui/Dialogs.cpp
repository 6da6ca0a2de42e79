/*
 * Registers runtime type information for the dialog option enums and sets, publishes each dialog
 * class's properties with their defaults, and runs message boxes and the common dialogs. Every
 * entry point first asks ModalSeam::Take for a queued answer, looked up by a kind string and a
 * text. If an answer is queued, it is applied without showing anything. Otherwise, when the
 * session is interactive and not headless, the widget set shows the real dialog. If neither holds,
 * EModalNotAnswered is thrown. SetCtl3D and Loaded record whether Ctl3D came from a loaded file.
 * RegisterDialogsClasses registers the dialog classes once.
 */
#include "platform/ui/Dialogs.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/WinApi.h"

// Each set type is built from the enum info defined just before it, so an enum must be defined
// ahead of its set.
DEFINE_TYPEINFO(TypeInfo_TOpenOption, MakeEnumType("TOpenOption", {"ofReadOnly",
                                                                   "ofOverwritePrompt",
                                                                   "ofHideReadOnly",
                                                                   "ofNoChangeDir",
                                                                   "ofShowHelp",
                                                                   "ofNoValidate",
                                                                   "ofAllowMultiSelect",
                                                                   "ofExtensionDifferent",
                                                                   "ofPathMustExist",
                                                                   "ofFileMustExist",
                                                                   "ofCreatePrompt",
                                                                   "ofShareAware",
                                                                   "ofNoReadOnlyReturn",
                                                                   "ofNoTestFileCreate",
                                                                   "ofNoNetworkButton",
                                                                   "ofNoLongNames",
                                                                   "ofOldStyleDialog",
                                                                   "ofNoDereferenceLinks",
                                                                   "ofEnableIncludeNotify",
                                                                   "ofEnableSizing",
                                                                   "ofDontAddToRecent",
                                                                   "ofForceShowHidden"}))
DEFINE_TYPEINFO(TypeInfo_TOpenOptions, MakeSetType("TOpenOptions", TypeInfo_TOpenOption))
DEFINE_TYPEINFO(TypeInfo_TFindOption,
                MakeEnumType("TFindOption",
                             {"frDown", "frFindNext", "frHideMatchCase", "frHideWholeWord",
                              "frHideUpDown", "frMatchCase", "frDisableMatchCase",
                              "frDisableUpDown", "frDisableWholeWord", "frReplace", "frReplaceAll",
                              "frWholeWord", "frShowHelp"}))
DEFINE_TYPEINFO(TypeInfo_TFindOptions, MakeSetType("TFindOptions", TypeInfo_TFindOption))

DEFINE_TYPEINFO(TypeInfo_TOpenOptionEx, MakeEnumType("TOpenOptionEx", {"ofExNoPlacesBar"}))
DEFINE_TYPEINFO(TypeInfo_TOpenOptionsEx, MakeSetType("TOpenOptionsEx", TypeInfo_TOpenOptionEx))
DEFINE_TYPEINFO(TypeInfo_TColorDialogOption,
                MakeEnumType("TColorDialogOption", {"cdFullOpen", "cdPreventFullOpen", "cdShowHelp",
                                                    "cdSolidColor", "cdAnyColor"}))
DEFINE_TYPEINFO(TypeInfo_TColorDialogOptions,
                MakeSetType("TColorDialogOptions", TypeInfo_TColorDialogOption))
DEFINE_TYPEINFO(TypeInfo_TFontDialogDevice,
                MakeEnumType("TFontDialogDevice", {"fdScreen", "fdPrinter", "fdBoth"}))
DEFINE_TYPEINFO(TypeInfo_TFontDialogOption,
                MakeEnumType("TFontDialogOption",
                             {"fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly",
                              "fdForceFontExist", "fdNoFaceSel", "fdNoOEMFonts", "fdNoSimulations",
                              "fdNoSizeSel", "fdNoStyleSel", "fdNoVectorFonts", "fdShowHelp",
                              "fdWysiwyg", "fdLimitSize", "fdScalableOnly", "fdApplyButton"}))
DEFINE_TYPEINFO(TypeInfo_TFontDialogOptions,
                MakeSetType("TFontDialogOptions", TypeInfo_TFontDialogOption))
DEFINE_TYPEINFO(TypeInfo_TPrintRange,
                MakeEnumType("TPrintRange", {"prAllPages", "prSelection", "prPageNums"}))
DEFINE_TYPEINFO(TypeInfo_TPrintDialogOption,
                MakeEnumType("TPrintDialogOption", {"poPrintToFile", "poPageNums", "poSelection",
                                                    "poWarning", "poHelp", "poDisablePrintToFile"}))
DEFINE_TYPEINFO(TypeInfo_TPrintDialogOptions,
                MakeSetType("TPrintDialogOptions", TypeInfo_TPrintDialogOption))

IMPLEMENT_CLASS(TCommonDialog) {
  // Whether Ctl3D is written is decided by IsCtl3DStored, which works from the flags kept by
  // SetCtl3D and Loaded.
  b.Prop<&TCommonDialog::Ctl3D, &TCommonDialog::SetCtl3D>("Ctl3D", TypeInfo_Boolean)
      .StoredBy<&TCommonDialog::IsCtl3DStored>()
      .Default(true);
  b.Prop<&TCommonDialog::HelpContext, &TCommonDialog::SetHelpContext>("HelpContext",
                                                                      TypeInfo_Integer)
      .Default(0);
  // Events pass the same member as both getter and setter, so reading and assigning both go
  // straight to that member.
  b.Prop<&TCommonDialog::OnClose, &TCommonDialog::OnClose>("OnClose", TypeInfo_TNotifyEvent);
  b.Prop<&TCommonDialog::OnShow, &TCommonDialog::OnShow>("OnShow", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TOpenDialog) {
  b.Prop<&TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt>("DefaultExt", TypeInfo_String);
  b.Prop<&TOpenDialog::FileName, &TOpenDialog::SetFileName>("FileName", TypeInfo_String);
  b.Prop<&TOpenDialog::Filter, &TOpenDialog::SetFilter>("Filter", TypeInfo_String);
  b.Prop<&TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex>("FilterIndex", TypeInfo_Integer)
      .Default(1);
  b.Prop<&TOpenDialog::HistoryList, &TOpenDialog::SetHistoryList>("HistoryList",
                                                                  ClassTypeInfo<TStrings>);
  b.Prop<&TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir>("InitialDir", TypeInfo_String);
  // Options default to hiding the read-only box plus sizing. OptionsEx defaults to the empty set.
  b.Prop<&TOpenDialog::Options, &TOpenDialog::SetOptions>("Options", TypeInfo_TOpenOptions)
      .Default(TOpenOptions{ofHideReadOnly, ofEnableSizing});
  b.Prop<&TOpenDialog::OptionsEx, &TOpenDialog::SetOptionsEx>("OptionsEx", TypeInfo_TOpenOptionsEx)
      .Default(TOpenOptionsEx{});
  b.Prop<&TOpenDialog::Title, &TOpenDialog::SetTitle>("Title", TypeInfo_String);
}
// A save dialog publishes nothing of its own. Execute tells open and save apart through IsSave().
IMPLEMENT_CLASS(TSaveDialog) {}
// The colour dialog's Ctl3D defaults to off, so files of older platform
// versions wrote it.
IMPLEMENT_CLASS(TColorDialog) {
  b.Prop<&TColorDialog::Color, &TColorDialog::SetColor>("Color", TypeInfo_TColor).Default(clBlack);
  b.Prop<&TCommonDialog::Ctl3D, &TCommonDialog::SetCtl3D>("Ctl3D", TypeInfo_Boolean)
      .StoredBy<&TCommonDialog::IsCtl3DStored>()
      .Default(false);
  b.Prop<&TColorDialog::CustomColors, &TColorDialog::SetCustomColors>("CustomColors",
                                                                      ClassTypeInfo<TStrings>);
  b.Prop<&TColorDialog::Options, &TColorDialog::SetOptions>("Options", TypeInfo_TColorDialogOptions)
      .Default(TColorDialogOptions{});
}
IMPLEMENT_CLASS(TFontDialog) {
  b.Prop<&TFontDialog::Font, &TFontDialog::SetFont>("Font", ClassTypeInfo<TFont>);
  b.Prop<&TFontDialog::Device, &TFontDialog::SetDevice>("Device", TypeInfo_TFontDialogDevice)
      .Default(fdScreen);
  b.Prop<&TFontDialog::MinFontSize, &TFontDialog::SetMinFontSize>("MinFontSize", TypeInfo_Integer);
  b.Prop<&TFontDialog::MaxFontSize, &TFontDialog::SetMaxFontSize>("MaxFontSize", TypeInfo_Integer);
  b.Prop<&TFontDialog::Options, &TFontDialog::SetOptions>("Options", TypeInfo_TFontDialogOptions)
      .Default(TFontDialogOptions{fdEffects});
  b.Prop<&TFontDialog::OnApply, &TFontDialog::OnApply>("OnApply", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TFindDialog) {
  b.Prop<&TFindDialog::FindText, &TFindDialog::SetFindText>("FindText", TypeInfo_String);
  b.Prop<&TFindDialog::Options, &TFindDialog::SetOptions>("Options", TypeInfo_TFindOptions)
      .Default(TFindOptions{frDown});
  b.Prop<&TFindDialog::OnFind, &TFindDialog::OnFind>("OnFind", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TReplaceDialog) {
  b.Prop<&TReplaceDialog::ReplaceText, &TReplaceDialog::SetReplaceText>("ReplaceText",
                                                                        TypeInfo_String);
  b.Prop<&TReplaceDialog::OnReplace, &TReplaceDialog::OnReplace>("OnReplace",
                                                                 TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TPrintDialog) {
  b.Prop<&TPrintDialog::Collate, &TPrintDialog::SetCollate>("Collate", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TPrintDialog::Copies, &TPrintDialog::SetCopies>("Copies", TypeInfo_Integer).Default(0);
  b.Prop<&TPrintDialog::FromPage, &TPrintDialog::SetFromPage>("FromPage", TypeInfo_Integer)
      .Default(0);
  b.Prop<&TPrintDialog::MinPage, &TPrintDialog::SetMinPage>("MinPage", TypeInfo_Integer).Default(0);
  b.Prop<&TPrintDialog::MaxPage, &TPrintDialog::SetMaxPage>("MaxPage", TypeInfo_Integer).Default(0);
  b.Prop<&TPrintDialog::Options, &TPrintDialog::SetOptions>("Options", TypeInfo_TPrintDialogOptions)
      .Default(TPrintDialogOptions{});
  b.Prop<&TPrintDialog::PrintToFile, &TPrintDialog::SetPrintToFile>("PrintToFile", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TPrintDialog::PrintRange, &TPrintDialog::SetPrintRange>("PrintRange",
                                                                  TypeInfo_TPrintRange)
      .Default(prAllPages);
  b.Prop<&TPrintDialog::ToPage, &TPrintDialog::SetToPage>("ToPage", TypeInfo_Integer).Default(0);
}
IMPLEMENT_CLASS(TPrinterSetupDialog) {}

namespace {
// Indexed by the message type, so the type must fall within these five positions. The empty last
// entry makes MessageDlg fall back to the application title.
const char* kTypeCaptions[] = {"Warning", "Error", "Information", "Confirm", ""};

// Message dialog buttons in the platform's order with their captions and results.
struct BtnInfo {
  TMsgDlgBtn Btn;
  const char* Caption;
  Integer Result;
};
// MessageDlgButtons walks this table, so buttons come out in table order whatever order the set
// lists them in.
const BtnInfo kButtons[] = {{mbYes, "&Yes", mrYes},
                            {mbNo, "&No", mrNo},
                            {mbOK, "OK", mrOk},
                            {mbCancel, "Cancel", mrCancel},
                            {mbAbort, "&Abort", mrAbort},
                            {mbRetry, "&Retry", mrRetry},
                            {mbIgnore, "&Ignore", mrIgnore},
                            {mbAll, "&All", mrAll},
                            {mbNoToAll, "N&o to All", mrNoToAll},
                            {mbYesToAll, "Yes to &All", mrYesToAll}};

// Both conditions must hold before a real box is shown. Otherwise callers throw instead of
// blocking.
bool Interactive() {
  return ModalSeam::IsInteractive() && !ws::IsHeadless();
}
}  // namespace

// For example, {mbCancel, mbOK} gives ("OK", mrOk) and then ("Cancel", mrCancel). An empty set
// gives a single OK, so a box always has a way to close.
std::vector<std::pair<String, Integer>> MessageDlgButtons(TMsgDlgButtons buttons) {
  std::vector<std::pair<String, Integer>> shown;
  for (const BtnInfo& b : kButtons)
    if (buttons.Contains(b.Btn)) shown.emplace_back(b.Caption, b.Result);
  if (shown.empty()) shown.emplace_back("OK", mrOk);
  return shown;
}

// The unnamed last parameter is ignored.
Integer MessageDlg(const String& msg, TMsgDlgType type, TMsgDlgButtons buttons, Integer) {
  TModalAnswer a;
  String caption = kTypeCaptions[type];
  // The queued Result is returned as given, without a check that it matches one of the requested
  // buttons.
  if (ModalSeam::Take("MessageDlg", msg, a, caption)) return a.Result;
  if (!Interactive())
    throw EModalNotAnswered("No answer queued for the message dialog '" + msg + "'");
  std::vector<ws::TBoxButton> shown;
  for (const auto& [buttonCaption, result] : MessageDlgButtons(buttons))
    shown.push_back({buttonCaption, result});
  // Kept parallel to kTypeCaptions. The last type gets no icon.
  static const Cardinal icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION,
                                   MB_ICONQUESTION, 0};
  Application->ModalStarted();
  // Closing the box answers Cancel, as closing any modal form does.
  Integer r = ws::ShowButtonBox(msg, caption.empty() ? Application->Title() : caption, icons[type],
                                shown, 0, mrCancel);
  Application->ModalFinished();
  return r;
}

void ShowMessage(const String& msg) {
  TModalAnswer a;
  // A queued answer is consumed, but its contents are not used.
  if (ModalSeam::Take("ShowMessage", msg, a)) return;
  if (!Interactive()) throw EModalNotAnswered("No answer queued for the message '" + msg + "'");
  ws::ShowMessageBox(msg, Application->Title(), MB_OK);
}

bool InputQuery(const String& caption, const String& prompt, String& value) {
  TModalAnswer a;
  // On any result other than mrOk, the caller's value is left unchanged and the call returns
  // false.
  if (ModalSeam::Take("InputQuery", prompt, a, caption)) {
    if (a.Result == mrOk) value = a.Text;
    return a.Result == mrOk;
  }
  if (!Interactive())
    throw EModalNotAnswered("No answer queued for the input query '" + prompt + "'");
  return ws::RunInputDialog(caption, prompt, value);
}

// The flag is set only while loading, so assignments at run time do not count as read from a file.
void TCommonDialog::SetCtl3D(bool v) {
  FCtl3D = v;
  if (IsLoading()) FCtl3DRead = true;
}

void TCommonDialog::Loaded() {
  inherited::Loaded();
  // A file of a newer version leaves Ctl3D out; keep it out when writing.
  FCtl3DLeftOut = !FCtl3DRead && FCtl3D;
}

// Returns true when a queued answer was taken, and false when the caller should show the real
// dialog. It throws when neither is possible.
bool TCommonDialog::Answer(const String& kind, const String& text, TModalAnswer& answer) {
  if (ModalSeam::Take(kind, text, answer)) return true;
  if (!Interactive())
    throw EModalNotAnswered("No answer queued for the " + kind + " '" + text + "'");
  return false;
}

// The answer's file names: "Name.ext" gets the default extension when it
// has none.
bool TOpenDialog::Execute() {
  OnShow(this);
  TModalAnswer a;
  bool ok;
  std::vector<String> files;
  // Open and save answers are queued under different kinds, and both are looked up by the dialog
  // title.
  if (Answer(IsSave() ? "SaveDialog" : "OpenDialog", FTitle, a)) {
    ok = a.Result == mrOk;
    // A single FileName stands in for an empty Files list. For example, Files = {} with FileName
    // "a.txt" gives {"a.txt"}.
    files = a.Files.empty() && !a.FileName.empty() ? std::vector<String>{a.FileName} : a.Files;
  } else {
    Application->ModalStarted();
    // Several files can be picked only when ofAllowMultiSelect is in Options.
    ok = ws::RunFileDialog(IsSave(), FTitle, FFilter, FFilterIndex, FInitialDir,
                           FOptions.Contains(ofAllowMultiSelect), files);
    Application->ModalFinished();
  }
  // If the dialog is cancelled or returns no files, FFiles and FFileName keep their earlier
  // values.
  if (ok && !files.empty()) {
    for (String& f : files)
      if (!FDefaultExt.empty() && ExtractFileExt(f).empty()) f += "." + FDefaultExt;
    FFiles = files;
    FFileName = files[0];
  }
  OnClose(this);
  // An OK with no files still fires OnClose but returns false.
  return ok && !files.empty();
}

bool TColorDialog::Execute() {
  TModalAnswer a;
  bool ok;
  if (Answer("ColorDialog", "", a)) {
    ok = a.Result == mrOk;
    if (ok) FColor = a.Color;
  } else {
    TColor c = FColor;
    // The dialog works on a copy, so cancelling never changes FColor. This dialog fires no show or
    // close events.
    ok = ws::RunColorDialog(c);
    if (ok) FColor = c;
  }
  return ok;
}

TFontDialog::TFontDialog(TComponent* owner) : TCommonDialog(owner) {
  // The dialog owns its font. Queued answers and the real dialog both change this object in place.
  FFont = std::make_unique<TFont>();
}

bool TFontDialog::Execute() {
  TModalAnswer a;
  if (Answer("FontDialog", FFont->GetName(), a)) {
    bool ok = a.Result == mrOk;
    // An OK answer that carries no font keeps the current one.
    if (ok && a.Font) FFont->Assign(a.Font.get());
    return ok;
  }
  return ws::RunFontDialog(FFont.get());
}

// A queued answer plays one search: the text (and for replace the
// replacement) as typed, then the button's event.
bool TFindDialog::Execute() {
  TModalAnswer a;
  if (Answer("FindDialog", FFindText, a)) {
    // A cancelled answer returns without firing OnFind.
    if (a.Result != mrOk) return false;
    if (!a.Text.empty()) FFindText = a.Text;
    // The options are switched to find-next, so the handler sees a plain search and not a leftover
    // replace.
    FOptions.Exclude(frReplace);
    FOptions.Exclude(frReplaceAll);
    FOptions.Include(frFindNext);
    OnFind(this);
    return true;
  }
  // The real dialog stays open without blocking, so this returns at once. Later searches come
  // through the widget set.
  ws::ShowFindDialog(this, false);
  return true;
}

void TFindDialog::CloseDialog() {
  ws::CloseFindDialog(this);
}

bool TReplaceDialog::Execute() {
  TModalAnswer a;
  if (Answer("ReplaceDialog", FFindText, a)) {
    // mrAll stands for Replace All. Any result other than this and mrOk ends the call with no
    // event.
    if (a.Result != mrOk && a.Result != mrAll) return false;
    if (!a.Text.empty()) FFindText = a.Text;
    // Set through the setter even when the answer's text is empty.
    SetReplaceText(a.ReplaceText);
    FOptions.Exclude(frFindNext);
    // mrAll clears frReplace and sets frReplaceAll. mrOk does the reverse. Exactly one of the two
    // is left set.
    FOptions.Exclude(a.Result == mrAll ? frReplace : frReplaceAll);
    FOptions.Include(a.Result == mrAll ? frReplaceAll : frReplace);
    OnReplace(this);
    return true;
  }
  ws::ShowFindDialog(this, true);
  return true;
}

// The answer (queued or the user's) lands in the dialog's properties.
bool TPrintDialog::Execute() {
  // DoShow and DoClose bracket both the queued path and the real one.
  DoShow();
  TModalAnswer a;
  bool ok;
  if (Answer("PrintDialog", "", a)) {
    ok = a.Result == mrOk;
    if (ok) {
      // A copy count of zero or less, or a negative range, leaves the current value in place.
      if (a.Copies > 0) FCopies = a.Copies;
      if (a.PrintRange >= 0) FPrintRange = static_cast<TPrintRange>(a.PrintRange);
      // The page numbers are taken only when the range, after the update above, is prPageNums.
      // PrintToFile is never changed by a queued answer.
      if (FPrintRange == prPageNums) {
        FFromPage = a.FromPage;
        FToPage = a.ToPage;
      }
      FCollate = a.Collate;
    }
  } else {
    ws::TPrintSettings s;
    s.Collate = FCollate;
    s.PrintToFile = FPrintToFile;
    // A copy count of 0 is shown as 1. After an OK, FCopies holds the count the dialog returned.
    s.Copies = FCopies > 0 ? FCopies : 1;
    s.FromPage = FFromPage;
    s.ToPage = FToPage;
    s.MinPage = FMinPage;
    s.MaxPage = FMaxPage;
    s.PrintRange = FPrintRange;
    s.Options = FOptions;
    // Without print support, an information box is shown and the call returns false.
    if (ws::HasPrintSupport()) {
      ok = ws::RunPrintDialog(s);
    } else {
      ws::ShowMessageBox("No printer is installed.", "Print", MB_OK | MB_ICONINFORMATION);
      ok = false;
    }
    if (ok) {
      // Only the fields the user can change are copied back. MinPage, MaxPage and Options stay as
      // they were.
      FCollate = s.Collate;
      FPrintToFile = s.PrintToFile;
      FCopies = s.Copies;
      FFromPage = s.FromPage;
      FToPage = s.ToPage;
      FPrintRange = s.PrintRange;
    }
  }
  DoClose();
  return ok;
}

bool TPrinterSetupDialog::Execute() {
  DoShow();
  TModalAnswer a;
  bool ok;
  // A queued answer is checked first, so tests run even where printing is unsupported.
  if (Answer("PrinterSetupDialog", "", a)) {
    ok = a.Result == mrOk;
  } else if (ws::HasPrintSupport()) {
    ok = ws::RunPrinterSetupDialog();
  } else {
    ws::ShowMessageBox("No printer is installed.", "Printer setup", MB_OK | MB_ICONINFORMATION);
    ok = false;
  }
  DoClose();
  return ok;
}

void RegisterDialogsClasses() {
  static bool done = false;
  // The static flag turns every call after the first into a no-op.
  if (done) return;
  done = true;
  RegisterClasses({TOpenDialog::StaticClass(), TSaveDialog::StaticClass(),
                   TColorDialog::StaticClass(), TFontDialog::StaticClass(),
                   TFindDialog::StaticClass(), TReplaceDialog::StaticClass(),
                   TPrintDialog::StaticClass(), TPrinterSetupDialog::StaticClass()});
}
