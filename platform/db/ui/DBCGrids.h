// TDBCtrlGrid: one panel per record in a grid of RowCount x ColCount
// panels. The data-aware controls placed on the panel live on the panel of
// the current record; the other panels show copies of them drawn with
// their records' values.
#pragma once

#include <memory>

#include "platform/db/DataSource.h"
#include "platform/ui/Controls.h"

class TDBCtrlGrid;

enum TDBCtrlGridOrientation { goVertical, goHorizontal };
enum TDBCtrlGridBorder { gbNone, gbRaised };
PTypeInfo TypeInfo_TDBCtrlGridOrientation();
PTypeInfo TypeInfo_TDBCtrlGridBorder();
using TPaintPanelEvent = TEvent<TDBCtrlGrid*, Integer>;
PTypeInfo TypeInfo_TPaintPanelEvent();

// The panel that holds the controls (on the current record's place).
class TDBCtrlPanel : public TWinControl {
  DECLARE_CLASS(TDBCtrlPanel, TWinControl)
 public:
  TDBCtrlPanel(TDBCtrlGrid* grid);
  TDBCtrlGrid* Grid() const { return FGrid; }

 protected:
  void PaintWindow(HDC dc) override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;

 private:
  TDBCtrlGrid* FGrid;
};

class TDBCtrlGrid : public TWinControl {
  DECLARE_CLASS(TDBCtrlGrid, TWinControl)
 public:
  explicit TDBCtrlGrid(TComponent* owner);
  ~TDBCtrlGrid() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* value);
  TDataLink* DataLink() const;
  TDBCtrlPanel* Panel() const { return FPanel; }
  Integer ColCount() const { return FColCount; }
  void SetColCount(Integer value);
  Integer RowCount() const { return FRowCount; }
  void SetRowCount(Integer value);
  Integer PanelWidth() const { return FPanelWidth; }
  void SetPanelWidth(Integer value);
  Integer PanelHeight() const { return FPanelHeight; }
  void SetPanelHeight(Integer value);
  TDBCtrlGridOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TDBCtrlGridOrientation value);
  TDBCtrlGridBorder PanelBorder() const { return FPanelBorder; }
  void SetPanelBorder(TDBCtrlGridBorder value);
  bool AllowInsert() const { return FAllowInsert; }
  void SetAllowInsert(bool value) { FAllowInsert = value; }
  bool AllowDelete() const { return FAllowDelete; }
  void SetAllowDelete(bool value) { FAllowDelete = value; }
  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor value);
  bool ShowFocus() const { return FShowFocus; }
  void SetShowFocus(bool value) { FShowFocus = value; }
  // The panel of the current record (0 .. RowCount * ColCount - 1).
  Integer PanelIndex() const;
  // The rectangle of a panel in client coordinates.
  TRect PanelRect(Integer index) const;
  // The text a control shows on another record's panel (its field's
  // display text, or its caption).
  String CopyText(TControl* control, Integer index);

  TPaintPanelEvent OnPaintPanel;

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  TComponent* GetChildParent() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Dispatch(TMessage& message) override;

  // For the data link and the panel.
  void DataChanged();
  void PanelClick(Integer index);
  void PaintPanel(TCanvas* canvas, Integer index);

 protected:
  void PaintWindow(HDC dc) override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void Resize() override;

 private:
  class TCtrlGridLink;
  void UpdateLayout();
  TField* ControlField(TControl* control) const;

  std::unique_ptr<TCtrlGridLink> FDataLink;
  TDBCtrlPanel* FPanel;
  Integer FColCount = 1;
  Integer FRowCount = 3;
  Integer FPanelWidth = 200;
  Integer FPanelHeight = 72;
  TDBCtrlGridOrientation FOrientation = goVertical;
  TDBCtrlGridBorder FPanelBorder = gbRaised;
  bool FAllowInsert = true;
  bool FAllowDelete = true;
  TColor FSelectedColor = clHighlight;
  bool FShowFocus = true;
  bool FLayingOut = false;
};

void RegisterDBCtrlGridClasses();
