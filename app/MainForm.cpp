/*
 * Implements the main window: it reads its layout from a resource, hosts the palette and the
 * object tree, and keeps one design page per document in PageControl1. File actions go through
 * AddDesignPage, QuerySavePages, SaveFrame and CloseAllPages. Read errors from Open and Merge all
 * go to FormReadError, whose "All" answer is kept in FIgnoreAllReadErrors. A designer listener
 * passes keys the designers leave unused to the window's shortcuts. Crash recovery offers
 * documents left over from an earlier run, then lets a monitor take this run's pages, and
 * EndRecovery removes the session on a clean close.
 */
#include "app/MainForm.h"

#include <memory>

#include "app/DsnFrm.h"
#include "app/Recovery.h"
#include "app/RunForm.h"
#include "commands/DesignerActions.h"
#include "designer/FormDesigner.h"
#include "designer/FormFilesDesigner.h"
#include "formfiles/FormFiles.h"
#include "objtree/ObjTreeFrame.h"
#include "palette/PaletteTab.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "platform/ui/stdctrls/StdCtrls.h"
#include "registry/DesignerManager.h"
#include "registry/PackageMng.h"

// The layout read in the constructor fills these fields and binds these handlers by name, so a
// name here must match the name in the layout.
IMPLEMENT_CLASS(TSDIForm) {
  b.Field<&TSDIForm::ControlBar1>("ControlBar1");
  b.Field<&TSDIForm::ToolBar1>("ToolBar1");
  b.Field<&TSDIForm::ToolBar2>("ToolBar2");
  b.Field<&TSDIForm::ToolBar3>("ToolBar3");
  b.Field<&TSDIForm::PaletteTab1>("PaletteTab1");
  b.Field<&TSDIForm::PageControl2>("PageControl2");
  b.Field<&TSDIForm::TabSheet1>("TabSheet1");
  b.Field<&TSDIForm::TabSheet2>("TabSheet2");
  b.Field<&TSDIForm::TabSheet3>("TabSheet3");
  b.Field<&TSDIForm::ObjectInspector>("ObjectInspector");
  b.Field<&TSDIForm::ObjectTreeFrame1>("ObjectTreeFrame1");
  b.Field<&TSDIForm::PaletteFrame1>("PaletteFrame1");
  b.Field<&TSDIForm::Splitter1>("Splitter1");
  b.Field<&TSDIForm::PageControl1>("PageControl1");
  b.Field<&TSDIForm::MainMenu1>("MainMenu1");
  b.Field<&TSDIForm::ActionList1>("ActionList1");
  b.Field<&TSDIForm::ImageList1>("ImageList1");
  b.Field<&TSDIForm::OD>("OD");
  b.Field<&TSDIForm::SD>("SD");
  b.Field<&TSDIForm::Exit1>("Exit1");
  b.Field<&TSDIForm::FileNew>("FileNew");
  b.Field<&TSDIForm::FileOpen>("FileOpen");
  b.Field<&TSDIForm::FileSave>("FileSave");
  b.Field<&TSDIForm::FileMerge>("FileMerge");
  b.Field<&TSDIForm::FileClose>("FileClose");
  b.Field<&TSDIForm::FileCloseAll>("FileCloseAll");
  b.Field<&TSDIForm::DesignMode>("DesignMode");
  b.Field<&TSDIForm::DsnAbout>("DsnAbout");
  b.Field<&TSDIForm::actBDSStyle>("actBDSStyle");
  b.Field<&TSDIForm::actReadOnly>("actReadOnly");
  b.Field<&TSDIForm::dsnAlignToGrid1>("dsnAlignToGrid1");
  b.Field<&TSDIForm::dsnBringToFront1>("dsnBringToFront1");
  b.Field<&TSDIForm::dsnSendToBack1>("dsnSendToBack1");
  b.Field<&TSDIForm::dsnAlignmentDlg1>("dsnAlignmentDlg1");
  b.Field<&TSDIForm::dsnSizeDlg1>("dsnSizeDlg1");
  b.Field<&TSDIForm::dsnScale1>("dsnScale1");
  b.Field<&TSDIForm::dsnTabOrderDlg1>("dsnTabOrderDlg1");
  b.Field<&TSDIForm::dsnCreationOrderDlg1>("dsnCreationOrderDlg1");
  b.Field<&TSDIForm::dsnFlipChildrenAll1>("dsnFlipChildrenAll1");
  b.Field<&TSDIForm::dsnFlipChildren1>("dsnFlipChildren1");
  b.Field<&TSDIForm::dsnCopy1>("dsnCopy1");
  b.Field<&TSDIForm::dsnCut1>("dsnCut1");
  b.Field<&TSDIForm::dsnDelete1>("dsnDelete1");
  b.Field<&TSDIForm::dsnPaste1>("dsnPaste1");
  b.Field<&TSDIForm::dsnLockControls1>("dsnLockControls1");
  b.Field<&TSDIForm::dsnSelectAll1>("dsnSelectAll1");
  b.Field<&TSDIForm::dsnUndo1>("dsnUndo1");
  b.Field<&TSDIForm::dsnRedo1>("dsnRedo1");
  b.Field<&TSDIForm::dsnTextEditMode1>("dsnTextEditMode1");
  b.Field<&TSDIForm::dsnGroupControls1>("dsnGroupControls1");
  b.Field<&TSDIForm::dsnUngroupControls1>("dsnUngroupControls1");
  b.Field<&TSDIForm::dsnShowTabOrder1>("dsnShowTabOrder1");

  b.Method<&TSDIForm::FormCreate>("FormCreate", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::FormClose>("FormClose", TypeInfo_TCloseEvent);
  b.Method<&TSDIForm::ControlBar1BandMove>("ControlBar1BandMove", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::PageControl1Change>("PageControl1Change", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::Exit1Click>("Exit1Click", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::InspectorOptions1Click>("InspectorOptions1Click", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::CustomizePalette1Click>("CustomizePalette1Click", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::Designeroptions1Click>("Designeroptions1Click", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::FileNewExecute>("FileNewExecute", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::FileOpenExecute>("FileOpenExecute", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::FileSaveExecute>("FileSaveExecute", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::FileSaveUpdate>("FileSaveUpdate", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::FileMergeExecute>("FileMergeExecute", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::FileCloseExecute>("FileCloseExecute", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::FileCloseAllExecute>("FileCloseAllExecute", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::FileCloseUpdate>("FileCloseUpdate", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::DesignModeExecute>("DesignModeExecute", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::DesignModeUpdate>("DesignModeUpdate", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::DsnAboutExecute>("DsnAboutExecute", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::actBDSStyleExecute>("actBDSStyleExecute", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::actBDSStyleUpdate>("actBDSStyleUpdate", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::actReadOnlyExecute>("actReadOnlyExecute", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::actReadOnlyUpdate>("actReadOnlyUpdate", TypeInfo_TNotifyEvent);
}

namespace {

// File-scope counter shared by every main window: the first New gives Form1 and leaves 2 here.
Integer GNewFormCounter = 1;

// Keys pressed on a designed form go to its designer, not to the window's
// shortcut handling; the designer hands on what it did not use, and the
// main window's shortcuts (Undo, Redo, Select All ...) are looked up here.
class TDesignerShortCuts : public IDesignerHostListener {
 public:
  explicit TDesignerShortCuts(TSDIForm* main) : FMain(main) {}
  void ActiveDesignerChanged() override {}
  bool GetGlobalComponents(TComponent*, std::vector<TComponent*>&) override { return false; }
  void DesignerKeyDown(IDesigner*, Word& key, TShiftState shift) override {
    // Zeroing the key marks it as used by the window's shortcut.
    if (FMain->IsShortCut(key, shift)) key = 0;
  }
  void DesignerKeyPress(IDesigner*, WideChar&) override {}
  bool GetWorkspaceOrigin(TPoint&) override { return false; }
  void RegisterComponent(TClass, String&, bool&) override {}

 private:
  TSDIForm* FMain;
};

}  // namespace

// The layout is read first because the steps after it use fields that the read fills (ImageList1,
// PaletteTab1, ObjectTreeFrame1). The palette and the object tree are owned by this window and
// placed inside those hosts.
TSDIForm::TSDIForm(TComponent* owner) : TForm(owner) {
  TResourceStream layout("MAINWINDOW", RT_RCDATA);
  ReadFormFromStream(layout, this, nullptr, {}, {});
  ImageList1->GetResource("MAINIMAGES", 16, clFuchsia);
  // The tabbed component palette fills its band.
  FPalette = new TPaletteTab(this);
  FPalette->SetAlign(alClient);
  FPalette->SetParent(PaletteTab1);
  TPalettePanel* buttons = FPalette->PalettePanel();
  buttons->SetButtonWidth(28);
  buttons->SetButtonHeight(28);
  buttons->Margins()->SetLeft(12);
  buttons->SetDragImageType(cdiIcon);
  buttons->SetShowHint(true);
  FShortCuts = std::make_unique<TDesignerShortCuts>(this);
  DesignerManager()->AddListener(FShortCuts.get());
  // The object tree fills the "Object Tree" page.
  FObjectTree = new TObjectTreeFrame(this);
  FObjectTree->SetName("ObjectTreeFrame");
  FObjectTree->SetAlign(alClient);
  FObjectTree->SetParent(ObjectTreeFrame1);
  TDesignerObjTree* tree = FObjectTree->ObjectTree();
  tree->SetDragMode(dmAutomatic);
  tree->SetIndent(19);
  tree->SetReadOnly(true);
  tree->SetSortType(stNone);
}

// The listener is removed before FShortCuts is destroyed with the other members. CloseAllPages
// runs only when the layout created PageControl1.
TSDIForm::~TSDIForm() {
  // The pages go while the page control still exists; their frames free
  // the designed forms.
  DesignerManager()->RemoveListener(FShortCuts.get());
  if (PageControl1) CloseAllPages();
  EndRecovery();
}

// A clean end: this run's recovery files go.
void TSDIForm::EndRecovery() {
  FRecoveryMonitor.reset();
  if (FRecoveryFolder) FRecoveryFolder->RemoveSession();
}

// Returns the number that the next New will use.
Integer TSDIForm::NewFormCounter() {
  return GNewFormCounter;
}

// A page's frame is the first control of its tab sheet; the result is null when there is no page
// control, no active page, a page with no controls, or a first control that is not a design frame.
TFrmDsnEdit* TSDIForm::ActiveFrame() const {
  TTabSheet* sheet = PageControl1 ? PageControl1->ActivePage() : nullptr;
  if (!sheet || sheet->ControlCount() == 0) return nullptr;
  return dynamic_cast<TFrmDsnEdit*>(sheet->Controls(0));
}

TFrmDsnEdit* TSDIForm::FrameOf(TTabSheet* sheet) {
  if (!sheet || sheet->ControlCount() == 0) return nullptr;
  return dynamic_cast<TFrmDsnEdit*>(sheet->Controls(0));
}

TzFormDesigner* TSDIForm::ActivePageDesigner() const {
  TFrmDsnEdit* frame = ActiveFrame();
  return frame ? frame->FormDesigner : nullptr;
}

// For any other object nothing is created and the object is not freed. Otherwise the sheet is
// owned by this window and captioned with the root's name. The frame has no owner and lives inside
// the sheet, so deleting the page frees the frame, which frees the form.
TFrmDsnEdit* TSDIForm::AddDesignPage(TComponent* form) {
  // Forms, frames and data modules are designed on pages.
  if (!dynamic_cast<TCustomForm*>(form) && !dynamic_cast<TCustomFrame*>(form) &&
      !dynamic_cast<TDataModule*>(form))
    return nullptr;
  auto* sheet = new TTabSheet(this);
  sheet->SetCaption(form->Name());
  sheet->SetPageControl(PageControl1);
  auto* frame = new TFrmDsnEdit(nullptr);
  frame->SetAlign(alClient);
  frame->SetParent(sheet);
  frame->DesignForm(form);
  PageControl1->SetActivePage(sheet);
  return frame;
}

// Yes ignores this error; All ignores it and every later one without asking; No or closing the
// dialog leaves handled false. OpenFormFile clears the flag before each read; FileMergeExecute
// does not.
void TSDIForm::FormReadError(TReader&, const String& message, bool& handled) {
  handled = FIgnoreAllReadErrors;
  if (handled) return;
  switch (MessageDlg(message + "\n" + "Ignore this error?", mtError,
                     TMsgDlgButtons{mbYes, mbNo, mbAll})) {
    case mrYes:
      handled = true;
      break;
    case mrAll:
      handled = true;
      FIgnoreAllReadErrors = true;
      break;
    default:
      break;
  }
}

// ---- Window
// ------------------------------------------------------------------------------------------
void TSDIForm::FormCreate(TObject*) {
  // Lays the bands out again so that the palette band takes its place.
  ControlBar1->SetAlign(alNone);
  // Switching the alignment away and back makes the bar lay out again, and the band-move handler
  // then stretches the palette band.
  ControlBar1->SetAlign(alTop);
  ControlBar1BandMove(PaletteTab1);
}

// caFree frees the window. The pages close without asking here because CloseQuery has asked
// already.
void TSDIForm::FormClose(TObject*, TCloseAction& action) {
  action = caFree;
  CloseAllPages();
  // The program may end before the window is freed.
  EndRecovery();
}

// The inherited query runs first; the sheets are gathered into a list and asked about together.
bool TSDIForm::CloseQuery() {
  if (!TForm::CloseQuery()) return false;
  std::vector<TTabSheet*> sheets;
  for (Integer i = 0; i < PageControl1->PageCount(); ++i) sheets.push_back(PageControl1->Pages(i));
  return QuerySavePages(sheets);
}

// Pages that have no design frame, or whose designer is unmodified, are skipped. Each remaining
// page is brought to the front before its question. The name shown is the file name, or the tab
// caption for a form never saved. Yes followed by a cancelled save dialog stops the command, as
// Cancel does. For example, with three pages where only the second is modified, answering No
// returns true.
bool TSDIForm::QuerySavePages(const std::vector<TTabSheet*>& sheets) {
  for (TTabSheet* sheet : sheets) {
    TFrmDsnEdit* frame = FrameOf(sheet);
    if (!frame || !frame->FormDesigner->IsModified()) continue;
    PageControl1->SetActivePage(sheet);
    String name = frame->FileName().empty() ? sheet->Caption() : frame->FileName();
    switch (MessageDlg("Save changes to \"" + name + "\"?", mtConfirmation, mbYesNoCancel)) {
      case mrYes:
        if (!SaveFrame(frame)) return false;
        break;
      case mrNo:
        break;
      default:
        return false;
    }
  }
  return true;
}

// Only a move of the palette band counts; it is stretched to the bar's right edge. With a client
// width of 800 and a band left of 200, its width becomes 600.
void TSDIForm::ControlBar1BandMove(TObject* sender) {
  if (sender != PaletteTab1) return;
  PaletteTab1->SetWidth(ControlBar1->ClientWidth() - PaletteTab1->Left());
}

// Only an active designer becomes the manager's current designer; otherwise the current designer
// is kept.
void TSDIForm::PageControl1Change(TObject*) {
  TzFormDesigner* designer = ActivePageDesigner();
  if (designer && designer->Active()) DesignerManager()->SetCurrentDesigner(designer);
}

void TSDIForm::Exit1Click(TObject*) {
  Close();
}

// The object inspector, its options dialog and the designer options dialog
// come with their own libraries; until then these entries do nothing.
void TSDIForm::InspectorOptions1Click(TObject*) {}

// Opens the package manager's dialog for customizing the palette.
void TSDIForm::CustomizePalette1Click(TObject*) {
  PackageMng()->ShowCustomizeDialog();
}

void TSDIForm::Designeroptions1Click(TObject*) {}

// ---- File actions
// ------------------------------------------------------------------------------------
void TSDIForm::FileNewExecute(TObject*) {
  auto* form = new TForm(nullptr);
  form->SetControlStyle(form->ControlStyle() + csDisplayDragImage);
  form->SetName("Form" + IntToStr(GNewFormCounter));
  ++GNewFormCounter;
  AddDesignPage(form);
}

// Nothing happens when the open dialog is cancelled.
void TSDIForm::FileOpenExecute(TObject*) {
  if (OD->Execute()) OpenFormFile(OD->FileName());
}

// The flag is cleared so that an earlier "All" does not carry over into this file. Any
// std::exception makes the result false, and nothing is added. The root from ReadFormDocument is
// always a form, frame or data module, so AddDesignPage returns a frame. The form is released
// before DesignDocument, which then keeps only the file name, the style and the events.
bool TSDIForm::OpenFormFile(const String& fileName) {
  FIgnoreAllReadErrors = false;
  std::unique_ptr<TFormDocument> document;
  try {
    document =
        ReadFormDocument(fileName, [this](TReader& reader, const String& message, bool& handled) {
          FormReadError(reader, message, handled);
        });
  } catch (const std::exception&) {
    // Failures end Open silently: the read-error question was the message.
    return false;
  }
  TFrmDsnEdit* frame = AddDesignPage(document->Form.release());
  frame->DesignDocument(*document);
  return true;
}

void TSDIForm::FileSaveExecute(TObject*) {
  if (TFrmDsnEdit* frame = ActiveFrame()) SaveFrame(frame);
}

// The save dialog starts in the folder before the last '/': "dir/Form1.txt" gives "dir", and a
// name with no slash gives an empty folder. A successful save clears Modified.
bool TSDIForm::SaveFrame(TFrmDsnEdit* frame) {
  if (!frame->FormDesigner) return false;
  // Save starts where the page's file is, under its name.
  String file = frame->FileName();
  std::size_t slash = file.rfind('/');
  SD->SetInitialDir(slash == String::npos ? String() : file.substr(0, slash));
  SD->SetFileName(file);
  if (!SD->Execute()) return false;
  frame->SaveDocument(SD->FileName());
  frame->FormDesigner->SetModified(false);
  return true;
}

// The save action is enabled whenever at least one page exists.
void TSDIForm::FileSaveUpdate(TObject* sender) {
  static_cast<TAction*>(sender)->SetEnabled(PageControl1->PageCount() > 0);
}

// Nothing happens without an active designer or when the open dialog is cancelled; read errors
// from the merge are asked about as they are in Open.
void TSDIForm::FileMergeExecute(TObject*) {
  TzFormDesigner* designer = ActivePageDesigner();
  if (!designer) return;
  if (!OD->Execute()) return;
  MergeFileIntoDesigner(OD->FileName(), designer,
                        [this](TReader& reader, const String& message, bool& handled) {
                          FormReadError(reader, message, handled);
                        });
}

// The index is taken before the sheet is deleted, and the page at that index is shown next, or the
// first page when the index has run past the end. With three pages, closing index 2 leaves a count
// of 2, so page 0 is shown; closing index 0 shows the former second page.
void TSDIForm::FileCloseExecute(TObject*) {
  TTabSheet* sheet = PageControl1->ActivePage();
  if (!sheet || !QuerySavePages({sheet})) return;
  Integer index = sheet->PageIndex();
  delete sheet;
  Integer count = PageControl1->PageCount();
  if (count > 0) PageControl1->SetActivePage(PageControl1->Pages(index < count ? index : 0));
}

// The pages are closed only when every save question went through.
void TSDIForm::FileCloseAllExecute(TObject*) {
  std::vector<TTabSheet*> sheets;
  for (Integer i = 0; i < PageControl1->PageCount(); ++i) sheets.push_back(PageControl1->Pages(i));
  if (QuerySavePages(sheets)) CloseAllPages();
}

// Deletes from the last page down, so the indices still to be visited stay valid while pages go;
// nothing is asked.
void TSDIForm::CloseAllPages() {
  for (Integer i = PageControl1->PageCount() - 1; i >= 0; --i) delete PageControl1->Pages(i);
}

void TSDIForm::FileCloseUpdate(TObject* sender) {
  static_cast<TAction*>(sender)->SetEnabled(PageControl1->PageCount() > 0);
}

// ---- Design mode: a copy of the current form as a plain window
// ----------------------------------------
// The copy belongs to the page (its tab sheet owns it), so Close, Close All
// and the end of the program take it away; a page runs one copy at a time,
// and running again replaces it with a copy of the current design.
void TSDIForm::DesignModeExecute(TObject*) {
  TzFormDesigner* designer = ActivePageDesigner();
  if (!designer || !designer->Active()) return;
  TTabSheet* sheet = PageControl1->ActivePage();
  TMemoryStream stream;
  WriteDesignerToStream(stream, designer, false);
  delete TRunForm::FindIn(sheet);
  stream.SetPosition(0);
  TRunForm* runForm = TRunForm::CreateFromStream(sheet, stream);
  // A copy of a designed form reads Visible = True, which only records the
  // flag while loading; showing needs the change from hidden to shown.
  runForm->SetVisible(false);
  runForm->Show();
}

void TSDIForm::DesignModeUpdate(TObject* sender) {
  static_cast<TAction*>(sender)->SetEnabled(PageControl1->PageCount() > 0);
}

// The unique_ptr frees the dialog, and the labels and button it owns, once ShowModal returns; the
// button's modal result closes the dialog.
void TSDIForm::DsnAboutExecute(TObject*) {
  std::unique_ptr<TForm> about(new TForm(nullptr));
  about->SetCaption("About");
  about->SetBorderStyle(bsDialog);
  about->SetClientWidth(300);
  about->SetClientHeight(120);
  about->SetPosition(poMainFormCenter);
  auto* title = new TLabel(about.get());
  title->SetParent(about.get());
  title->SetBounds(16, 16, 268, 16);
  title->SetCaption("Korvex Form Designer Pro");
  auto* note = new TLabel(about.get());
  note->SetParent(about.get());
  note->SetBounds(16, 40, 268, 16);
  note->SetCaption("A visual designer of window forms.");
  auto* ok = new TButton(about.get());
  ok->SetParent(about.get());
  ok->SetBounds(112, 80, 75, 25);
  ok->SetCaption("OK");
  ok->SetModalResult(mrOk);
  ok->SetDefault(true);
  about->ShowModal();
}

// ---- Designer settings
// ---------------------------------------------------------------------------------
void TSDIForm::actBDSStyleExecute(TObject*) {
  if (TzFormDesigner* designer = ActivePageDesigner()) designer->SetBDSStyle(!designer->BDSStyle());
}

void TSDIForm::actBDSStyleUpdate(TObject* sender) {
  auto* action = static_cast<TAction*>(sender);
  TzFormDesigner* designer = ActivePageDesigner();
  action->SetEnabled(designer != nullptr);
  if (designer) action->SetChecked(designer->BDSStyle());
}

// Flips the active designer's read-only state; nothing happens without an active designer.
void TSDIForm::actReadOnlyExecute(TObject*) {
  TzFormDesigner* designer = ActivePageDesigner();
  if (!designer) return;
  designer->SetReadOnly(!designer->ReadOnly());
  // The object inspector follows the designer's ReadOnly once it exists.
}

void TSDIForm::actReadOnlyUpdate(TObject* sender) {
  auto* action = static_cast<TAction*>(sender);
  TzFormDesigner* designer = ActivePageDesigner();
  action->SetEnabled(designer != nullptr);
  if (designer) action->SetChecked(designer->ReadOnly());
}

// ---- Designer actions: they work on the designer manager's current designer
// --------------------------
void RegisterMainWindowClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterDsnFrmClasses();
  RegisterDesignerActionClasses();
  RegisterClass(TSDIForm::StaticClass());
  // The live forms are the application's top-level components: a form read
  // from a file takes a name that none of them has (Form1_1 beside Form1).
  RegisterFindGlobalComponent([](const String& name) -> TComponent* {
    if (name.empty()) return nullptr;
    for (Integer i = 0; i < Screen->FormCount(); ++i)
      if (SameText(Screen->Forms(i)->Name(), name)) return Screen->Forms(i);
    return nullptr;
  });
}

// ---- Crash recovery
// ------------------------------------------------------------------------------------------
void TSDIForm::StartRecovery(const String& base) {
  FRecoveryFolder = std::make_unique<TRecoveryFolder>(base);
  try {
    FRecoveryFolder->OpenSession();
  } catch (const std::exception& e) {
    MessageDlg(String(e.what()) + "\nUnsaved changes cannot be recovered after a crash.", mtWarning,
               TMsgDlgButtons{mbOK});
    FRecoveryFolder.reset();
    return;
  }
  RecoverDocuments(*FRecoveryFolder);
  FRecoveryMonitor =
      std::make_unique<TRecoveryMonitor>(nullptr, FRecoveryFolder->SessionPath(), [this] {
        std::vector<TRecoveryDocument> documents;
        for (Integer i = 0; i < PageControl1->PageCount(); ++i)
          if (TFrmDsnEdit* frame = FrameOf(PageControl1->Pages(i)))
            documents.push_back({frame->FormDesigner, frame->FileName()});
        return documents;
      });
}

// Every leftover file is read first, and files that fail are set aside. One question then covers
// all readable documents. Each document is read into a new TForm. A restored page takes back its
// file name and is marked modified, so closing it asks to save. Yes and No both discard the
// recovery file once it has been dealt with.
void TSDIForm::RecoverDocuments(TRecoveryFolder& folder) {
  // A file that cannot be read is reported and moved out of the way.
  auto SetAside = [&folder](const String& file, const String& reason) {
    String aside = folder.SetAside(file);
    MessageDlg("The recovery file \"" + file + "\" cannot be read and was set aside as \"" + aside +
                   "\".\n" + reason,
               mtWarning, TMsgDlgButtons{mbOK});
  };
  std::vector<String> files;
  std::vector<TRecoveredDocument> documents;
  for (const String& file : folder.LeftOverFiles()) {
    try {
      documents.push_back(ReadRecoveryFile(file));
      files.push_back(file);
    } catch (const std::exception& e) {
      SetAside(file, e.what());
    }
  }
  if (documents.empty()) return;
  String list;
  for (const TRecoveredDocument& doc : documents)
    list += "\n" + (doc.FileName.empty() ? String("(a new form, never saved)") : doc.FileName);
  bool restore =
      MessageDlg(
          "Korvex Form Designer Pro did not close properly. Restore the unsaved documents?\n" +
              list,
          mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) == mrYes;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    if (restore) {
      auto form = std::make_unique<TForm>(nullptr);
      try {
        TMemoryStream stream;
        stream.WriteBuffer(documents[i].Form.data(), static_cast<Int64>(documents[i].Form.size()));
        stream.SetPosition(0);
        ReadFormFromStream(stream, form.get(), nullptr, {}, {});
      } catch (const std::exception& e) {
        // continue skips the Discard below, because the file has just been set aside.
        SetAside(files[i], e.what());
        continue;
      }
      TFrmDsnEdit* frame = AddDesignPage(form.release());
      TStringList events;
      for (const String& line : documents[i].Events) events.Add(line);
      frame->FormDesigner->SetEventStore(&events);
      frame->SetFileName(documents[i].FileName);
      frame->FormDesigner->SetModified(true);
    }
    TRecoveryFolder::Discard(files[i]);
  }
}
