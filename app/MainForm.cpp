#include "app/MainForm.h"

#include <memory>

#include "app/DsnFrm.h"
#include "formfiles/FormFiles.h"
#include "designer/FormFilesDesigner.h"
#include "designer/FormDesigner.h"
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
  b.Method<&TSDIForm::DesignerActionExecute>("DesignerActionExecute", TypeInfo_TNotifyEvent);
  b.Method<&TSDIForm::DesignerActionUpdate>("DesignerActionUpdate", TypeInfo_TNotifyEvent);
}

namespace {

Integer GNewFormCounter = 1;

// The run copy of Design mode frees itself when closed (it does not close
// the document pages as the main window's own close handler would).
class TRunFormCloser : public TObject {
 public:
  void Close(TObject*, TCloseAction& action) { action = caFree; }
};
TRunFormCloser GRunFormCloser;

// What a designer action does until the designer commands bring their own
// action classes.
enum class TDsnKind { Layout, SelLayout, Edit, Lock, TextEdit, Group, Ungroup, ShowTabOrder };
struct TDsnRule {
  TAction* TSDIForm::*Field;
  TDsnKind Kind;
  Integer Code;  // layout command or edit action code
};

const TDsnRule kDsnRules[] = {
    {&TSDIForm::dsnAlignToGrid1, TDsnKind::SelLayout, lcAlignToGrid},
    {&TSDIForm::dsnBringToFront1, TDsnKind::SelLayout, lcBringToFront},
    {&TSDIForm::dsnSendToBack1, TDsnKind::SelLayout, lcSendToBack},
    {&TSDIForm::dsnAlignmentDlg1, TDsnKind::SelLayout, lcAlignDialog},
    {&TSDIForm::dsnSizeDlg1, TDsnKind::SelLayout, lcSizeDialog},
    {&TSDIForm::dsnScale1, TDsnKind::Layout, lcScaleDialog},
    {&TSDIForm::dsnTabOrderDlg1, TDsnKind::Layout, lcTabOrderDialog},
    {&TSDIForm::dsnCreationOrderDlg1, TDsnKind::Layout, lcCreationOrderDialog},
    {&TSDIForm::dsnFlipChildrenAll1, TDsnKind::Layout, lcFlipAll},
    {&TSDIForm::dsnFlipChildren1, TDsnKind::Layout, lcFlipSelected},
    {&TSDIForm::dsnUndo1, TDsnKind::Edit, eaUndo},
    {&TSDIForm::dsnRedo1, TDsnKind::Edit, eaRedo},
    {&TSDIForm::dsnCut1, TDsnKind::Edit, eaCut},
    {&TSDIForm::dsnCopy1, TDsnKind::Edit, eaCopy},
    {&TSDIForm::dsnPaste1, TDsnKind::Edit, eaPaste},
    {&TSDIForm::dsnDelete1, TDsnKind::Edit, eaDelete},
    {&TSDIForm::dsnSelectAll1, TDsnKind::Edit, eaSelectAll},
    {&TSDIForm::dsnLockControls1, TDsnKind::Lock, 0},
    {&TSDIForm::dsnTextEditMode1, TDsnKind::TextEdit, 0},
    {&TSDIForm::dsnGroupControls1, TDsnKind::Group, 0},
    {&TSDIForm::dsnUngroupControls1, TDsnKind::Ungroup, 0},
    {&TSDIForm::dsnShowTabOrder1, TDsnKind::ShowTabOrder, 0},
};

TEditStateFlag EditFlag(Integer code) {
  switch (code) {
    case eaUndo:
      return esCanUndo;
    case eaRedo:
      return esCanRedo;
    case eaCut:
      return esCanCut;
    case eaCopy:
      return esCanCopy;
    case eaPaste:
      return esCanPaste;
    case eaDelete:
      return esCanDelete;
    default:
      return esCanSelectAll;
  }
}

TzFormDesigner* CurrentDesigner() {
  try {
    return DesignerFromInterface(nullptr);
  } catch (const EInvalidCast&) {
    return nullptr;
  }
}

}  // namespace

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
}

TSDIForm::~TSDIForm() {
  // The pages go while the page control still exists; their frames free
  // the designed forms.
  if (PageControl1) FileCloseAllExecute(this);
}

Integer TSDIForm::NewFormCounter() {
  return GNewFormCounter;
}

TFrmDsnEdit* TSDIForm::ActiveFrame() const {
  TTabSheet* sheet = PageControl1 ? PageControl1->ActivePage() : nullptr;
  if (!sheet || sheet->ControlCount() == 0) return nullptr;
  return dynamic_cast<TFrmDsnEdit*>(sheet->Controls(0));
}

TzFormDesigner* TSDIForm::ActivePageDesigner() const {
  TFrmDsnEdit* frame = ActiveFrame();
  return frame ? frame->FormDesigner : nullptr;
}

TFrmDsnEdit* TSDIForm::AddDesignPage(TComponent* form) {
  if (!dynamic_cast<TCustomForm*>(form)) return nullptr;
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
  ControlBar1->SetAlign(alTop);
  ControlBar1BandMove(PaletteTab1);
}

void TSDIForm::FormClose(TObject*, TCloseAction& action) {
  action = caFree;
  FileCloseAllExecute(this);
}

void TSDIForm::ControlBar1BandMove(TObject* sender) {
  if (sender != PaletteTab1) return;
  PaletteTab1->SetWidth(ControlBar1->ClientWidth() - PaletteTab1->Left());
}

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

void TSDIForm::FileOpenExecute(TObject*) {
  if (OD->Execute()) OpenFormFile(OD->FileName());
}

bool TSDIForm::OpenFormFile(const String& fileName) {
  FIgnoreAllReadErrors = false;
  auto form = std::make_unique<TForm>(nullptr);
  auto events = std::make_unique<TStringList>();
  try {
    ReadFormFromFile(fileName, form.get(), events.get(), {},
                     [this](TReader& reader, const String& message, bool& handled) {
                       FormReadError(reader, message, handled);
                     });
  } catch (const std::exception&) {
    // Failures end Open silently: the read-error question was the message.
    return false;
  }
  TFrmDsnEdit* frame = AddDesignPage(form.release());
  frame->FormDesigner->SetEventStore(events.get());
  return true;
}

void TSDIForm::FileSaveExecute(TObject*) {
  TzFormDesigner* designer = ActivePageDesigner();
  if (!designer) return;
  if (!SD->Execute()) return;
  SaveDesignerToFile(SD->FileName(), designer, true);
}

void TSDIForm::FileSaveUpdate(TObject* sender) {
  static_cast<TAction*>(sender)->SetEnabled(PageControl1->PageCount() > 0);
}

void TSDIForm::FileMergeExecute(TObject*) {
  TzFormDesigner* designer = ActivePageDesigner();
  if (!designer) return;
  if (!OD->Execute()) return;
  MergeFileIntoDesigner(OD->FileName(), designer,
                        [this](TReader& reader, const String& message, bool& handled) {
                          FormReadError(reader, message, handled);
                        });
}

void TSDIForm::FileCloseExecute(TObject*) {
  TTabSheet* sheet = PageControl1->ActivePage();
  if (!sheet) return;
  Integer index = sheet->PageIndex();
  delete sheet;
  Integer count = PageControl1->PageCount();
  if (count > 0) PageControl1->SetActivePage(PageControl1->Pages(index < count ? index : 0));
}

void TSDIForm::FileCloseAllExecute(TObject*) {
  for (Integer i = PageControl1->PageCount() - 1; i >= 0; --i) delete PageControl1->Pages(i);
}

void TSDIForm::FileCloseUpdate(TObject* sender) {
  static_cast<TAction*>(sender)->SetEnabled(PageControl1->PageCount() > 0);
}

// ---- Design mode: a copy of the current form as a plain window
// ----------------------------------------
void TSDIForm::DesignModeExecute(TObject*) {
  TzFormDesigner* designer = ActivePageDesigner();
  if (!designer || !designer->Active()) return;
  TMemoryStream stream;
  WriteDesignerToStream(stream, designer, false);
  auto* runForm = new TForm(this);
  runForm->OnClose.SetMethod(MakeMethod<&TRunFormCloser::Close>(&GRunFormCloser));
  stream.SetPosition(0);
  try {
    // The bindings are read into a list that is thrown away: the run copy
    // has no handlers, and a bound event must not end the run.
    TStringList bindings;
    ReadFormFromStream(stream, runForm, &bindings, {}, {});
  } catch (...) {
    delete runForm;
    throw;
  }
  // A copy of a designed form reads Visible = True, which only records the
  // flag while loading; showing needs the change from hidden to shown.
  runForm->SetVisible(false);
  runForm->Show();
}

void TSDIForm::DesignModeUpdate(TObject* sender) {
  static_cast<TAction*>(sender)->SetEnabled(PageControl1->PageCount() > 0);
}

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
void TSDIForm::DesignerActionUpdate(TObject* sender) {
  for (const TDsnRule& rule : kDsnRules) {
    TAction* action = this->*rule.Field;
    if (action != sender) continue;
    TzFormDesigner* designer = CurrentDesigner();
    bool enabled = designer != nullptr;
    if (designer) {
      size_t selected = designer->Selection().size();
      switch (rule.Kind) {
        case TDsnKind::SelLayout:
        case TDsnKind::Ungroup:
          enabled = selected >= 1;
          break;
        case TDsnKind::Group:
          enabled = selected >= 2;
          break;
        case TDsnKind::Edit:
          enabled = designer->QueryEditState().Contains(EditFlag(rule.Code));
          break;
        default:
          break;
      }
    }
    action->SetEnabled(enabled);
    if (rule.Kind == TDsnKind::Lock) action->SetChecked(designer && designer->LockControls());
    if (rule.Kind == TDsnKind::TextEdit) action->SetChecked(designer && designer->TextEditMode());
    return;
  }
}

void TSDIForm::DesignerActionExecute(TObject* sender) {
  TzFormDesigner* designer = CurrentDesigner();
  if (!designer) return;
  for (const TDsnRule& rule : kDsnRules) {
    if (this->*rule.Field != sender) continue;
    switch (rule.Kind) {
      case TDsnKind::Layout:
      case TDsnKind::SelLayout:
        designer->ExecuteLayoutCommand(rule.Code);
        break;
      case TDsnKind::Edit:
        designer->ExecuteEditAction(rule.Code);
        break;
      case TDsnKind::Lock:
        designer->SetLockControls(!designer->LockControls());
        break;
      case TDsnKind::TextEdit:
        designer->SetTextEditMode(!designer->TextEditMode());
        break;
      case TDsnKind::ShowTabOrder:
        designer->ShowTabOrderBadges();
        break;
      case TDsnKind::Group:
      case TDsnKind::Ungroup:
        break;  // control groups come with the layout commands
    }
    return;
  }
}

void RegisterMainWindowClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterDsnFrmClasses();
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
