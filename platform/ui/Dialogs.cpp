#include "platform/ui/Dialogs.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/WinApi.h"

DEFINE_TYPEINFO(TypeInfo_TOpenOption, MakeEnumType("TOpenOption", {"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp", "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames", "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing", "ofDontAddToRecent", "ofForceShowHidden"}))
DEFINE_TYPEINFO(TypeInfo_TOpenOptions, MakeSetType("TOpenOptions", TypeInfo_TOpenOption))
DEFINE_TYPEINFO(TypeInfo_TFindOption, MakeEnumType("TFindOption", {"frDown", "frFindNext", "frHideMatchCase", "frHideWholeWord", "frHideUpDown", "frMatchCase", "frDisableMatchCase", "frDisableUpDown", "frDisableWholeWord", "frReplace", "frReplaceAll", "frWholeWord", "frShowHelp"}))
DEFINE_TYPEINFO(TypeInfo_TFindOptions, MakeSetType("TFindOptions", TypeInfo_TFindOption))

IMPLEMENT_CLASS(TCommonDialog) {}
IMPLEMENT_CLASS(TOpenDialog) {
  b.Prop<&TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt>("DefaultExt", TypeInfo_String);
  b.Prop<&TOpenDialog::FileName, &TOpenDialog::SetFileName>("FileName", TypeInfo_String);
  b.Prop<&TOpenDialog::Filter, &TOpenDialog::SetFilter>("Filter", TypeInfo_String);
  b.Prop<&TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex>("FilterIndex", TypeInfo_Integer).Default(1);
  b.Prop<&TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir>("InitialDir", TypeInfo_String);
  b.Prop<&TOpenDialog::Options, &TOpenDialog::SetOptions>("Options", TypeInfo_TOpenOptions).Default(TOpenOptions{ofHideReadOnly, ofEnableSizing});
  b.Prop<&TOpenDialog::Title, &TOpenDialog::SetTitle>("Title", TypeInfo_String);
}
IMPLEMENT_CLASS(TSaveDialog) {}
IMPLEMENT_CLASS(TColorDialog) { b.Prop<&TColorDialog::Color, &TColorDialog::SetColor>("Color", TypeInfo_TColor).Default(clBlack); }
IMPLEMENT_CLASS(TFontDialog) { b.Prop<&TFontDialog::Font, &TFontDialog::SetFont>("Font", ClassTypeInfo<TFont>); }
IMPLEMENT_CLASS(TFindDialog) {
  b.Prop<&TFindDialog::FindText, &TFindDialog::SetFindText>("FindText", TypeInfo_String);
  b.Prop<&TFindDialog::Options, &TFindDialog::SetOptions>("Options", TypeInfo_TFindOptions).Default(TFindOptions{frDown});
  b.Prop<&TFindDialog::OnFind, &TFindDialog::OnFind>("OnFind", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TReplaceDialog) {
  b.Prop<&TReplaceDialog::ReplaceText, &TReplaceDialog::SetReplaceText>("ReplaceText", TypeInfo_String);
  b.Prop<&TReplaceDialog::OnReplace, &TReplaceDialog::OnReplace>("OnReplace", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TPrintDialog) {}
IMPLEMENT_CLASS(TPrinterSetupDialog) {}

namespace {
const char* kTypeCaptions[] = {"Warning", "Error", "Information", "Confirm", ""};

// Message dialog buttons in the platform's order with their results.
struct BtnInfo {
  TMsgDlgBtn Btn;
  Integer Result;
};
const BtnInfo kButtons[] = {{mbYes, mrYes}, {mbNo, mrNo}, {mbOK, mrOk}, {mbCancel, mrCancel}, {mbAbort, mrAbort},
                            {mbRetry, mrRetry}, {mbIgnore, mrIgnore}, {mbAll, mrAll}, {mbNoToAll, mrNoToAll},
                            {mbYesToAll, mrYesToAll}, {mbHelp, 0}};

bool Interactive() { return ModalSeam::IsInteractive() && !ws::IsHeadless(); }
}  // namespace

Integer MessageDlg(const String& msg, TMsgDlgType type, TMsgDlgButtons buttons, Integer) {
  TModalAnswer a;
  String caption = kTypeCaptions[type];
  if (ModalSeam::Take("MessageDlg", msg, a, caption)) return a.Result;
  if (!Interactive()) throw EModalNotAnswered("No answer queued for the message dialog '" + msg + "'");
  // Buttons the message box knows; the rest map onto the nearest.
  Cardinal flags = 0;
  if (buttons.Contains(mbYes) && buttons.Contains(mbNo))
    flags = buttons.Contains(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
  else if (buttons.Contains(mbAbort))
    flags = MB_ABORTRETRYIGNORE;
  else if (buttons.Contains(mbRetry))
    flags = MB_RETRYCANCEL;
  else if (buttons.Contains(mbCancel))
    flags = MB_OKCANCEL;
  static const Cardinal icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};
  flags |= icons[type];
  Application->ModalStarted();
  Integer r = ws::ShowMessageBox(msg, caption.empty() ? Application->Title() : caption, flags);
  Application->ModalFinished();
  for (const BtnInfo& b : kButtons)
    if (b.Result == r && buttons.Contains(b.Btn)) return r;
  return r;
}

void ShowMessage(const String& msg) {
  TModalAnswer a;
  if (ModalSeam::Take("ShowMessage", msg, a)) return;
  if (!Interactive()) throw EModalNotAnswered("No answer queued for the message '" + msg + "'");
  ws::ShowMessageBox(msg, Application->Title(), MB_OK);
}

bool InputQuery(const String& caption, const String& prompt, String& value) {
  TModalAnswer a;
  if (ModalSeam::Take("InputQuery", prompt, a, caption)) {
    if (a.Result == mrOk) value = a.Text;
    return a.Result == mrOk;
  }
  if (!Interactive()) throw EModalNotAnswered("No answer queued for the input query '" + prompt + "'");
  return ws::RunInputDialog(caption, prompt, value);
}

bool TCommonDialog::Answer(const String& kind, const String& text, TModalAnswer& answer) {
  if (ModalSeam::Take(kind, text, answer)) return true;
  if (!Interactive()) throw EModalNotAnswered("No answer queued for the " + kind + " '" + text + "'");
  return false;
}

// The answer's file names: "Name.ext" gets the default extension when it
// has none.
bool TOpenDialog::Execute() {
  OnShow(this);
  TModalAnswer a;
  bool ok;
  std::vector<String> files;
  if (Answer(IsSave() ? "SaveDialog" : "OpenDialog", FTitle, a)) {
    ok = a.Result == mrOk;
    files = a.Files.empty() && !a.FileName.empty() ? std::vector<String>{a.FileName} : a.Files;
  } else {
    Application->ModalStarted();
    ok = ws::RunFileDialog(IsSave(), FTitle, FFilter, FFilterIndex, FInitialDir, FOptions.Contains(ofAllowMultiSelect), files);
    Application->ModalFinished();
  }
  if (ok && !files.empty()) {
    for (String& f : files)
      if (!FDefaultExt.empty() && ExtractFileExt(f).empty()) f += "." + FDefaultExt;
    FFiles = files;
    FFileName = files[0];
  }
  OnClose(this);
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
    ok = ws::RunColorDialog(c);
    if (ok) FColor = c;
  }
  return ok;
}

TFontDialog::TFontDialog(TComponent* owner) : TCommonDialog(owner) { FFont = std::make_unique<TFont>(); }

bool TFontDialog::Execute() {
  TModalAnswer a;
  if (Answer("FontDialog", FFont->GetName(), a)) {
    bool ok = a.Result == mrOk;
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
    if (a.Result != mrOk) return false;
    if (!a.Text.empty()) FFindText = a.Text;
    FOptions.Include(frFindNext);
    OnFind(this);
    return true;
  }
  ws::ShowFindDialog(this, false);
  return true;
}

void TFindDialog::CloseDialog() { ws::CloseFindDialog(this); }

bool TReplaceDialog::Execute() {
  TModalAnswer a;
  if (Answer("ReplaceDialog", FFindText, a)) {
    if (a.Result != mrOk && a.Result != mrAll) return false;
    if (!a.Text.empty()) FFindText = a.Text;
    SetReplaceText(a.ReplaceText);
    FOptions.Include(a.Result == mrAll ? frReplaceAll : frReplace);
    OnReplace(this);
    return true;
  }
  ws::ShowFindDialog(this, true);
  return true;
}

bool TPrintDialog::Execute() {
  TModalAnswer a;
  if (Answer("PrintDialog", "", a)) return a.Result == mrOk;
  // No printing system is modelled: the dialog tells so.
  ws::ShowMessageBox("No printer is installed.", "Print", MB_OK | MB_ICONINFORMATION);
  return false;
}

bool TPrinterSetupDialog::Execute() {
  TModalAnswer a;
  if (Answer("PrinterSetupDialog", "", a)) return a.Result == mrOk;
  ws::ShowMessageBox("No printer is installed.", "Printer setup", MB_OK | MB_ICONINFORMATION);
  return false;
}

void RegisterDialogsClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TOpenDialog::StaticClass(), TSaveDialog::StaticClass(), TColorDialog::StaticClass(),
                   TFontDialog::StaticClass(), TFindDialog::StaticClass(), TReplaceDialog::StaticClass(),
                   TPrintDialog::StaticClass(), TPrinterSetupDialog::StaticClass()});
}
