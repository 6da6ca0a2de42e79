/*
 * Dialog forms of the layout commands, each built by its constructor from a compiled-in text form
 * file through LoadLayout, which registers the control classes first. The IMPLEMENT_CLASS blocks
 * name the fields and handlers the form reader fills in and binds. Each Execute function creates
 * its dialog without owner, shows it modally and, on OK, reads the choice back from the controls.
 * The OK handlers of the size and scale dialogs run the same reads first and keep the dialog open
 * on bad input. The order dialogs keep FOrder, a permutation of the original indices, in step with
 * the list box's lines.
 */
#include "designer/LayoutDialogs.h"

#include <algorithm>
#include <memory>

#include "formfiles/FormFiles.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/StdCtrls.h"

// Field and handler names must match those in the layout files, since the reader binds them by
// name.
IMPLEMENT_CLASS(TLayoutDialog) {
  b.Field<&TLayoutDialog::OKBtn>("OKBtn");
  b.Field<&TLayoutDialog::CancelBtn>("CancelBtn");
}

IMPLEMENT_CLASS(TAlignmentDlg) {
  b.Field<&TAlignmentDlg::HorzGroup>("HorzGroup");
  b.Field<&TAlignmentDlg::VertGroup>("VertGroup");
}

IMPLEMENT_CLASS(TSizeAdjDlg) {
  b.Field<&TSizeAdjDlg::WidthGroup>("WidthGroup");
  b.Field<&TSizeAdjDlg::HeightGroup>("HeightGroup");
  b.Field<&TSizeAdjDlg::WidthValueBtn>("WidthValueBtn");
  b.Field<&TSizeAdjDlg::HeightValueBtn>("HeightValueBtn");
  b.Field<&TSizeAdjDlg::WidthEdit>("WidthEdit");
  b.Field<&TSizeAdjDlg::HeightEdit>("HeightEdit");
  b.Method<&TSizeAdjDlg::ModeClick>("ModeClick", TypeInfo_TNotifyEvent);
  b.Method<&TSizeAdjDlg::OKBtnClick>("OKBtnClick", TypeInfo_TNotifyEvent);
  b.Method<&TSizeAdjDlg::WidthEditKeyDown>("WidthEditKeyDown", TypeInfo_TKeyEvent);
}

IMPLEMENT_CLASS(TScaleDlg) {
  b.Field<&TScaleDlg::ScaleEdit>("ScaleEdit");
  b.Method<&TScaleDlg::OKBtnClick>("OKBtnClick", TypeInfo_TNotifyEvent);
}

IMPLEMENT_CLASS(TOrderListDlg) {
  b.Field<&TOrderListDlg::ItemList>("ItemList");
  b.Field<&TOrderListDlg::UpBtn>("UpBtn");
  b.Field<&TOrderListDlg::DownBtn>("DownBtn");
  b.Method<&TOrderListDlg::UpBtnClick>("UpBtnClick", TypeInfo_TNotifyEvent);
  b.Method<&TOrderListDlg::DownBtnClick>("DownBtnClick", TypeInfo_TNotifyEvent);
  b.Method<&TOrderListDlg::ItemListDragOver>("ItemListDragOver", TypeInfo_TDragOverEvent);
  b.Method<&TOrderListDlg::ItemListDragDrop>("ItemListDragDrop", TypeInfo_TDragDropEvent);
}

IMPLEMENT_CLASS(TTabOrderDlg) {}
IMPLEMENT_CLASS(TCreateOrderDlg) {}

namespace {

// The Tag of the checked radio button in the group, 0 when none is checked.
Integer CheckedTag(const TWinControl* group) {
  // The first checked radio button among the group's direct children decides; nested buttons are
  // not searched.
  if (!group) return 0;
  for (Integer i = 0; i < group->ControlCount(); ++i)
    if (auto* r = dynamic_cast<TRadioButton*>(group->Controls(i)); r && r->Checked())
      return r->Tag();
  return 0;
}

void InputError() {
  Application->MessageBox("Incorect value", "Input error", MB_ICONERROR);
}

// The text as an integer; false when it is none.
bool ReadInteger(const TEdit* edit, Integer& value) {
  // StrToInt throws on text that is no integer; the exception becomes false, and value is left
  // unassigned.
  try {
    value = StrToInt(Trim(edit->GetText()));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

void TLayoutDialog::LoadLayout(const String& layout) {
  // Registering the control classes first lets the reader create the controls the layout names.
  RegisterLayoutDialogClasses();
  TResourceStream stream(layout, RT_RCDATA);
  ReadFormFromStream(stream, this, nullptr, {}, {});
}

// ---- Alignment
// -------------------------------------------------------------------------------------------

TAlignmentDlg::TAlignmentDlg(TComponent* owner) : TLayoutDialog(owner) {
  LoadLayout("LAYOUTALIGN");
}

Integer TAlignmentDlg::HorzMode() const {
  return CheckedTag(HorzGroup);
}

Integer TAlignmentDlg::VertMode() const {
  return CheckedTag(VertGroup);
}

// ---- Size
// ------------------------------------------------------------------------------------------------

TSizeAdjDlg::TSizeAdjDlg(TComponent* owner) : TLayoutDialog(owner) {
  LoadLayout("LAYOUTSIZE");
  // Run once after loading so the edit boxes start enabled to match the radio buttons the layout
  // checks.
  ModeClick(nullptr);
}

void TSizeAdjDlg::ModeClick(TObject*) {
  // Handlers can fire while the reader is still filling the fields, when some of them are null.
  if (!WidthEdit || !HeightEdit || !WidthValueBtn || !HeightValueBtn) return;  // still loading
  WidthEdit->SetEnabled(WidthValueBtn->Checked());
  HeightEdit->SetEnabled(HeightValueBtn->Checked());
}

// The boxes are read only for mode 3; a text that is no integer keeps the
// dialog open.
bool TSizeAdjDlg::ReadChoice(TSizeChoice& c) const {
  c.WidthMode = CheckedTag(WidthGroup);
  c.HeightMode = CheckedTag(HeightGroup);
  // Short-circuit: a value is parsed only for mode 3, so with other modes the text in the boxes is
  // never read and never rejected.
  return !(c.WidthMode == 3 && !ReadInteger(WidthEdit, c.WidthValue)) &&
         !(c.HeightMode == 3 && !ReadInteger(HeightEdit, c.HeightValue));
}

void TSizeAdjDlg::OKBtnClick(TObject*) {
  TSizeChoice c;
  // Checking here keeps a bad entry from closing the dialog; ExecuteSizeDialog reads the choice
  // again after OK.
  if (!ReadChoice(c)) {
    InputError();
    return;
  }
  SetModalResult(mrOk);
}

// Only the digit keys reach the width box.
void TSizeAdjDlg::WidthEditKeyDown(TObject*, Word& key, TShiftState) {
  if (key < '0' || key > '9') key = 0;
}

// ---- Scale
// -----------------------------------------------------------------------------------------------

TScaleDlg::TScaleDlg(TComponent* owner) : TLayoutDialog(owner) {
  LoadLayout("LAYOUTSCALE");
}

bool TScaleDlg::ReadPercent(Integer& percent) const {
  // A text of 39 or 401 fails just as a non-number does.
  return ReadInteger(ScaleEdit, percent) && percent >= 40 && percent <= 400;
}

void TScaleDlg::OKBtnClick(TObject*) {
  Integer value = 0;
  if (!ReadPercent(value)) {
    InputError();
    return;
  }
  SetModalResult(mrOk);
}

// ---- Order lists
// -----------------------------------------------------------------------------------------

void TOrderListDlg::SetLines(const std::vector<String>& lines) {
  ItemList->Items()->Clear();
  // FOrder starts as 0, 1, 2 and so on, mapping each line back to its index in lines.
  FOrder.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ItemList->Items()->Add(lines[i]);
    FOrder.push_back(static_cast<Integer>(i));
  }
}

std::vector<Integer> TOrderListDlg::Order() const {
  return FOrder;
}

void TOrderListDlg::MoveLine(Integer from, Integer to) {
  Integer count = static_cast<Integer>(FOrder.size());
  // Out-of-range or equal indices do nothing, which covers no selected line (-1) and Down on the
  // last line.
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  ItemList->Items()->Move(from, to);
  // The list and FOrder move alike: with FOrder 0, 1, 2, moving 0 to 2 erases to 1, 2, then
  // inserts at 2, giving 1, 2, 0.
  Integer moved = FOrder[static_cast<std::size_t>(from)];
  FOrder.erase(FOrder.begin() + from);
  FOrder.insert(FOrder.begin() + to, moved);
  ItemList->SetItemIndex(to);
}

void TOrderListDlg::UpBtnClick(TObject*) {
  Integer i = ItemList->ItemIndex();
  if (i > 0) MoveLine(i, i - 1);
}

void TOrderListDlg::DownBtnClick(TObject*) {
  Integer i = ItemList->ItemIndex();
  if (i >= 0) MoveLine(i, i + 1);
}

void TOrderListDlg::ItemListDragOver(TObject*, TObject* source, Integer, Integer, TDragState,
                                     bool& accept) {
  accept = source == ItemList;
}

void TOrderListDlg::ItemListDragDrop(TObject*, TObject* source, Integer x, Integer y) {
  if (source != ItemList) return;
  Integer target = ItemList->ItemAtPos(TPoint{x, y}, true);
  // A drop below the last line, where ItemAtPos gives -1, moves the line to the end.
  if (target < 0) target = ItemList->Items()->Count() - 1;
  MoveLine(ItemList->ItemIndex(), target);
}

TTabOrderDlg::TTabOrderDlg(TComponent* owner) : TOrderListDlg(owner) {
  LoadLayout("LAYOUTTABORDER");
}

TCreateOrderDlg::TCreateOrderDlg(TComponent* owner) : TOrderListDlg(owner) {
  LoadLayout("LAYOUTCREATEORDER");
}

// ---- Running them
// ----------------------------------------------------------------------------------------

bool ExecuteAlignmentDialog(TAlignChoice& choice) {
  // No owner: the unique_ptr frees the dialog on every return.
  auto dialog = std::make_unique<TAlignmentDlg>(nullptr);
  if (dialog->ShowModal() != mrOk) return false;
  choice.Horz = dialog->HorzMode();
  choice.Vert = dialog->VertMode();
  return true;
}

bool ExecuteSizeDialog(TSizeChoice& choice) {
  auto dialog = std::make_unique<TSizeAdjDlg>(nullptr);
  return dialog->ShowModal() == mrOk && dialog->ReadChoice(choice);
}

Integer ExecuteScaleDialog() {
  auto dialog = std::make_unique<TScaleDlg>(nullptr);
  Integer percent = 0;
  // An OK from ShowModal is not enough; the percent is read and range-checked again, and any
  // failure gives 0.
  return dialog->ShowModal() == mrOk && dialog->ReadPercent(percent) ? percent : 0;
}

bool ExecuteOrderDialog(TOrderDialogKind kind, const std::vector<String>& lines,
                        std::vector<Integer>& order) {
  std::unique_ptr<TOrderListDlg> dialog;
  // Both kinds share TOrderListDlg; only the layout loaded differs.
  if (kind == odTabOrder)
    dialog = std::make_unique<TTabOrderDlg>(nullptr);
  else
    dialog = std::make_unique<TCreateOrderDlg>(nullptr);
  dialog->SetLines(lines);
  if (dialog->ShowModal() != mrOk) return false;
  order = dialog->Order();
  return true;
}

void RegisterLayoutDialogClasses() {
  // The flag makes later calls return at once, so each class is registered a single time.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TGroupBox::StaticClass(), TRadioButton::StaticClass(), TButton::StaticClass(),
                   TEdit::StaticClass(), TLabel::StaticClass(), TListBox::StaticClass()});
}
