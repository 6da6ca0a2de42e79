/*
 * Implements the standard actions: help, MDI window, dialog, file and search actions. It also
 * holds a table, keyed by class name, of default category, caption, hint and shortcut for these
 * and for action classes from other units. The help actions and several file actions only report,
 * through ShowMessage, that the service is missing. The window actions arrange the visible MDI
 * children that Screen lists inside the main form's client area. The dialog actions own a
 * sub-component dialog and fire BeforeExecute, then Accepted and OnAccept or OnCancel. The search
 * actions route the find dialog's events back to themselves and search a focused edit's text.
 */
#include "platform/ui/stdctrls/StdActns.h"

#include <algorithm>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/stdctrls/ExtActns.h"
#include "platform/ui/stdctrls/ListActns.h"
#include "platform/ui/stdctrls/StdCtrls.h"

// ---- Published members ---------------------------------------------------------------------------------
// The actions keep TAction's members; their own follow.
IMPLEMENT_CLASS(THelpAction) {}
// These classes publish nothing beyond the members inherited from their base.
IMPLEMENT_CLASS(THelpContents) {}
IMPLEMENT_CLASS(THelpTopicSearch) {}
IMPLEMENT_CLASS(THelpOnHelp) {}
IMPLEMENT_CLASS(THelpContextAction) {}
IMPLEMENT_CLASS(TWindowAction) {}
IMPLEMENT_CLASS(TWindowClose) {}
IMPLEMENT_CLASS(TWindowCascade) {}
IMPLEMENT_CLASS(TWindowTileHorizontal) {}
IMPLEMENT_CLASS(TWindowTileVertical) {}
IMPLEMENT_CLASS(TWindowMinimizeAll) {}
IMPLEMENT_CLASS(TWindowArrange) {}

template <class T>
void DescribeDialogEvents(TClassBuilder<T>& b) {
  // The member pointers are taken on TCommonDialogAction, so this helper serves every
  // dialog-backed class that derives from it. TFilePageSetup and TBrowseForFolder publish the same
  // three events from their own members.
  b.template Prop<&TCommonDialogAction::BeforeExecute, &TCommonDialogAction::BeforeExecute>("BeforeExecute", TypeInfo_TNotifyEvent);
  b.template Prop<&TCommonDialogAction::OnAccept, &TCommonDialogAction::OnAccept>("OnAccept", TypeInfo_TNotifyEvent);
  b.template Prop<&TCommonDialogAction::OnCancel, &TCommonDialogAction::OnCancel>("OnCancel", TypeInfo_TNotifyEvent);
}

IMPLEMENT_CLASS(TCommonDialogAction) {}
IMPLEMENT_CLASS(TFileOpen) {
  b.Prop<&TFileOpen::Dialog>("Dialog", ClassTypeInfo<TOpenDialog>);
  DescribeDialogEvents(b);
}
IMPLEMENT_CLASS(TFileOpenWith) {
  b.Prop<&TFileOpenWith::FileName, &TFileOpenWith::SetFileName>("FileName", TypeInfo_String);
}
IMPLEMENT_CLASS(TFileSaveAs) {
  b.Prop<&TFileSaveAs::Dialog>("Dialog", ClassTypeInfo<TSaveDialog>);
  DescribeDialogEvents(b);
}
IMPLEMENT_CLASS(TFilePrintSetup) {
  b.Prop<&TFilePrintSetup::Dialog>("Dialog", ClassTypeInfo<TPrinterSetupDialog>);
  DescribeDialogEvents(b);
}
IMPLEMENT_CLASS(TFilePageSetup) {
  b.Prop<&TFilePageSetup::BeforeExecute, &TFilePageSetup::BeforeExecute>("BeforeExecute", TypeInfo_TNotifyEvent);
  b.Prop<&TFilePageSetup::OnAccept, &TFilePageSetup::OnAccept>("OnAccept", TypeInfo_TNotifyEvent);
  b.Prop<&TFilePageSetup::OnCancel, &TFilePageSetup::OnCancel>("OnCancel", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TFileExit) {}
IMPLEMENT_CLASS(TFileRun) {
  b.Prop<&TFileRun::Browse, &TFileRun::SetBrowse>("Browse", TypeInfo_Boolean).Default(false);
  b.Prop<&TFileRun::Directory, &TFileRun::SetDirectory>("Directory", TypeInfo_String);
  b.Prop<&TFileRun::FileName, &TFileRun::SetFileName>("FileName", TypeInfo_String);
  b.Prop<&TFileRun::Parameters, &TFileRun::SetParameters>("Parameters", TypeInfo_String);
}
IMPLEMENT_CLASS(TBrowseForFolder) {
  b.Prop<&TBrowseForFolder::DialogCaption, &TBrowseForFolder::SetDialogCaption>("DialogCaption", TypeInfo_String);
  b.Prop<&TBrowseForFolder::Folder, &TBrowseForFolder::SetFolder>("Folder", TypeInfo_String);
  b.Prop<&TBrowseForFolder::BeforeExecute, &TBrowseForFolder::BeforeExecute>("BeforeExecute", TypeInfo_TNotifyEvent);
  b.Prop<&TBrowseForFolder::OnAccept, &TBrowseForFolder::OnAccept>("OnAccept", TypeInfo_TNotifyEvent);
  b.Prop<&TBrowseForFolder::OnCancel, &TBrowseForFolder::OnCancel>("OnCancel", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TColorSelect) {
  b.Prop<&TColorSelect::Dialog>("Dialog", ClassTypeInfo<TColorDialog>);
  DescribeDialogEvents(b);
}
IMPLEMENT_CLASS(TFontEdit) {
  b.Prop<&TFontEdit::Dialog>("Dialog", ClassTypeInfo<TFontDialog>);
  DescribeDialogEvents(b);
}
IMPLEMENT_CLASS(TOpenPicture) {
  b.Prop<&TOpenPicture::Dialog>("Dialog", ClassTypeInfo<TOpenDialog>);
  DescribeDialogEvents(b);
}
IMPLEMENT_CLASS(TSavePicture) {
  b.Prop<&TSavePicture::Dialog>("Dialog", ClassTypeInfo<TSaveDialog>);
  DescribeDialogEvents(b);
}
IMPLEMENT_CLASS(TPrintDlg) {
  b.Prop<&TPrintDlg::Dialog>("Dialog", ClassTypeInfo<TPrintDialog>);
  DescribeDialogEvents(b);
}
IMPLEMENT_CLASS(TSearchAction) {}
IMPLEMENT_CLASS(TSearchFind) {
  b.Prop<&TSearchFind::Dialog>("Dialog", ClassTypeInfo<TFindDialog>);
  DescribeDialogEvents(b);
  b.Prop<&TSearchAction::OnFindFailed, &TSearchAction::OnFindFailed>("OnFindFailed", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TSearchReplace) {
  b.Prop<&TSearchReplace::Dialog>("Dialog", ClassTypeInfo<TReplaceDialog>);
  DescribeDialogEvents(b);
  b.Prop<&TSearchAction::OnFindFailed, &TSearchAction::OnFindFailed>("OnFindFailed", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TSearchFindFirst) {}
IMPLEMENT_CLASS(TSearchFindNext) {
  b.Prop<&TSearchFindNext::SearchFind, &TSearchFindNext::SetSearchFind>("SearchFind", ClassTypeInfo<TSearchFind>);
}

// ---- The standard actions template ---------------------------------------------------------------------
namespace {
// One row of the defaults table. ClassName is matched against TClass::ClassName, and ShortCut is
// text that TextToShortCut turns into a shortcut value.
struct TDefaultsEntry {
  const char* ClassName;
  const char* Category;
  const char* Caption;
  const char* Hint;
  const char* ShortCut;
};
const TDefaultsEntry kDefaults[] = {
    {"TEditCut", "Edit", "Cu&t", "Cut|Cuts the selection and puts it on the Clipboard", "Ctrl+X"},
    {"TEditCopy", "Edit", "&Copy", "Copy|Copies the selection and puts it on the Clipboard", "Ctrl+C"},
    {"TEditPaste", "Edit", "&Paste", "Paste|Inserts Clipboard contents", "Ctrl+V"},
    {"TEditDelete", "Edit", "&Delete", "Delete|Erases the selection", "Del"},
    {"TEditUndo", "Edit", "&Undo", "Undo|Reverts the last action", "Ctrl+Z"},
    {"TEditSelectAll", "Edit", "Select &All", "Select All|Selects the entire document", "Ctrl+A"},
    {"TRichEditBold", "Format", "&Bold", "Bold", "Ctrl+B"},
    {"TRichEditItalic", "Format", "&Italic", "Italic", "Ctrl+I"},
    {"TRichEditUnderline", "Format", "&Underline", "Underline", "Ctrl+U"},
    {"TRichEditStrikeOut", "Format", "&Strikeout", "Strikeout", ""},
    {"TRichEditBullets", "Format", "&Bullets", "Bullets|Inserts a bullet on the current line", ""},
    {"TRichEditAlignLeft", "Format", "Align &Left", "Align Left|Aligns text at the left indent", ""},
    {"TRichEditAlignRight", "Format", "Align &Right", "Align Right|Aligns text at the right indent", ""},
    {"TRichEditAlignCenter", "Format", "&Center", "Center|Centers text between margins", ""},
    {"THelpContents", "Help", "&Contents", "Help Contents", ""},
    {"THelpTopicSearch", "Help", "&Topic Search", "Topic Search", ""},
    {"THelpOnHelp", "Help", "&Help on Help", "Help on help", ""},
    {"THelpContextAction", "Help", "&Context Help", "Context Help", ""},
    {"TWindowClose", "Window", "C&lose", "Close", ""},
    {"TWindowCascade", "Window", "&Cascade", "Cascade", ""},
    {"TWindowTileHorizontal", "Window", "Tile &Horizontally", "Tile Horizontal", ""},
    {"TWindowTileVertical", "Window", "&Tile Vertically", "Tile Vertical", ""},
    {"TWindowMinimizeAll", "Window", "&Minimize All", "Minimize All", ""},
    {"TWindowArrange", "Window", "&Arrange", "Arrange", ""},
    {"TFileRun", "Dialog", "&Run...", "Run|Runs an application", ""},
    {"TFileOpen", "Dialog", "&Open...", "Open|Opens an existing file", "Ctrl+O"},
    {"TFileOpenWith", "Dialog", "Open with...", "Open with|Opens an existing file with a different application", ""},
    {"TFileSaveAs", "Dialog", "Save &As...", "Save As|Saves the active file with a new name", ""},
    {"TFilePrintSetup", "Dialog", "Print Set&up...", "Print Setup", ""},
    {"TFilePageSetup", "Dialog", "Page Set&up...", "Page Setup", ""},
    {"TFileExit", "Dialog", "E&xit", "Exit|Quits the application", ""},
    {"TBrowseForFolder", "Dialog", "&Browse for Folder...", "Browse for Folder", ""},
    {"TColorSelect", "Dialog", "Select &Color...", "Color Select", ""},
    {"TFontEdit", "Dialog", "Select &Font...", "Font Select", ""},
    {"TOpenPicture", "Dialog", "&Open Picture...", "Open Picture", ""},
    {"TSavePicture", "Dialog", "&Save Picture As...", "Save Picture As", ""},
    {"TPrintDlg", "Dialog", "&Print...", "Print", "Ctrl+P"},
    {"TSearchFind", "Search", "&Find...", "Find|Finds the specified text", "Ctrl+F"},
    {"TSearchReplace", "Search", "&Replace", "Replace|Replaces specific text with different text", ""},
    {"TSearchFindFirst", "Search", "F&ind First", "Find First|Finds the first occurance of specified text", ""},
    {"TSearchFindNext", "Search", "Find &Next", "Find Next|Repeats the last find", "F3"},
    {"TNextTab", "Tab", "&Next", "Next|Go to the next tab", ""},
    {"TPreviousTab", "Tab", "&Back", "Back|Go back to the previous tab", ""},
    {"TListControlSelectAll", "List", "Select &All", "Select All", ""},
    {"TListControlClearSelection", "List", "&Clear Selection", "Clear Selection", ""},
    {"TListControlDeleteSelection", "List", "&Delete Selection", "Delete Selection", ""},
    {"TListControlCopySelection", "List", "C&opy Selection", "Copy Selection", ""},
    {"TListControlMoveSelection", "List", "&Move Selection", "Move Selection", ""},
    {"TBrowseURL", "Internet", "&Browse URL", "Browse URL", ""},
    {"TDownLoadURL", "Internet", "&Download from URL", "Download from URL", ""},
    {"TSendMail", "Internet", "&Send Mail...", "Send email", ""},
};
}  // namespace

// The table is scanned in order and the first row whose name equals the class name fills every
// field. The function returns false for a null class or an unknown name and leaves defaults
// untouched in those cases.
bool StandardActionDefaults(TClass actionClass, TStandardActionDefaults& defaults) {
  if (!actionClass) return false;
  for (const TDefaultsEntry& e : kDefaults) {
    if (actionClass->ClassName != e.ClassName) continue;
    defaults.Category = e.Category;
    defaults.Caption = e.Caption;
    defaults.Hint = e.Hint;
    defaults.ShortCut = TextToShortCut(e.ShortCut);
    return true;
  }
  return false;
}

const std::vector<std::pair<String, TClass>>& StandardActionClasses() {
  // The list is built once, on the first call. It registers the classes first so that GetClass can
  // find them by name; rows whose class GetClass does not return are skipped, and the rest keep
  // the table's order.
  static const std::vector<std::pair<String, TClass>> classes = [] {
    RegisterStandardActionClasses();
    std::vector<std::pair<String, TClass>> v;
    for (const TDefaultsEntry& e : kDefaults)
      if (TClass c = GetClass(e.ClassName)) v.emplace_back(e.Category, c);
    return v;
  }();
  return classes;
}

// ---- Help ---------------------------------------------------------------------------------------------------
void THelpAction::UpdateTarget(TObject*) { SetEnabled(true); }

void THelpAction::ShowNoHelp(const String& what) {
  ShowMessage("No help system is available here: " + what + " cannot be shown.");
}

void THelpContents::ExecuteTarget(TObject*) { ShowNoHelp("the help contents"); }
void THelpTopicSearch::ExecuteTarget(TObject*) { ShowNoHelp("the help topic search"); }
void THelpOnHelp::ExecuteTarget(TObject*) { ShowNoHelp("the help on help"); }

// Enabled only when there is an active control that has a nonzero help context or a non-empty help
// keyword.
void THelpContextAction::UpdateTarget(TObject*) {
  TWinControl* c = Screen->ActiveControl();
  SetEnabled(c && (c->HelpContext() != 0 || !c->HelpKeyword().empty()));
}

void THelpContextAction::ExecuteTarget(TObject*) {
  TWinControl* c = Screen->ActiveControl();
  if (!c) return;
  // The help type decides the wording: a keyword control names its keyword, and any other names
  // its numeric context.
  ShowNoHelp(c->HelpType() == htKeyword ? "the help on '" + c->HelpKeyword() + "'"
                                        : "the help topic " + std::to_string(c->HelpContext()));
}

// ---- Window ---------------------------------------------------------------------------------------------------
TWindowAction::TWindowAction(TComponent* owner) : TAction(owner) { SetDisableIfNoHandler(false); }

TWindowAction::~TWindowAction() {
  Destroying();
  // Drops the free-notification link so that the form no longer reports to an action that is gone.
  if (FForm) FForm->RemoveFreeNotification(this);
}

TCustomForm* TWindowAction::Form() const { return static_cast<TCustomForm*>(FForm); }

// Moves the free-notification link to the new form. Notification then clears FForm if that form is
// destroyed first.
void TWindowAction::SetForm(TCustomForm* v) {
  if (FForm == v) return;
  if (FForm) FForm->RemoveFreeNotification(this);
  FForm = v;
  if (v) v->FreeNotification(this);
}

void TWindowAction::Notification(TComponent* component, TOperation operation) {
  TAction::Notification(component, operation);
  if (operation == opRemove && component == FForm) FForm = nullptr;
}

// The form is chosen in this order: the assigned Form, the target when it is a form, the active
// form, and finally the main form. The result is null only when all of these are missing.
TCustomForm* TWindowAction::TargetForm(TObject* target) const {
  if (FForm) return Form();
  if (auto* f = dynamic_cast<TCustomForm*>(target)) return f;
  return Screen->ActiveForm() ? Screen->ActiveForm() : Application->MainForm();
}

bool TWindowAction::HandlesTarget(TObject* target) {
  TCustomForm* f = TargetForm(target);
  // With a Form assigned, only that form is handled; otherwise any form target is handled.
  return f && (FForm ? target == FForm : dynamic_cast<TCustomForm*>(target) != nullptr);
}

// Collects visible forms with fsMDIChild style, in Screen's form order. Hidden children are left
// out, so none of the window actions moves or counts them.
std::vector<TCustomForm*> TWindowAction::MDIChildren() const {
  std::vector<TCustomForm*> children;
  for (Integer i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    if (f->FormStyle() == fsMDIChild && f->Visible()) children.push_back(f);
  }
  return children;
}

// Enabled only while at least one visible MDI child exists.
void TWindowAction::UpdateTarget(TObject*) { SetEnabled(!MDIChildren().empty()); }

void TWindowClose::UpdateTarget(TObject* target) {
  SetEnabled(!MDIChildren().empty() || TargetForm(target) != nullptr);
}

// Closes the active MDI child, or the form itself when it has none.
void TWindowClose::ExecuteTarget(TObject* target) {
  std::vector<TCustomForm*> children = MDIChildren();
  TCustomForm* active = Screen->ActiveForm();
  if (!children.empty()) {
    // When the active form is not one of the children, the last child in Screen's order is closed
    // instead.
    if (std::find(children.begin(), children.end(), active) == children.end()) active = children.back();
    active->Close();
    return;
  }
  if (TCustomForm* f = TargetForm(target)) f->Close();
}

namespace {
// The area the MDI children share: the main form's client area on screen.
TRect ChildArea() {
  TCustomForm* main = Application->MainForm();
  // Without a main form, the children share the whole screen.
  if (!main) return Rect(0, 0, ws::ScreenWidth(), ws::ScreenHeight());
  TPoint o = main->ClientToScreen({0, 0});
  return Bounds(o.X, o.Y, main->ClientWidth(), main->ClientHeight());
}
}  // namespace

// The bottom-most child goes top left, the active one ends on top, last.
void TWindowCascade::ExecuteTarget(TObject*) {
  TRect area = ChildArea();
  std::vector<TCustomForm*> children = MDIChildren();
  std::reverse(children.begin(), children.end());
  Integer step = 24;
  // Each child is three quarters of the area and is offset 24 pixels from the previous one. For
  // example, in an 800x600 area with three children, each is 600x450, placed at offsets 0, 24 and
  // 48; the child that came first in Screen's order gets offset 48 and is brought to front last.
  Integer w = area.Width() * 3 / 4, h = area.Height() * 3 / 4;
  for (std::size_t i = 0; i < children.size(); ++i) {
    children[i]->SetWindowState(wsNormal);
    children[i]->SetBounds(area.Left + static_cast<Integer>(i) * step, area.Top + static_cast<Integer>(i) * step, w, h);
    children[i]->BringToFront();
  }
}

void TWindowTileHorizontal::ExecuteTarget(TObject*) {
  TRect area = ChildArea();
  std::vector<TCustomForm*> children = MDIChildren();
  if (children.empty()) return;
  Integer n = static_cast<Integer>(children.size());
  // Integer division, so leftover pixels stay unused at the bottom. For example, a height of 601
  // shared by 4 children gives 150 each, at Top, Top+150, Top+300 and Top+450. The empty check
  // above keeps n from being zero.
  Integer h = area.Height() / n;
  for (Integer i = 0; i < n; ++i) {
    children[i]->SetWindowState(wsNormal);
    children[i]->SetBounds(area.Left, area.Top + i * h, area.Width(), h);
  }
}

void TWindowTileVertical::ExecuteTarget(TObject*) {
  TRect area = ChildArea();
  std::vector<TCustomForm*> children = MDIChildren();
  if (children.empty()) return;
  Integer n = static_cast<Integer>(children.size());
  // The same as the horizontal tiling, but across the width. For example, a width of 800 shared by
  // 3 children gives 266 each, with 2 pixels left over at the right.
  Integer w = area.Width() / n;
  for (Integer i = 0; i < n; ++i) {
    children[i]->SetWindowState(wsNormal);
    children[i]->SetBounds(area.Left + i * w, area.Top, w, area.Height());
  }
}

void TWindowMinimizeAll::ExecuteTarget(TObject*) {
  for (TCustomForm* f : MDIChildren()) f->SetWindowState(wsMinimized);
}

// Lines the minimized children up along the bottom of the area.
void TWindowArrange::ExecuteTarget(TObject*) {
  TRect area = ChildArea();
  Integer x = area.Left;
  for (TCustomForm* f : MDIChildren()) {
    if (f->WindowState() != wsMinimized) continue;
    // Each minimized child becomes 160x28 on the area's bottom edge; the third one, for example,
    // starts at Left+320. Children that are not minimized keep their place.
    f->SetBounds(x, area.Bottom - 28, 160, 28);
    x += 160;
  }
}

// ---- Dialog actions ---------------------------------------------------------------------------------------
TCommonDialogAction::TCommonDialogAction(TComponent* owner) : TAction(owner) { SetDisableIfNoHandler(false); }

TCommonDialogAction::~TCommonDialogAction() {
  Destroying();
  // FDialog is cleared before the delete, so nothing reached while the dialog is being destroyed
  // sees a pointer to it.
  if (FDialog) {
    TCommonDialog* d = FDialog;
    FDialog = nullptr;
    delete d;
  }
}

// The dialog must be non-null. Naming it and marking it as a sub-component lets it stream as part
// of this action.
void TCommonDialogAction::SetDialog(TCommonDialog* dialog, const String& name) {
  FDialog = dialog;
  FDialog->SetName(name);
  FDialog->SetSubComponent(true);
}

void TCommonDialogAction::ExecuteTarget(TObject*) {
  // Reset first, so that a missing dialog leaves the result false and fires none of the events.
  FExecuteResult = false;
  if (!FDialog) return;
  BeforeExecute(this);
  FExecuteResult = FDialog->Execute();
  if (FExecuteResult) {
    // Accepted() runs before OnAccept, so a subclass's own handling is done by the time the event
    // handler sees the result.
    Accepted();
    OnAccept(this);
  } else {
    OnCancel(this);
  }
}

TFileOpen::TFileOpen(TComponent* owner) : TCommonDialogAction(owner) { SetDialog(new TOpenDialog(this), "OpenDialog"); }

void TFileOpenWith::Accepted() {
  // A FileName set on the action takes precedence over the one chosen in the dialog.
  String file = FFileName.empty() ? Dialog()->FileName() : FFileName;
  ShowMessage("Opening \"" + file + "\" with another program is not possible here.");
}

TFileSaveAs::TFileSaveAs(TComponent* owner) : TCommonDialogAction(owner) { SetDialog(new TSaveDialog(this), "SaveDialog"); }

TFilePrintSetup::TFilePrintSetup(TComponent* owner) : TCommonDialogAction(owner) {
  SetDialog(new TPrinterSetupDialog(this), "PrintDlg");
}

void TFilePageSetup::ExecuteTarget(TObject*) {
  // There is no dialog to run, so BeforeExecute is always followed by OnCancel.
  BeforeExecute(this);
  ShowMessage("No printer is installed: the page cannot be set up.");
  OnCancel(this);
}

void TFileExit::ExecuteTarget(TObject*) {
  if (TCustomForm* main = Application->MainForm()) main->Close();
}

void TFileRun::ExecuteTarget(TObject*) {
  String file = FFileName;
  if (FBrowse) {
    TOpenDialog dialog(nullptr);
    dialog.SetFilter("Programs (*.exe)|*.exe|All files (*.*)|*.*");
    // Cancelling the browse dialog ends the action with no message. Otherwise the chosen file
    // replaces FileName only for this run.
    if (!dialog.Execute()) return;
    file = dialog.FileName();
  }
  ShowMessage("Running \"" + file + "\" is not possible here.");
}

void TBrowseForFolder::ExecuteTarget(TObject*) {
  BeforeExecute(this);
  String folder = FFolder;
  // An empty DialogCaption falls back to a fixed title. Folder changes only when the user
  // confirms; cancelling keeps it and fires OnCancel.
  if (InputQuery(FDialogCaption.empty() ? String("Browse for Folder") : FDialogCaption, "Folder:", folder)) {
    FFolder = folder;
    OnAccept(this);
  } else {
    OnCancel(this);
  }
}

TColorSelect::TColorSelect(TComponent* owner) : TCommonDialogAction(owner) { SetDialog(new TColorDialog(this), "ColorDialog"); }

TFontEdit::TFontEdit(TComponent* owner) : TCommonDialogAction(owner) { SetDialog(new TFontDialog(this), "FontDialog"); }

TOpenPicture::TOpenPicture(TComponent* owner) : TCommonDialogAction(owner) {
  auto* d = new TOpenDialog(this);
  // The filter lists the file types that GraphicFilter gives for TGraphic.
  d->SetFilter(GraphicFilter(TGraphic::StaticClass()));
  SetDialog(d, "OpenPictureDialog");
}

TSavePicture::TSavePicture(TComponent* owner) : TCommonDialogAction(owner) {
  auto* d = new TSaveDialog(this);
  d->SetFilter(GraphicFilter(TGraphic::StaticClass()));
  SetDialog(d, "SavePictureDialog");
}

TPrintDlg::TPrintDlg(TComponent* owner) : TCommonDialogAction(owner) { SetDialog(new TPrintDialog(this), "PrintDlg"); }

// ---- Search -----------------------------------------------------------------------------------------------------
TSearchAction::TSearchAction(TComponent* owner) : TCommonDialogAction(owner) {
  auto* d = new TFindDialog(this);
  // The dialog's OnFind is bound to Find, which searches the edit saved by ExecuteTarget.
  d->OnFind.SetMethod(MakeMethod<&TSearchAction::Find>(this));
  SetDialog(d, "FindDialog");
}

// Only a focused edit is handled, so the search works on the control the user is typing in.
bool TSearchAction::HandlesTarget(TObject* target) {
  auto* e = dynamic_cast<TCustomEdit*>(target);
  return e && e->Focused();
}

void TSearchAction::UpdateTarget(TObject* target) {
  auto* e = dynamic_cast<TCustomEdit*>(target);
  SetEnabled(e && !e->Text().empty());
}

void TSearchAction::ExecuteTarget(TObject* target) {
  // The free notification moves to the new target, so FEdit is cleared if that edit is destroyed
  // while the dialog is open. A target that is not an edit leaves FEdit null, and Find then fails.
  if (FEdit) FEdit->RemoveFreeNotification(this);
  FEdit = dynamic_cast<TCustomEdit*>(target);
  if (FEdit) FEdit->FreeNotification(this);
  // Remembers whether the first Find after opening the dialog starts at the top; Find uses this
  // flag once.
  FFromStart = StartsAtTop();
  TCommonDialogAction::ExecuteTarget(target);
}

void TSearchAction::Notification(TComponent* component, TOperation operation) {
  TCommonDialogAction::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FEdit) FEdit = nullptr;
  // The dialog is owned by this action, so its removal must clear FDialog as well.
  if (component == FDialog) FDialog = nullptr;
}

namespace {
bool IsWordChar(char16_t c) {
  // Code units from 0xC0 upward count as word characters along with ASCII letters, digits and
  // underscore.
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0xC0;
}
// Case folding covers ASCII capitals only, so other letters match case-insensitively only when
// they are identical.
char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
}  // namespace

bool TSearchAction::Search(TCustomEdit* edit, bool fromStart) {
  if (!edit || !FDialog) return false;
  auto* dialog = static_cast<TFindDialog*>(FDialog);
  WideString text = UTF8ToUTF16(edit->Text());
  WideString what = UTF8ToUTF16(dialog->FindText());
  // This check guarantees that last below is not negative and that matchesAt never reads past the
  // end of the text.
  if (what.empty() || what.size() > text.size()) return false;
  TFindOptions o = dialog->Options();
  bool down = o.Contains(frDown);
  bool matchCase = o.Contains(frMatchCase);
  bool wholeWord = o.Contains(frWholeWord);
  auto matchesAt = [&](std::size_t pos) {
    for (std::size_t k = 0; k < what.size(); ++k) {
      char16_t a = text[pos + k], b = what[k];
      if (matchCase ? a != b : Fold(a) != Fold(b)) return false;
    }
    if (wholeWord) {
      if (pos > 0 && IsWordChar(text[pos - 1])) return false;
      // A whole-word match needs a non-word character, or the text's edge, on both sides of the
      // match.
      if (pos + what.size() < text.size() && IsWordChar(text[pos + what.size()])) return false;
    }
    return true;
  };
  // last is the final position where a match could begin. For example, with text "abcabc" and
  // "bc", last = 4.
  Integer last = static_cast<Integer>(text.size() - what.size());
  Integer start;
  if (down)
    start = fromStart ? 0 : edit->SelStart() + edit->SelLength();
  else
    start = std::min(fromStart ? last : edit->SelStart() - 1, last);
  for (Integer pos = start; down ? pos <= last : pos >= 0; pos += down ? 1 : -1) {
    if (!matchesAt(static_cast<std::size_t>(pos))) continue;
    edit->SetSelStart(pos);
    edit->SetSelLength(static_cast<Integer>(what.size()));
    return true;
  }
  return false;
}

void TSearchAction::Find(TObject*) {
  bool fromStart = FFromStart;
  // The flag is cleared, so later Find presses continue from the current selection instead of
  // starting over.
  FFromStart = false;
  if (!Search(FEdit, fromStart)) OnFindFailed(this);
}

TSearchReplace::TSearchReplace(TComponent* owner) : TSearchAction(owner) {
  // The base constructor created a find dialog. It is replaced by a replace dialog whose Find and
  // Replace events are bound to this action.
  delete FDialog;
  auto* d = new TReplaceDialog(this);
  d->OnFind.SetMethod(MakeMethod<&TSearchReplace::Find>(this));
  d->OnReplace.SetMethod(MakeMethod<&TSearchReplace::Replace>(this));
  SetDialog(d, "ReplaceDialog");
}

// Replace: the selection when it is the text searched for, then the next
// one; Replace All: every one from the start.
void TSearchReplace::Replace(TObject*) {
  if (!FEdit) return;
  auto* d = static_cast<TReplaceDialog*>(FDialog);
  auto selectionMatches = [&] {
    String sel = FEdit->SelText();
    // The selection counts as a match when it equals the find text, compared case-sensitively only
    // when frMatchCase is set.
    return d->Options().Contains(frMatchCase) ? sel == d->FindText() : SameText(sel, d->FindText());
  };
  TFindOptions pressed = d->Options();
  // The flags say which button was pressed this time.
  TFindOptions rest = pressed;
  // Both button flags are cleared on the dialog, so that on the next press the flag present is the
  // one for the button just pressed.
  rest.Exclude(frReplace);
  rest.Exclude(frReplaceAll);
  d->SetOptions(rest);
  if (pressed.Contains(frReplaceAll)) {
    bool any = false;
    FEdit->SetSelStart(0);
    // Each match is selected by Search and then overwritten with the replace text. The loop
    // continues from the current selection until Search finds nothing more.
    while (Search(FEdit, false)) {
      FEdit->SetSelText(d->ReplaceText());
      any = true;
    }
    if (!any) OnFindFailed(this);
    return;
  }
  // The current selection is replaced only when it is itself a match, and then the next match is
  // selected; finding none fires OnFindFailed.
  if (selectionMatches()) FEdit->SetSelText(d->ReplaceText());
  if (!Search(FEdit, false)) OnFindFailed(this);
}

TSearchFindNext::~TSearchFindNext() {
  Destroying();
  if (FSearchFind) FSearchFind->RemoveFreeNotification(this);
}

// Moves the free-notification link to the new Find action; Notification clears FSearchFind if that
// action is destroyed first.
void TSearchFindNext::SetSearchFind(TSearchFind* v) {
  if (FSearchFind == v) return;
  if (FSearchFind) FSearchFind->RemoveFreeNotification(this);
  FSearchFind = v;
  if (v) v->FreeNotification(this);
}

void TSearchFindNext::Notification(TComponent* component, TOperation operation) {
  TAction::Notification(component, operation);
  if (operation == opRemove && component == FSearchFind) FSearchFind = nullptr;
}

bool TSearchFindNext::HandlesTarget(TObject* target) {
  auto* e = dynamic_cast<TCustomEdit*>(target);
  return e && e->Focused();
}

void TSearchFindNext::UpdateTarget(TObject*) {
  // Enabled only with a linked Find action whose dialog already has search text to repeat.
  SetEnabled(FSearchFind && !SearchFind()->Dialog()->FindText().empty());
}

void TSearchFindNext::ExecuteTarget(TObject* target) {
  if (!FSearchFind) return;
  // Repeats the linked action's search with its dialog text and options, starting from the current
  // selection. On failure, the linked action's OnFindFailed fires with that action as the sender.
  if (!SearchFind()->Search(dynamic_cast<TCustomEdit*>(target), false)) SearchFind()->OnFindFailed(SearchFind());
}

// ---- Registration ------------------------------------------------------------------------------------------------
void RegisterStandardActionClasses() {
  // The static flag makes repeated calls do nothing. It is set before registering, so a call
  // reached from inside the registration also returns at once.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterStdActnsClasses();  // the edit actions
  RegisterClasses({
      THelpContents::StaticClass(), THelpTopicSearch::StaticClass(), THelpOnHelp::StaticClass(),
      THelpContextAction::StaticClass(), TWindowClose::StaticClass(), TWindowCascade::StaticClass(),
      TWindowTileHorizontal::StaticClass(), TWindowTileVertical::StaticClass(), TWindowMinimizeAll::StaticClass(),
      TWindowArrange::StaticClass(), TFileOpen::StaticClass(), TFileOpenWith::StaticClass(), TFileSaveAs::StaticClass(),
      TFilePrintSetup::StaticClass(), TFilePageSetup::StaticClass(), TFileExit::StaticClass(), TFileRun::StaticClass(),
      TBrowseForFolder::StaticClass(), TColorSelect::StaticClass(), TFontEdit::StaticClass(), TOpenPicture::StaticClass(),
      TSavePicture::StaticClass(), TPrintDlg::StaticClass(), TSearchFind::StaticClass(), TSearchReplace::StaticClass(),
      TSearchFindFirst::StaticClass(), TSearchFindNext::StaticClass(), TRichEditBold::StaticClass(),
      TRichEditItalic::StaticClass(), TRichEditUnderline::StaticClass(), TRichEditStrikeOut::StaticClass(),
      TRichEditBullets::StaticClass(), TRichEditAlignLeft::StaticClass(), TRichEditAlignRight::StaticClass(),
      TRichEditAlignCenter::StaticClass(), TNextTab::StaticClass(), TPreviousTab::StaticClass(), TBrowseURL::StaticClass(),
      TDownLoadURL::StaticClass(), TSendMail::StaticClass(), TListControlSelectAll::StaticClass(),
      TListControlClearSelection::StaticClass(), TListControlDeleteSelection::StaticClass(),
      TListControlCopySelection::StaticClass(), TListControlMoveSelection::StaticClass()});
}
