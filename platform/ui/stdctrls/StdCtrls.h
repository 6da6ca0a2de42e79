// The standard controls of the "Standard" page: labels, edits, memos,
// buttons, check boxes, radio buttons, list boxes, combo boxes, scroll bars,
// group boxes and static texts, with their TCustom... bases. Their state
// (texts, items, selection, check marks) lives in the control, so that a
// control exists, streams and is inspected without a window; a window, when
// there is one, is a native widget of the widget set that mirrors it.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdActns.h"
#include "platform/ui/stdctrls/StdWidgets.h"

class TCustomForm;

// ---- Types shared by the standard controls -----------------------------------------------
using TLeftRight = TAlignment;  // taLeftJustify or taRightJustify
PTypeInfo TypeInfo_TLeftRight();
enum TTextLayout { tlTop, tlCenter, tlBottom };
PTypeInfo TypeInfo_TTextLayout();
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
PTypeInfo TypeInfo_TEditCharCase();
enum TBevelEdge { beLeft, beTop, beRight, beBottom };
using TBevelEdges = TSet<TBevelEdge>;
PTypeInfo TypeInfo_TBevelEdge();
PTypeInfo TypeInfo_TBevelEdges();
inline const TBevelEdges BevelEdgesAll{beLeft, beTop, beRight, beBottom};
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
PTypeInfo TypeInfo_TBevelCut();
enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
PTypeInfo TypeInfo_TBevelKind();
using TBevelWidth = Integer;
PTypeInfo TypeInfo_TBevelWidth();
using TBorderWidth = Integer;
PTypeInfo TypeInfo_TBorderWidth();
enum TImeMode {
  imDisable,
  imClose,
  imOpen,
  imDontCare,
  imSAlpha,
  imAlpha,
  imHira,
  imSKata,
  imKata,
  imChinese,
  imSHanguel,
  imHanguel
};
PTypeInfo TypeInfo_TImeMode();
using TImeName = String;
PTypeInfo TypeInfo_TImeName();
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
PTypeInfo TypeInfo_TScrollStyle();
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
PTypeInfo TypeInfo_TCheckBoxState();
enum TListBoxStyle {
  lbStandard,
  lbOwnerDrawFixed,
  lbOwnerDrawVariable,
  lbVirtual,
  lbVirtualOwnerDraw
};
PTypeInfo TypeInfo_TListBoxStyle();
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
PTypeInfo TypeInfo_TComboBoxStyle();
enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
PTypeInfo TypeInfo_TStaticBorderStyle();
PTypeInfo TypeInfo_TScrollBarKind();
enum TScrollCode {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};
PTypeInfo TypeInfo_TScrollCode();
enum TOwnerDrawStateFlag {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  odReserved1,
  odReserved2,
  odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;
PTypeInfo TypeInfo_TOwnerDrawState();

using TDrawItemEvent = TEvent<TWinControl*, Integer, TRect, TOwnerDrawState>;
using TMeasureItemEvent = TEvent<TWinControl*, Integer, Integer&>;
using TLBGetDataEvent = TEvent<TWinControl*, Integer, String&>;
using TLBGetDataObjectEvent = TEvent<TWinControl*, Integer, TObject*&>;
using TLBFindDataEvent = TEvent<TWinControl*, String>;
using TScrollEvent = TEvent<TObject*, TScrollCode, Integer&>;
PTypeInfo TypeInfo_TDrawItemEvent();
PTypeInfo TypeInfo_TMeasureItemEvent();
PTypeInfo TypeInfo_TLBGetDataEvent();
PTypeInfo TypeInfo_TLBGetDataObjectEvent();
PTypeInfo TypeInfo_TLBFindDataEvent();
PTypeInfo TypeInfo_TScrollEvent();

// The bevel of a windowed control (the platform keeps it in TWinControl):
// an extra frame drawn inside the window's border.
struct TWinBevel {
  TBevelEdges Edges = BevelEdgesAll;
  TBevelCut Inner = bvRaised;
  TBevelCut Outer = bvLowered;
  TBevelKind Kind = bkNone;
  TBevelWidth Width = 1;
};

// Accessors of the bevel, the input method and the Ctl3D stored rule,
// shared by the windowed standard controls that publish them. A panel has
// its own inner and outer bevels and takes only the edges and the kind.
#define KX_WIN_BEVEL_EDGES            \
 public:                              \
  TBevelEdges BevelEdges() const {    \
    return FBevel.Edges;              \
  }                                   \
  void SetBevelEdges(TBevelEdges v) { \
    FBevel.Edges = v;                 \
    BevelChanged();                   \
  }                                   \
  TBevelKind BevelKind() const {      \
    return FBevel.Kind;               \
  }                                   \
  void SetBevelKind(TBevelKind v) {   \
    FBevel.Kind = v;                  \
    BevelChanged();                   \
  }                                   \
  bool IsCtl3DStored() const {        \
    return !ParentCtl3D();            \
  }                                   \
  bool GetCtl3DProp() const {         \
    return Ctl3D();                   \
  }                                   \
  void SetCtl3DProp(bool v) {         \
    SetCtl3D(v);                      \
    SetParentCtl3D(false);            \
  }                                   \
                                      \
 protected:                           \
  void BevelChanged() {               \
    Invalidate();                     \
  }                                   \
  TWinBevel FBevel;                   \
                                      \
 private:

#define KX_WINCONTROL_EXTRAS              \
  KX_WIN_BEVEL_EDGES                      \
 public:                                  \
  TBevelCut BevelInner() const {          \
    return FBevel.Inner;                  \
  }                                       \
  void SetBevelInner(TBevelCut v) {       \
    FBevel.Inner = v;                     \
    BevelChanged();                       \
  }                                       \
  TBevelCut BevelOuter() const {          \
    return FBevel.Outer;                  \
  }                                       \
  void SetBevelOuter(TBevelCut v) {       \
    FBevel.Outer = v;                     \
    BevelChanged();                       \
  }                                       \
  TBevelWidth BevelWidthProp() const {    \
    return FBevel.Width;                  \
  }                                       \
  void SetBevelWidthProp(TBevelWidth v) { \
    FBevel.Width = v;                     \
    BevelChanged();                       \
  }                                       \
  TImeMode ImeMode() const {              \
    return FImeMode;                      \
  }                                       \
  void SetImeMode(TImeMode v) {           \
    FImeMode = v;                         \
  }                                       \
  const TImeName& ImeName() const {       \
    return FImeName;                      \
  }                                       \
  void SetImeName(const TImeName& v) {    \
    FImeName = v;                         \
  }                                       \
                                          \
 protected:                               \
  TImeMode FImeMode = imDontCare;         \
  TImeName FImeName;                      \
                                          \
 private:

// Stored rules of the members an action supplies: a member that follows
// the control's action is not written (the action writes it).
namespace stdactionlink {
bool CaptionStored(const TControl* c);
bool EnabledStored(const TControl* c);
bool VisibleStored(const TControl* c);
bool OnClickStored(const TControl* c);
bool CheckedLinked(const TControl* c, bool checked);
// Anchors are written when they differ from those of the control's alignment.
bool AnchorsStored(const TControl* c);
// "IsControl": a control of a form designed as a control (kept for form files).
void DefineIsControl(TFiler* filer, bool& isControl);
}  // namespace stdactionlink

// Stored rules every standard control shares (the platform keeps them in
// TControl): anchors relative to the alignment and the IsControl flag.
#define KX_CONTROL_RULE_MEMBERS                \
 public:                                       \
  bool IsAnchorsStored() const {               \
    return stdactionlink::AnchorsStored(this); \
  }                                            \
  bool IsControl() const {                     \
    return FIsControl;                         \
  }                                            \
  void SetIsControl(bool v) {                  \
    FIsControl = v;                            \
  }                                            \
                                               \
 protected:                                    \
  bool FIsControl = false;                     \
                                               \
 private:

#define KX_CONTROL_RULES                               \
  KX_CONTROL_RULE_MEMBERS                              \
 public:                                               \
  void DefineProperties(TFiler* filer) override {      \
    inherited::DefineProperties(filer);                \
    stdactionlink::DefineIsControl(filer, FIsControl); \
  }                                                    \
                                                       \
 private:

#define KX_ACTION_STORED                       \
 public:                                       \
  bool IsCaptionStored() const {               \
    return stdactionlink::CaptionStored(this); \
  }                                            \
  bool IsEnabledStored() const {               \
    return stdactionlink::EnabledStored(this); \
  }                                            \
  bool IsVisibleStored() const {               \
    return stdactionlink::VisibleStored(this); \
  }                                            \
  bool IsOnClickStored() const {               \
    return stdactionlink::OnClickStored(this); \
  }                                            \
                                               \
 private:

// ---- Labels
// ---------------------------------------------------------------------------------------
class TCustomLabel : public TGraphicControl {
  DECLARE_CLASS(TCustomLabel, TGraphicControl)
  KX_CONTROL_RULES
 public:
  explicit TCustomLabel(TComponent* owner);
  ~TCustomLabel() override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout v);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool v);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* v);
  void SetAutoSize(bool v) override;
  // The caption as drawn: without the accelerator marks ("&&" stays "&").
  String DisplayText() const;
  // Sizes the label to its text (auto-sized labels do it on every change).
  void AdjustBounds();
  void Notification(TComponent* component, TOperation operation) override;
  void Dispatch(TMessage& m) override;

 protected:
  void Paint() override;
  // Draws the text into r with the label's flags; with DT_CALCRECT measures.
  virtual void DoDrawText(TRect& r, Cardinal flags);
  void Loaded() override;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  bool FTransparent = false;
  TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
  DECLARE_CLASS(TLabel, TCustomLabel)
 public:
  explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
};

// ---- Edits
// -------------------------------------------------------------------------------------------- The
// standard edit actions (cut, copy, paste, delete, undo, select all) act on the focused edit
// through IEditActionTarget.
class TCustomEdit : public TWinControl, public IEditActionTarget {
  DECLARE_CLASS(TCustomEdit, TWinControl)
  KX_CONTROL_RULES
  KX_WINCONTROL_EXTRAS
 public:
  explicit TCustomEdit(TComponent* owner);
  ~TCustomEdit() override;

  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool v) { FAutoSelect = v; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase v);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool v);
  Integer MaxLength() const { return FMaxLength; }
  void SetMaxLength(Integer v);
  bool OEMConvert() const { return FOEMConvert; }
  void SetOEMConvert(bool v) { FOEMConvert = v; }
  // The mask character (0: none); streamed as a one-character string.
  char16_t PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char16_t v);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v);
  bool Modified() const { return FModified; }
  void SetModified(bool v) { FModified = v; }

  // ---- Text and selection (UTF-16 units, as the platform counts)
  TCaption Text() const { return GetText(); }
  void SetTextProp(const TCaption& v) { SetText(v); }
  Integer SelStart() const;
  void SetSelStart(Integer v);
  Integer SelLength() const;
  void SetSelLength(Integer v);
  String SelText() const;
  void SetSelText(const String& v);
  void SelectAll();
  void Clear();
  void ClearSelection();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  bool CanUndo() const;
  void Undo();
  void ClearUndo();
  // The rectangle the text is laid out in (client coordinates).
  TRect FormatRect() const;

  // IEditActionTarget
  Integer EditSelLength() override { return SelLength(); }
  Integer EditTextLength() override;
  bool EditReadOnly() override { return FReadOnly; }
  bool EditCanUndo() override { return CanUndo(); }
  void EditCut() override { CutToClipboard(); }
  void EditCopy() override { CopyToClipboard(); }
  void EditPaste() override { PasteFromClipboard(); }
  void EditClear() override { ClearSelection(); }
  void EditUndo() override { Undo(); }
  void EditSelectAll() override { SelectAll(); }

  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& m) override;
  void SetTextInternal(const TCaption& v) override;
  virtual void Change();
  virtual void PushOptions();
  virtual stdws::TEditOptions EditOptions() const;
  // Text as the control keeps it (the case conversion applied).
  String ApplyCharCase(const String& s) const;
  void DoEnter() override;
  void AdjustHeight();

  bool FAutoSelect = true;
  TBorderStyle FBorderStyle = bsSingle;
  TEditCharCase FCharCase = ecNormal;
  bool FHideSelection = true;
  Integer FMaxLength = 0;
  bool FOEMConvert = false;
  char16_t FPasswordChar = 0;
  bool FReadOnly = false;
  bool FModified = false;
  bool FChanging = false;
  // Selection without a window (UTF-16 units).
  Integer FSelStart = 0;
  Integer FSelLength = 0;
  // Undo without a window: the text before the last change made through
  // the control's own editing operations.
  String FUndoText;
  bool FCanUndo = false;
};

class TEdit : public TCustomEdit {
  DECLARE_CLASS(TEdit, TCustomEdit)
 public:
  explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
};

class TCustomMemo;

// The lines of a memo: a view of the memo's text, one string per line.
class TMemoStrings : public TStrings {
  DECLARE_CLASS(TMemoStrings, TStrings)
 public:
  explicit TMemoStrings(TCustomMemo* memo) : FMemo(memo) {}
  Integer Count() const override;
  String Get(Integer index) const override;
  void Put(Integer index, const String& s) override;
  void Insert(Integer index, const String& s) override;
  void Delete(Integer index) override;
  void Clear() override;
  String Text() const override;
  void SetText(const String& text) override;

 protected:
  void SetUpdateState(bool updating) override;

 private:
  TCustomMemo* FMemo;
};

class TCustomMemo : public TCustomEdit {
  DECLARE_CLASS(TCustomMemo, TCustomEdit)
 public:
  explicit TCustomMemo(TComponent* owner);
  ~TCustomMemo() override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* v) { FLines->Assign(v); }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle v);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool v) { FWantReturns = v; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool v);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  // Caret position: X the column, Y the line.
  TPoint CaretPos() const;

 protected:
  friend class TMemoStrings;
  void CreateParams(TCreateParams& params) override;
  void PushOptions() override;
  stdws::TEditOptions EditOptions() const override;
  void Dispatch(TMessage& m) override;
  void Change() override;
  // The lines, split from the text when it changed.
  const std::vector<String>& LineCache() const;
  void SetLinesFrom(std::vector<String> lines);
  void InvalidateLines() { FLinesValid = false; }

  TAlignment FAlignment = taLeftJustify;
  std::unique_ptr<TMemoStrings> FLines;
  TScrollStyle FScrollBars = ssNone;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FWordWrap = true;
  mutable std::vector<String> FLineCache;
  mutable bool FLinesValid = true;
  // Lines changed inside BeginUpdate/EndUpdate: the text follows at the end.
  bool FLinesUpdating = false;
  bool FTextStale = false;
};

class TMemo : public TCustomMemo {
  DECLARE_CLASS(TMemo, TCustomMemo)
 public:
  explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
};

// ---- Buttons
// ----------------------------------------------------------------------------------------------
class TButtonControl : public TWinControl {
  DECLARE_CLASS(TButtonControl, TWinControl)
  KX_CONTROL_RULES
  KX_ACTION_STORED
  KX_WINCONTROL_EXTRAS
 public:
  explicit TButtonControl(TComponent* owner);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool v) {
    FDoubleBuffered = v;
    FParentDoubleBuffered = false;
  }
  bool ParentDoubleBuffered() const { return FParentDoubleBuffered; }
  void SetParentDoubleBuffered(bool v) { FParentDoubleBuffered = v; }
  bool IsDoubleBufferedStored() const { return !FParentDoubleBuffered; }

 protected:
  void CreateWndFinished() override;
  // Clicks that the window reports while the state is set in code are not
  // the user's.
  bool FClicksDisabled = false;
  bool FWordWrap = false;
  bool FDoubleBuffered = false;
  bool FParentDoubleBuffered = true;
};

class TButton : public TButtonControl {
  DECLARE_CLASS(TButton, TButtonControl)
 public:
  explicit TButton(TComponent* owner);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool v) { FCancel = v; }
  bool Default() const { return FDefault; }
  void SetDefault(bool v);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult v) { FModalResult = v; }
  void Click() override;
  // Clicks the button as the user would (OnClick, modal result).
  virtual void PerformClick();
  // Whether the button shows the default frame now (focused buttons do).
  bool Active() const { return FActive; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void Dispatch(TMessage& m) override;
  bool FCancel = false;
  bool FDefault = false;
  bool FActive = false;
  TModalResult FModalResult = mrNone;
};

class TCustomCheckBox : public TButtonControl {
  DECLARE_CLASS(TCustomCheckBox, TButtonControl)
 public:
  explicit TCustomCheckBox(TComponent* owner);
  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight v);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool v);
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState v);
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
  bool IsCheckedStored() const;
  // The next state of a click: unchecked, checked, grayed (when allowed).
  virtual void Toggle();

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void Dispatch(TMessage& m) override;
  TLeftRight FAlignment = taRightJustify;
  bool FAllowGrayed = false;
  TCheckBoxState FState = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
  DECLARE_CLASS(TCheckBox, TCustomCheckBox)
 public:
  explicit TCheckBox(TComponent* owner) : TCustomCheckBox(owner) {}
};

class TRadioButton : public TButtonControl {
  DECLARE_CLASS(TRadioButton, TButtonControl)
 public:
  explicit TRadioButton(TComponent* owner);
  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight v);
  bool Checked() const { return FChecked; }
  // Checking a radio button unchecks its siblings of the same parent.
  void SetChecked(bool v);
  bool IsCheckedStored() const { return true; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void Dispatch(TMessage& m) override;
  TLeftRight FAlignment = taRightJustify;
  bool FChecked = false;
};

// ---- Item lists
// -------------------------------------------------------------------------------------- Receives
// the changes of a control's item list as they happen, so that the native widget follows one item
// at a time; Reset means "everything".
class IItemListener {
 public:
  virtual ~IItemListener() = default;
  virtual void ItemInserted(Integer index, const String& s) = 0;
  virtual void ItemDeleted(Integer index) = 0;
  virtual void ItemChanged(Integer index, const String& s) = 0;
  virtual void ItemsReset() = 0;
};

// The items of a list box or combo box: a string list kept in the control
// that reports every change to its control.
class TItemStrings : public TStringList {
  DECLARE_CLASS(TItemStrings, TStringList)
 public:
  explicit TItemStrings(IItemListener* listener) : FListener(listener) {}
  void Put(Integer index, const String& s) override;
  void InsertObject(Integer index, const String& s, TObject* object) override;
  void Delete(Integer index) override;
  Integer AddObject(const String& s, TObject* object) override;
  std::vector<String> ToVector() const;

 protected:
  void Changed() override;

 private:
  IItemListener* FListener;
  // Set while one of the overrides above reports its own change.
  bool FReported = false;
};

class TCustomListBox : public TWinControl, public IItemListener {
  DECLARE_CLASS(TCustomListBox, TWinControl)
  KX_CONTROL_RULES
  KX_WINCONTROL_EXTRAS
 public:
  explicit TCustomListBox(TComponent* owner);
  ~TCustomListBox() override;

  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool v) { FAutoComplete = v; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  Integer Columns() const { return FColumns; }
  void SetColumns(Integer v);
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool v);
  bool IntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool v) { FIntegralHeight = v; }
  virtual Integer ItemHeight() const { return FItemHeight; }
  virtual void SetItemHeight(Integer v);
  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* v) { FItems->Assign(v); }
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v);
  Integer ScrollWidth() const { return FScrollWidth; }
  void SetScrollWidth(Integer v) { FScrollWidth = v; }
  bool Sorted() const { return FSorted; }
  void SetSorted(bool v);
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle v);
  Integer TabWidth() const { return FTabWidth; }
  void SetTabWidth(Integer v) { FTabWidth = v; }
  bool IsItemHeightStored() const { return true; }

  // ---- Selection
  Integer Count() const { return FItems->Count(); }
  // Virtual styles: the list has count items, whose text (and object) its
  // OnData (OnDataObject) gives; other styles raise an exception.
  void SetCount(Integer count);
  // Virtual styles: asks OnData for every item again.
  void RefreshData();
  Integer ItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer v);
  bool Selected(Integer index) const;
  void SetSelected(Integer index, bool v);
  Integer SelCount() const;
  void SelectAll();
  void ClearSelection();
  void DeleteSelected();
  void Clear() { FItems->Clear(); }
  Integer TopIndex() const;
  void SetTopIndex(Integer v);
  TRect ItemRect(Integer index) const;
  // The item at a client point; -1 (or the count when not existing is false).
  Integer ItemAtPos(TPoint pos, bool existing) const;
  TCanvas* Canvas() const { return FCanvas.get(); }

  // IItemListener
  void ItemInserted(Integer index, const String& s) override;
  void ItemDeleted(Integer index) override;
  void ItemChanged(Integer index, const String& s) override;
  void ItemsReset() override;

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;
  TLBGetDataEvent OnData;
  TLBFindDataEvent OnDataFind;
  TLBGetDataObjectEvent OnDataObject;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& m) override;
  virtual void DrawItem(Integer index, TRect rect, TOwnerDrawState state);
  virtual void MeasureItem(Integer index, Integer& height);
  bool IsOwnerDraw() const { return FStyle != lbStandard && FStyle != lbVirtual; }
  void PushSelection();
  void InstallOwnerDraw();
  void ReadSelectionFromWindow();
  // Keeps the selection flags as long as the items.
  void SyncSelectionSize();

  bool FAutoComplete = true;
  TBorderStyle FBorderStyle = bsSingle;
  Integer FColumns = 0;
  bool FExtendedSelect = true;
  bool FIntegralHeight = false;
  Integer FItemHeight = 13;
  std::unique_ptr<TItemStrings> FItems;
  bool FMultiSelect = false;
  Integer FScrollWidth = 0;
  bool FSorted = false;
  TListBoxStyle FStyle = lbStandard;
  Integer FTabWidth = 0;
  Integer FItemIndex = -1;
  Integer FTopIndex = 0;
  std::vector<bool> FSelected;
  std::unique_ptr<TControlCanvas> FCanvas;
  bool FPushing = false;
};

class TListBox : public TCustomListBox {
  DECLARE_CLASS(TListBox, TCustomListBox)
 public:
  explicit TListBox(TComponent* owner) : TCustomListBox(owner) {}
};

class TCustomComboBox : public TWinControl, public IItemListener {
  DECLARE_CLASS(TCustomComboBox, TWinControl)
  KX_CONTROL_RULES
  KX_WINCONTROL_EXTRAS
 public:
  explicit TCustomComboBox(TComponent* owner);
  ~TCustomComboBox() override;

  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool v) { FAutoComplete = v; }
  bool AutoCloseUp() const { return FAutoCloseUp; }
  void SetAutoCloseUp(bool v) { FAutoCloseUp = v; }
  bool AutoDropDown() const { return FAutoDropDown; }
  void SetAutoDropDown(bool v) { FAutoDropDown = v; }
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase v);
  Integer DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(Integer v);
  Integer ItemHeight() const { return FItemHeight; }
  void SetItemHeight(Integer v);
  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* v) { FItems->Assign(v); }
  Integer ItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer v);
  Integer MaxLength() const { return FMaxLength; }
  void SetMaxLength(Integer v) { FMaxLength = v; }
  bool Sorted() const { return FSorted; }
  void SetSorted(bool v);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle v);
  TCaption Text() const { return GetText(); }
  void SetTextProp(const TCaption& v) { SetText(v); }
  bool DroppedDown() const;
  void SetDroppedDown(bool v);
  Integer Count() const { return FItems->Count(); }
  void Clear();
  void SelectAll();
  TCanvas* Canvas() const { return FCanvas.get(); }

  void ItemInserted(Integer index, const String& s) override;
  void ItemDeleted(Integer index) override;
  void ItemChanged(Integer index, const String& s) override;
  void ItemsReset() override;

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& m) override;
  void SetTextInternal(const TCaption& v) override;
  TCaption GetTextInternal() const override;
  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  virtual void DrawItem(Integer index, TRect rect, TOwnerDrawState state);
  // csOwnerDrawVariable: the height of an item of the drop-down list.
  virtual void MeasureItem(Integer index, Integer& height);
  virtual void PushItems();
  bool IsOwnerDraw() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
  bool HasEdit() const { return FStyle == csDropDown || FStyle == csSimple; }

  bool FAutoComplete = true;
  bool FAutoCloseUp = false;
  bool FAutoDropDown = false;
  TEditCharCase FCharCase = ecNormal;
  Integer FDropDownCount = 8;
  Integer FItemHeight = 13;
  std::unique_ptr<TItemStrings> FItems;
  Integer FItemIndex = -1;
  Integer FMaxLength = 0;
  bool FSorted = false;
  TComboBoxStyle FStyle = csDropDown;
  std::unique_ptr<TControlCanvas> FCanvas;
  bool FPushing = false;
};

class TComboBox : public TCustomComboBox {
  DECLARE_CLASS(TComboBox, TCustomComboBox)
 public:
  explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
};

// ---- Scroll bars
// ------------------------------------------------------------------------------------------
class TScrollBar : public TWinControl {
  DECLARE_CLASS(TScrollBar, TWinControl)
  KX_CONTROL_RULES
  KX_WINCONTROL_EXTRAS
 public:
  explicit TScrollBar(TComponent* owner);
  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind v);
  Integer LargeChange() const { return FLargeChange; }
  void SetLargeChange(Integer v);
  Integer SmallChange() const { return FSmallChange; }
  void SetSmallChange(Integer v);
  Integer Max() const { return FMax; }
  void SetMax(Integer v) { SetParams(FPosition, FMin, v); }
  Integer Min() const { return FMin; }
  void SetMin(Integer v) { SetParams(FPosition, v, FMax); }
  Integer PageSize() const { return FPageSize; }
  void SetPageSize(Integer v);
  Integer Position() const { return FPosition; }
  void SetPosition(Integer v) { SetParams(v, FMin, FMax); }
  // Sets position and range at once (EInvalidOperation for a bad range).
  void SetParams(Integer position, Integer min, Integer max);

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void Dispatch(TMessage& m) override;
  virtual void Change();
  virtual void Scroll(TScrollCode code, Integer& pos);
  void PushParams();
  TScrollBarKind FKind = sbHorizontal;
  Integer FLargeChange = 1;
  Integer FSmallChange = 1;
  Integer FMax = 100;
  Integer FMin = 0;
  Integer FPageSize = 0;
  Integer FPosition = 0;
};

// ---- Group boxes and static texts
// -------------------------------------------------------------------
class TCustomGroupBox : public TCustomControl {
  DECLARE_CLASS(TCustomGroupBox, TCustomControl)
  KX_CONTROL_RULES
  KX_WINCONTROL_EXTRAS
 public:
  explicit TCustomGroupBox(TComponent* owner);
  // The caption's rectangle (left 8, top 0, the caption's size).
  TRect CaptionRect();

 protected:
  void AdjustClientRect(TRect& rect) override;
  void Paint() override;
  void Dispatch(TMessage& m) override;
};

class TGroupBox : public TCustomGroupBox {
  DECLARE_CLASS(TGroupBox, TCustomGroupBox)
 public:
  explicit TGroupBox(TComponent* owner) : TCustomGroupBox(owner) {}
};

class TCustomStaticText : public TWinControl {
  DECLARE_CLASS(TCustomStaticText, TWinControl)
  KX_CONTROL_RULES
  KX_WINCONTROL_EXTRAS
 public:
  explicit TCustomStaticText(TComponent* owner);
  ~TCustomStaticText() override;
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TStaticBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TStaticBorderStyle v);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* v);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool v);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  void SetAutoSize(bool v) override;
  void AdjustBounds();
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void PaintWindow(HDC dc) override;
  void Dispatch(TMessage& m) override;
  void Loaded() override;
  TAlignment FAlignment = taLeftJustify;
  TStaticBorderStyle FBorderStyle = sbsNone;
  TWinControl* FFocusControl = nullptr;
  bool FShowAccelChar = true;
  bool FTransparent = true;
};

class TStaticText : public TCustomStaticText {
  DECLARE_CLASS(TStaticText, TCustomStaticText)
 public:
  explicit TStaticText(TComponent* owner) : TCustomStaticText(owner) {}
};

// ---- Helpers shared with the other standard control units -------------------------------------
// The caption without accelerator marks: "&&" becomes "&", a lone "&" goes.
String StripAccelChars(const String& s);
// The key of a caption's accelerator ("&Save" gives 'S'), 0 for none.
char16_t AccelCharOf(const String& caption);
// Whether a key message's character is the caption's accelerator.
bool IsAccel(Word key, const String& caption);
// Text measuring and drawing without a window (the font's metrics).
TSize MeasureText(TFont* font, const String& text);
// DT_ flags of an alignment.
Cardinal AlignmentFlags(TAlignment a);

// Registers the classes of this unit for streaming (idempotent).
void RegisterStdCtrlsClasses();
