// The dialogs of the layout commands: Alignment, Size, Scale, Edit Tab
// Order and Creation Order. Their layouts are text form files compiled in
// from resources/dialogs; each is modal, centred on the screen, with OK
// (result 1) and Cancel (result 2).
#pragma once

#include <vector>

#include "platform/ui/Forms.h"

class TRadioButton;
class TEdit;
class TListBox;
class TButton;
class TLabel;
class TGroupBox;

// ---- What the dialogs return
struct TAlignChoice {
  Integer Horz = 0;
  Integer Vert = 0;
};
struct TSizeChoice {
  Integer WidthMode = 0;
  Integer HeightMode = 0;
  Integer WidthValue = 0;
  Integer HeightValue = 0;
};
enum TOrderDialogKind { odTabOrder, odCreationOrder };

// True when the user chose OK.
bool ExecuteAlignmentDialog(TAlignChoice& choice);
bool ExecuteSizeDialog(TSizeChoice& choice);
// The percentage entered, 0 when cancelled.
Integer ExecuteScaleDialog();
// Lists the lines; on OK, order holds the original indices in the new order.
bool ExecuteOrderDialog(TOrderDialogKind kind, const std::vector<String>& lines,
                        std::vector<Integer>& order);

// ---- The dialog forms
class TLayoutDialog : public TForm {
  DECLARE_CLASS(TLayoutDialog, TForm)
 public:
  explicit TLayoutDialog(TComponent* owner) : TForm(owner) {}
  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;

 protected:
  // Reads the layout from the compiled-in form file of that name (called
  // by the most derived constructor, so that every published field is seen).
  void LoadLayout(const String& layout);
};

class TAlignmentDlg : public TLayoutDialog {
  DECLARE_CLASS(TAlignmentDlg, TLayoutDialog)
 public:
  explicit TAlignmentDlg(TComponent* owner);
  // The Tag of the checked radio button of each group.
  Integer HorzMode() const;
  Integer VertMode() const;
  TGroupBox* HorzGroup = nullptr;
  TGroupBox* VertGroup = nullptr;
};

class TSizeAdjDlg : public TLayoutDialog {
  DECLARE_CLASS(TSizeAdjDlg, TLayoutDialog)
 public:
  explicit TSizeAdjDlg(TComponent* owner);
  // The modes and, for mode 3, the values; false when a value is no integer.
  bool ReadChoice(TSizeChoice& choice) const;
  TGroupBox* WidthGroup = nullptr;
  TGroupBox* HeightGroup = nullptr;
  TRadioButton* WidthValueBtn = nullptr;
  TRadioButton* HeightValueBtn = nullptr;
  TEdit* WidthEdit = nullptr;
  TEdit* HeightEdit = nullptr;
  void ModeClick(TObject* sender);
  void OKBtnClick(TObject* sender);
  void WidthEditKeyDown(TObject* sender, Word& key, TShiftState shift);
};

class TScaleDlg : public TLayoutDialog {
  DECLARE_CLASS(TScaleDlg, TLayoutDialog)
 public:
  explicit TScaleDlg(TComponent* owner);
  // False unless the box holds an integer from 40 to 400.
  bool ReadPercent(Integer& percent) const;
  TEdit* ScaleEdit = nullptr;
  void OKBtnClick(TObject* sender);
};

// A list whose lines the user reorders with the up and down buttons or by
// dragging a line onto another (or onto empty space: to the end).
class TOrderListDlg : public TLayoutDialog {
  DECLARE_CLASS(TOrderListDlg, TLayoutDialog)
 public:
  explicit TOrderListDlg(TComponent* owner) : TLayoutDialog(owner) {}
  void SetLines(const std::vector<String>& lines);
  // The original indices in the list's current order.
  std::vector<Integer> Order() const;
  void MoveLine(Integer from, Integer to);
  TListBox* ItemList = nullptr;
  TButton* UpBtn = nullptr;
  TButton* DownBtn = nullptr;
  void UpBtnClick(TObject* sender);
  void DownBtnClick(TObject* sender);
  void ItemListDragOver(TObject* sender, TObject* source, Integer x, Integer y, TDragState state,
                        bool& accept);
  void ItemListDragDrop(TObject* sender, TObject* source, Integer x, Integer y);

 private:
  std::vector<Integer> FOrder;
};

class TTabOrderDlg : public TOrderListDlg {
  DECLARE_CLASS(TTabOrderDlg, TOrderListDlg)
 public:
  explicit TTabOrderDlg(TComponent* owner);
};

class TCreateOrderDlg : public TOrderListDlg {
  DECLARE_CLASS(TCreateOrderDlg, TOrderListDlg)
 public:
  explicit TCreateOrderDlg(TComponent* owner);
};

void RegisterLayoutDialogClasses();
