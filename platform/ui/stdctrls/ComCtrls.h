// The common controls of the "Win32" palette page: tab and page controls
// with their tab sheets, track bar, progress bar, up-down, hot key,
// animation, date-time picker and month calendar, tree view and list view
// with their item collections, header control, status bar, tool bar with
// its tool buttons, cool bar and page scroller.
//
// State lives in the objects; a control's window (a native Qt widget, or a
// plain window painted with the native style) mirrors it while it exists.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/Collection.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/stdctrls/StdCtrls.h"

// A property that older versions of the platform wrote even at its
// default value: a form file that holds the line keeps it when written
// again. Is<Name>Stored tests the value against the default and the mark
// its setter leaves while the component is being read.
#define KX_KEPT_DEFAULT(Name, Field, Def, Bit)                     \
 public:                                                           \
  bool Is##Name##Stored() const {                                  \
    return Field != (Def) || (FKeptDefaults & (1u << (Bit))) != 0; \
  }                                                                \
                                                                   \
 private:

// The image list, menu, timer and tab classes named here are only used through pointers in the
// declarations below, so incomplete types are enough for them. Any method body that calls into
// them needs their full declarations.
class TCustomImageList;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
class TTimer;
class TCustomTabControl;
class TPageControl;
class TTabSheet;

// Follows an image list: repaints on its changes and forgets it when it is
// freed. One per Images-like property of a control.
class TImageListLink {
 public:
  // Every class that holds a TImageListLink by value must construct it in its own constructor's
  // initializer list. This is the only constructor, and it takes the owning component and the
  // change callback. The link is a member, so it lives and dies with its control.
  TImageListLink(TComponent* owner, std::function<void()> onChange);
  ~TImageListLink();
  // Copying is deleted because FToken, and the callbacks already handed to an image list, identify
  // this one object. A copy would share the token, and the image list could not tell the two links
  // apart.
  TImageListLink(const TImageListLink&) = delete;
  TImageListLink& operator=(const TImageListLink&) = delete;
  // Returns nullptr until Set is given a list, since FImages starts empty.
  TCustomImageList* Get() const { return FImages; }
  void Set(TCustomImageList* images);
  // The owner calls this from its Notification for opRemove.
  void Removed(TComponent* component);

 private:
  // The component passed at construction, kept as a plain pointer. The link never changes it
  // afterwards.
  TComponent* FOwner;
  TCustomImageList* FImages = nullptr;
  // Stored at construction. The controls in this header hand it over as the action for a change in
  // the followed list, such as a repaint or relayout.
  std::function<void()> FOnChange;
  // Shared with the callbacks given to the image list, so that a callback
  // of a link that is gone does nothing.
  std::shared_ptr<TImageListLink*> FToken;
};

// ---- Tab controls ----------------------------------------------------------------------------
enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
// Each enum and event type from here on is paired with a TypeInfo_ function that returns its
// PTypeInfo. The function is declared right after the type it describes.
PTypeInfo TypeInfo_TTabStyle();
enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
PTypeInfo TypeInfo_TTabPosition();
using TTabChangingEvent = TEvent<TObject*, bool&>;
// The bool& is an out parameter that an OnChanging handler may set. CanChange is the virtual hook
// that TPageControl overrides around it.
PTypeInfo TypeInfo_TTabChangingEvent();
using TDrawTabEvent = TEvent<TCustomTabControl*, Integer, const TRect&, bool>;
// The arguments match DrawTab's parameters: the control, the tab index, the tab's rectangle and
// whether it is the active tab.
PTypeInfo TypeInfo_TDrawTabEvent();
using TTabGetImageEvent = TEvent<TObject*, Integer, Integer&>;
// The Integer is the tab index and the Integer& receives the image. This matches the virtual
// GetImageIndex(Integer tabIndex), which returns an Integer.
PTypeInfo TypeInfo_TTabGetImageEvent();

// A row of tabs over a framed client area. TTabControl's tabs are its
// Tabs strings; a page control's tabs are its visible pages.
class TCustomTabControl : public TWinControl {
  DECLARE_CLASS(TCustomTabControl, TWinControl)
 public:
  explicit TCustomTabControl(TComponent* owner);
  ~TCustomTabControl() override;

  // Returns the list owned by FTabs. The caller must not free it, and the pointer stays valid
  // while the control lives.
  TStrings* Tabs() const;
  void SetTabs(TStrings* v);
  // Starts at -1, the initial FTabIndex, before any tab is selected. The -1 index convention is
  // shared with FHotTab and FSavedTabIndex.
  Integer TabIndex() const { return FTabIndex; }
  void SetTabIndex(Integer v);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool v);
  TCustomImageList* Images() const { return FImages.Get(); }
  void SetImages(TCustomImageList* v);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool v);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v);
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool v);
  bool RaggedRight() const { return FRaggedRight; }
  void SetRaggedRight(bool v);
  bool ScrollOpposite() const { return FScrollOpposite; }
  void SetScrollOpposite(bool v);
  TTabStyle Style() const { return FStyle; }
  void SetStyle(TTabStyle v);
  TTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TTabPosition v);
  // Tab sizes are SmallInt, so they range up to 32767. Both start at 0.
  SmallInt TabHeight() const { return FTabHeight; }
  void SetTabHeight(SmallInt v);
  SmallInt TabWidth() const { return FTabWidth; }
  void SetTabWidth(SmallInt v);
  TCanvas* Canvas() const { return FCanvas.get(); }

  // Geometry in client coordinates.
  TRect DisplayRect();
  TRect TabRect(Integer index);
  Integer IndexOfTabAt(Integer x, Integer y);
  Integer RowCount();
  // The first tab shown when the tabs do not fit on one row.
  Integer FirstVisibleTab() const { return FFirstVisible; }
  void ScrollTabs(Integer delta);

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;
  TDrawTabEvent OnDrawTab;
  TTabGetImageEvent OnGetImageIndex;

  // FImages is a TImageListLink, and the link only forgets a freed image list when Removed is
  // called from here. Overrides in subclasses (TPageControl overrides it) must keep calling this
  // base version.
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  friend class TTabStrings;
  // Virtual so that TPageControl can override it. A page control's tabs stand for pages, so it can
  // veto a switch and map the selection onto a page.
  virtual bool CanChange();
  virtual void Change();
  // The user picked a tab (mouse or keyboard).
  virtual void SelectTab(Integer index);
  // TPageControl overrides this, because its tabs are pages and each TTabSheet carries its own
  // ImageIndex.
  virtual Integer GetImageIndex(Integer tabIndex);
  virtual void DrawTab(Integer tabIndex, const TRect& rect, bool active);
  // The tabs changed: lay them out again and repaint.
  void TabsChanged();
  // Along with PaintWindow, BoundsChanged and FontChanged, this override belongs to the set that
  // depends on the cached TLayout geometry.
  void AdjustClientRect(TRect& rect) override;
  void PaintWindow(HDC dc) override;
  void Dispatch(TMessage& message) override;
  void BoundsChanged() override;
  void FontChanged() override;
  void KeyDown(Word& key, TShiftState shift) override;
  void Loaded() override;

  // Cached geometry for the tabs, frame and client area. Valid false means the data is stale and
  // must be rebuilt before it is read. Tabs and Row are parallel vectors with one entry per tab. A
  // tab scrolled out of view keeps its slot with an empty rectangle, so indices stay aligned with
  // tab indices.
  struct TLayout {
    bool Valid = false;
    std::vector<TRect> Tabs;   // per tab; empty for tabs scrolled out of view
    std::vector<Integer> Row;  // row of each tab (0 = next to the pane)
    TRect Display;             // the client area inside the frame
    TRect Pane;                // the frame below the tabs
    TRect Scroller;            // the scroll arrows of a single row (empty when none)
    // Starts at one row.
    Integer Rows = 1;
  };
  // Returns a reference to the FLayout member. Its contents change when the layout is rebuilt, so
  // a caller that needs a value across a tab, bounds or font change should copy it first.
  const TLayout& Layout();
  void InvalidateLayout();

  // Owned by the control. Tabs() hands out the raw pointer, which stays valid for the control's
  // lifetime.
  std::unique_ptr<TStrings> FTabs;
  Integer FTabIndex = -1;
  Integer FFirstVisible = 0;
  // The tab under the mouse for hot tracking. It uses -1 for none, like the other index fields.
  Integer FHotTab = -1;
  bool FHotTrack = false;
  bool FMultiLine = false;
  bool FMultiSelect = false;
  bool FOwnerDraw = false;
  bool FRaggedRight = false;
  bool FScrollOpposite = false;
  bool FUpdatingTabs = false;
  TTabStyle FStyle = tsTabs;
  TTabPosition FTabPosition = tpTop;
  SmallInt FTabHeight = 0;
  SmallInt FTabWidth = 0;
  // Initialized in TCustomTabControl's constructor, because TImageListLink has no default
  // constructor. The control's Notification has to keep reporting removals to it.
  TImageListLink FImages;
  // Owned canvas that Canvas() exposes, for example to OnDrawTab handlers.
  std::unique_ptr<TControlCanvas> FCanvas;
  TLayout FLayout;
  // Tab index read from a form file, applied once the tabs are there.
  Integer FSavedTabIndex = -1;
};

// Adds only a constructor. Its tabs are the Tabs strings, with all behaviour inherited from
// TCustomTabControl.
class TTabControl : public TCustomTabControl {
  DECLARE_CLASS(TTabControl, TCustomTabControl)
 public:
  explicit TTabControl(TComponent* owner);
};

// A page of a TPageControl. PageControl() returns nullptr, the initial FPageControl, while the
// sheet belongs to no page control.
class TTabSheet : public TWinControl {
  DECLARE_CLASS(TTabSheet, TWinControl)
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* v);
  // Counts every page, so hidden ones are included, while TabIndex counts only visible tabs. For
  // example, with pages A, B (tab hidden) and C, C has PageIndex 2 but TabIndex 1, and B has
  // TabIndex -1.
  Integer PageIndex() const;
  void SetPageIndex(Integer v);
  // Position among the visible tabs, -1 when the tab is hidden.
  Integer TabIndex() const;
  // Starts true, so a new sheet shows its tab.
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool v);
  bool Highlighted() const { return FHighlighted; }
  void SetHighlighted(bool v);
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex v);

  void SetParent(TWinControl* value) override;
  void ReadState(TReader& reader) override;
  void DefineProperties(TFiler* filer) override;

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

 protected:
  // TPageControl is a friend so it can reach the protected DoShow, DoHide and the sheet's fields
  // when it inserts, removes or activates pages.
  friend class TPageControl;
  void Dispatch(TMessage& message) override;
  void DoShow();
  void DoHide();
  TPageControl* FPageControl = nullptr;
  // Starts at 0, unlike the -1 used by header sections, tool buttons and list columns.
  TImageIndex FImageIndex = 0;
  bool FTabVisible = true;
  bool FHighlighted = false;
  // The explicit bounds came from a form file (a sheet never sets them itself).
  bool FExplicitRead = false;
};

// Its tabs stand for its pages. The base control's tab index is therefore translated through
// PageForTab, which skips pages whose TabVisible is false.
class TPageControl : public TCustomTabControl {
  DECLARE_CLASS(TPageControl, TCustomTabControl)
 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;

  // The size of FPages, so hidden-tab pages are counted too. It can be larger than the number of
  // tabs shown.
  Integer PageCount() const { return static_cast<Integer>(FPages.size()); }
  TTabSheet* Pages(Integer index) const;
  // Returns nullptr (the initial FActivePage) while no page is active.
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* v);
  Integer ActivePageIndex() const;
  void SetActivePageIndex(Integer v);
  // The next (or previous) page after current, wrapping around.
  TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
  // checkTabVisible defaults to true here, unlike in FindNextPage where the caller must always
  // pass it.
  void SelectNextPage(bool goForward, bool checkTabVisible = true);
  // The page shown by a tab index.
  TTabSheet* PageForTab(Integer tabIndex) const;

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, Integer order) override;
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  // TTabSheet is a friend, so a sheet changing its own PageControl, PageIndex or TabVisible can
  // call the protected InsertPage, RemovePage, MovePage and UpdateTabs.
  friend class TTabSheet;
  bool CanChange() override;
  void SelectTab(Integer index) override;
  Integer GetImageIndex(Integer tabIndex) override;
  void Loaded() override;
  void AlignControls(TControl* aControl, TRect& rect) override;
  void ShowControl(TControl* control);
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void MovePage(TTabSheet* page, Integer newIndex);
  void ChangeActivePage(TTabSheet* page);
  void UpdateTabs();
  // Tells a designer that the active page changed.
  void DesignModified();

  // Every page in page order, hidden ones included. PageCount is its size, and Pages and PageIndex
  // refer to positions in it.
  std::vector<TTabSheet*> FPages;
  // The shown page, or nullptr while there is none. ActivePage returns it without further checks.
  TTabSheet* FActivePage = nullptr;
  bool FChangingPage = false;
};

// ---- Track bar ----------------------------------------------------------------------------------
enum TTrackBarOrientation { trHorizontal, trVertical };
PTypeInfo TypeInfo_TTrackBarOrientation();
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
PTypeInfo TypeInfo_TTickMark();
enum TTickStyle { tsNone, tsAuto, tsManual };
PTypeInfo TypeInfo_TTickStyle();
enum TPositionToolTip { ptNone, ptTop, ptLeft, ptBottom, ptRight };
PTypeInfo TypeInfo_TPositionToolTip();

// A slider (the native slider widget) with ticks and a selection range.
class TTrackBar : public TWinControl {
  DECLARE_CLASS(TTrackBar, TWinControl)
  KX_KEPT_DEFAULT(Orientation, FOrientation, trHorizontal, 0)
  KX_KEPT_DEFAULT(Frequency, FFrequency, 1, 1)
  KX_KEPT_DEFAULT(SelEnd, FSelEnd, 0, 2)
  KX_KEPT_DEFAULT(SelStart, FSelStart, 0, 3)
  KX_KEPT_DEFAULT(TickMarks, FTickMarks, tmBottomRight, 4)
  KX_KEPT_DEFAULT(TickStyle, FTickStyle, tsAuto, 5)
  KX_KEPT_DEFAULT(Position, FPosition, 0, 6)
 public:
  // The KX_KEPT_DEFAULT lines above assign FKeptDefaults bits 0 to 6 to Orientation, Frequency,
  // SelEnd, SelStart, TickMarks, TickStyle and Position, in that order. A new kept property needs
  // a bit that no other one uses.
  explicit TTrackBar(TComponent* owner);

  // LineSize starts at 1, PageSize at 2, and the range at 0 to 10.
  Integer LineSize() const { return FLineSize; }
  void SetLineSize(Integer v);
  Integer Max() const { return FMax; }
  void SetMax(Integer v);
  Integer Min() const { return FMin; }
  void SetMin(Integer v);
  // Sets both ends in one call. A new range can then be given without passing through a state
  // where one end has moved and the other has not.
  void SetRange(Integer min, Integer max);
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation v);
  Integer PageSize() const { return FPageSize; }
  void SetPageSize(Integer v);
  Integer Frequency() const { return FFrequency; }
  void SetFrequency(Integer v);
  Integer Position() const { return FPosition; }
  void SetPosition(Integer v);
  TPositionToolTip PositionToolTip() const { return FPositionToolTip; }
  // Only stores the value. Unlike the other setters it is inline and never calls UpdateNative, so
  // an existing window does not hear about the change here.
  void SetPositionToolTip(TPositionToolTip v) { FPositionToolTip = v; }
  bool SliderVisible() const { return FSliderVisible; }
  void SetSliderVisible(bool v);
  Integer SelEnd() const { return FSelEnd; }
  void SetSelEnd(Integer v);
  Integer SelStart() const { return FSelStart; }
  void SetSelStart(Integer v);
  bool ShowSelRange() const { return FShowSelRange; }
  void SetShowSelRange(bool v);
  Integer ThumbLength() const { return FThumbLength; }
  void SetThumbLength(Integer v);
  TTickMark TickMarks() const { return FTickMarks; }
  void SetTickMarks(TTickMark v);
  TTickStyle TickStyle() const { return FTickStyle; }
  void SetTickStyle(TTickStyle v);
  // Manual ticks (TickStyle tsManual).
  void SetTick(Integer value);
  // Empties the manual tick list, then calls UpdateNative so that a live window follows.
  void ClearTicks() {
    FTicks.clear();
    UpdateNative();
  }
  // The reference aliases FTicks, so its contents change with SetTick and ClearTicks. ClearTicks
  // removes every element.
  const std::vector<Integer>& Ticks() const { return FTicks; }

  TNotifyEvent OnChange;

  // The native slider moved.
  void NativePositionChanged(Integer value);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  // Virtual hook for a position change. OnChange is the event a subclass that overrides it should
  // keep firing.
  virtual void Changed();
  // Shared by the setters and ClearTicks to bring the native slider in line with the object's
  // fields.
  void UpdateNative();

  Integer FLineSize = 1;
  Integer FMax = 10;
  Integer FMin = 0;
  TTrackBarOrientation FOrientation = trHorizontal;
  Integer FPageSize = 2;
  Integer FFrequency = 1;
  Integer FPosition = 0;
  TPositionToolTip FPositionToolTip = ptNone;
  bool FSliderVisible = true;
  Integer FSelEnd = 0;
  Integer FSelStart = 0;
  bool FShowSelRange = true;
  // The thumb length starts at 20, the selection at 0 to 0, and the ticks at automatic on the
  // bottom or right.
  Integer FThumbLength = 20;
  TTickMark FTickMarks = tmBottomRight;
  TTickStyle FTickStyle = tsAuto;
  std::vector<Integer> FTicks;
  // One bit per KX_KEPT_DEFAULT property, as listed in the class. For example, if Frequency (bit
  // 1) is read from a form file at its default 1 and the setter marks bit 1, FKeptDefaults becomes
  // 2. IsFrequencyStored is then true although FFrequency equals 1, so the line is written again.
  Cardinal FKeptDefaults = 0;
};

// ---- Progress bar
// ----------------------------------------------------------------------------------
enum TProgressBarOrientation { pbHorizontal, pbVertical };
PTypeInfo TypeInfo_TProgressBarOrientation();

// The range starts at 0 to 100 with Position 0 and Step 10.
class TProgressBar : public TWinControl {
  DECLARE_CLASS(TProgressBar, TWinControl)
 public:
  explicit TProgressBar(TComponent* owner);

  Integer Min() const { return FMin; }
  void SetMin(Integer v);
  Integer Max() const { return FMax; }
  void SetMax(Integer v);
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation v);
  Integer Position() const { return FPosition; }
  void SetPosition(Integer v);
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool v);
  Integer Step() const { return FStep; }
  // Only stores the value and never touches the window.
  void SetStep(Integer v) { FStep = v; }
  void StepIt();
  void StepBy(Integer delta);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void UpdateNative();

  Integer FMin = 0;
  Integer FMax = 100;
  TProgressBarOrientation FOrientation = pbHorizontal;
  Integer FPosition = 0;
  bool FSmooth = false;
  Integer FStep = 10;
};

// ---- Up-down
// ------------------------------------------------------------------------------------------
enum TUDAlignButton { udLeft, udRight };
PTypeInfo TypeInfo_TUDAlignButton();
enum TUDOrientation { udHorizontal, udVertical };
PTypeInfo TypeInfo_TUDOrientation();
enum TUDBtnType { btNext, btPrev };
PTypeInfo TypeInfo_TUDBtnType();
enum TUpDownDirection { updNone, updUp, updDown };
PTypeInfo TypeInfo_TUpDownDirection();
using TUDClickEvent = TEvent<TObject*, TUDBtnType>;
PTypeInfo TypeInfo_TUDClickEvent();
using TUDChangingEvent = TEvent<TObject*, bool&>;
PTypeInfo TypeInfo_TUDChangingEvent();
using TUDChangingEventEx = TEvent<TObject*, bool&, SmallInt, TUpDownDirection>;
PTypeInfo TypeInfo_TUDChangingEventEx();

// Two arrow buttons that step a position, optionally shown in an
// associated edit control's text and placed beside it.
class TUpDown : public TWinControl {
  DECLARE_CLASS(TUpDown, TWinControl)
  KX_KEPT_DEFAULT(Min, FMin, 0, 0)
  KX_KEPT_DEFAULT(Wrap, FWrap, false, 1)
  KX_KEPT_DEFAULT(PositionProp, FPosition, 0, 2)
 public:
  // The kept-default bits are 0 for Min, 1 for Wrap and 2 for PositionProp. The last one generates
  // IsPositionPropStored, which tests FPosition against 0.
  explicit TUpDown(TComponent* owner);
  ~TUpDown() override;

  TUDAlignButton AlignButton() const { return FAlignButton; }
  void SetAlignButton(TUDAlignButton v);
  TWinControl* Associate() const { return FAssociate; }
  void SetAssociate(TWinControl* v);
  bool ArrowKeys() const { return FArrowKeys; }
  // ArrowKeys and Increment are plain stored values: their setters only write the field.
  void SetArrowKeys(bool v) { FArrowKeys = v; }
  SmallInt Min() const { return FMin; }
  void SetMin(SmallInt v);
  // Min and Max are SmallInt, so the range is limited to -32768 to 32767, while Increment is a
  // full Integer.
  SmallInt Max() const { return FMax; }
  void SetMax(SmallInt v);
  Integer Increment() const { return FIncrement; }
  void SetIncrement(Integer v) { FIncrement = v; }
  TUDOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TUDOrientation v);
  SmallInt Position() const;
  void SetPosition(SmallInt v);
  bool Thousands() const { return FThousands; }
  void SetThousands(bool v);
  bool Wrap() const { return FWrap; }
  void SetWrap(bool v);

  // One step as a click on a button does (events included).
  void Click(TUDBtnType button);
  using TControl::Click;
  // The button under a client point.
  TUDBtnType ButtonAt(TPoint p) const;
  // The button being pressed (for painting), or -1.
  Integer PressedButton() const { return FPressed; }

  TUDChangingEvent OnChanging;
  TUDChangingEventEx OnChangingEx;
  TUDClickEvent OnClick;

  void Notification(TComponent* component, TOperation operation) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void PaintWindow(HDC dc) override;
  void Dispatch(TMessage& message) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void Loaded() override;
  // The hook that OnChanging and OnChangingEx sit behind. Its arguments are the same new value and
  // direction that OnChangingEx receives.
  bool CanChange(SmallInt newValue, TUpDownDirection direction);
  // Places the up-down beside its associate and shows the position there.
  void UpdateAssociate();
  void UpdateAssociateText();
  // Reads the position back from the associate's text.
  void ReadAssociateText() const;
  // StartRepeat and StopRepeat go with FRepeatTimer, which starts as nullptr.
  void StartRepeat();
  void StopRepeat();

  // The up-down defaults to sitting on the right of its associate, with vertical arrows, a range
  // of 0 to 100 and a step of 1.
  TUDAlignButton FAlignButton = udRight;
  TWinControl* FAssociate = nullptr;
  bool FArrowKeys = true;
  SmallInt FMin = 0;
  SmallInt FMax = 100;
  Integer FIncrement = 1;
  TUDOrientation FOrientation = udVertical;
  // Mutable so that const members, such as ReadAssociateText, can store the value they read back
  // from the associate's text.
  mutable SmallInt FPosition = 0;
  bool FThousands = true;
  bool FWrap = false;
  // -1 while no button is pressed, as PressedButton reports it.
  Integer FPressed = -1;
  TTimer* FRepeatTimer = nullptr;
  std::unique_ptr<TControlCanvas> FCanvas;
  Cardinal FKeptDefaults = 0;
};

// ---- Hot key
// ----------------------------------------------------------------------------------------------
enum THKModifier { hkShift, hkCtrl, hkAlt, hkExt };
using THKModifiers = TSet<THKModifier>;
PTypeInfo TypeInfo_THKModifier();
PTypeInfo TypeInfo_THKModifiers();
// Eight values, one for each combination of Shift, Ctrl and Alt, including none. For example,
// hcShiftAlt is Shift with Alt.
enum THKInvalidKey {
  hcNone,
  hcShift,
  hcCtrl,
  hcAlt,
  hcShiftCtrl,
  hcShiftAlt,
  hcCtrlAlt,
  hcShiftCtrlAlt
};
using THKInvalidKeys = TSet<THKInvalidKey>;
PTypeInfo TypeInfo_THKInvalidKey();
PTypeInfo TypeInfo_THKInvalidKeys();

// An edit field that captures a key combination and shows it as text.
class THotKey : public TWinControl {
  DECLARE_CLASS(THotKey, TWinControl)
 public:
  explicit THotKey(TComponent* owner);

  TShortCut HotKey() const { return FHotKey; }
  void SetHotKey(TShortCut v);
  THKInvalidKeys InvalidKeys() const { return FInvalidKeys; }
  void SetInvalidKeys(THKInvalidKeys v);
  THKModifiers Modifiers() const { return FModifiers; }
  void SetModifiers(THKModifiers v);
  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void Dispatch(TMessage& message) override;
  void UpdateText();
  // The shortcut after applying the invalid-key rule.
  TShortCut Validate(Word key, TShiftState shift) const;

  // The default shortcut is Alt combined with the A key.
  TShortCut FHotKey = scAlt | 'A';
  // By default, the keys marked invalid are the hcNone and hcShift combinations, and the modifier
  // set is Alt only.
  THKInvalidKeys FInvalidKeys{hcNone, hcShift};
  THKModifiers FModifiers{hkAlt};
};

// ---- Animate
// ------------------------------------------------------------------------------------------------
enum TCommonAVI {
  // FrameCount treats aviNone as having no clip and reports 0 frames. Every other value reports 8.
  aviNone,
  aviFindFolder,
  aviFindFile,
  aviFindComputer,
  aviCopyFiles,
  aviCopyFile,
  aviRecycleFile,
  aviEmptyRecycle,
  aviDeleteFile
};
PTypeInfo TypeInfo_TCommonAVI();

// The animation control. Video clips cannot be played here: the control
// shows a still picture of its clip and says so when asked to play.
class TAnimate : public TWinControl {
  DECLARE_CLASS(TAnimate, TWinControl)
 public:
  explicit TAnimate(TComponent* owner);
  ~TAnimate() override;

  bool Active() const { return FActive; }
  void SetActive(bool v);
  bool Center() const { return FCenter; }
  void SetCenter(bool v);
  TCommonAVI CommonAVI() const { return FCommonAVI; }
  void SetCommonAVI(TCommonAVI v);
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& v);
  // FrameCount, FrameHeight and FrameWidth are fixed figures: 8 frames (0 for aviNone) of 80 by 50
  // pixels, whatever the clip or FileName.
  Integer FrameCount() const { return FCommonAVI == aviNone ? 0 : 8; }
  Integer FrameHeight() const { return 50; }
  Integer FrameWidth() const { return 80; }
  Integer Repetitions() const { return FRepetitions; }
  // Repetitions, Timers, StartFrame and StopFrame only store their values, with no repaint.
  void SetRepetitions(Integer v) { FRepetitions = v; }
  bool Timers() const { return FTimers; }
  void SetTimers(bool v) { FTimers = v; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  SmallInt StartFrame() const { return FStartFrame; }
  void SetStartFrame(SmallInt v) { FStartFrame = v; }
  SmallInt StopFrame() const { return FStopFrame; }
  void SetStopFrame(SmallInt v) { FStopFrame = v; }
  // The frame shown now (the still picture advances while active).
  Integer CurrentFrame() const { return FFrame; }
  // What the control could not do, "" when nothing failed.
  const String& LastError() const { return FLastError; }

  // Frame numbers are SmallInt, while the repeat count is a full Integer.
  void Play(SmallInt fromFrame, SmallInt toFrame, Integer count);
  void Reset();
  void Seek(SmallInt frame);
  void Stop();

  TNotifyEvent OnClose;
  TNotifyEvent OnOpen;
  TNotifyEvent OnStart;
  TNotifyEvent OnStop;

 protected:
  void PaintWindow(HDC dc) override;
  void Tick();

  bool FActive = false;
  bool FCenter = true;
  TCommonAVI FCommonAVI = aviNone;
  String FFileName;
  // Play state: StartFrame begins at 1, StopFrame and Repetitions at 0, and FFrame is the picture
  // CurrentFrame reports. FPlayed and FTimer track the running play.
  Integer FRepetitions = 0;
  bool FTimers = false;
  bool FTransparent = true;
  SmallInt FStartFrame = 1;
  SmallInt FStopFrame = 0;
  Integer FFrame = 0;
  Integer FPlayed = 0;
  // Empty while nothing has failed. LastError returns it by reference.
  String FLastError;
  TTimer* FTimer = nullptr;
  std::unique_ptr<TControlCanvas> FCanvas;
};

// ---- Date-time picker and month calendar
// ---------------------------------------------------------------------
enum TDateTimeKind { dtkDate, dtkTime };
PTypeInfo TypeInfo_TDateTimeKind();
enum TDTDateMode { dmComboBox, dmUpDown };
PTypeInfo TypeInfo_TDTDateMode();
enum TDTDateFormat { dfShort, dfLong };
PTypeInfo TypeInfo_TDTDateFormat();
enum TDTCalAlignment { dtaLeft, dtaRight };
PTypeInfo TypeInfo_TDTCalAlignment();
// Monday to Sunday take the values 0 to 6. dowLocaleDefault comes last at 7 and is the initial
// FFirstDayOfWeek.
enum TCalDayOfWeek {
  dowMonday,
  dowTuesday,
  dowWednesday,
  dowThursday,
  dowFriday,
  dowSaturday,
  dowSunday,
  dowLocaleDefault
};
PTypeInfo TypeInfo_TCalDayOfWeek();
using TDTParseInputEvent = TEvent<TObject*, const String&, TDateTime&, bool&>;
// The handler receives the typed text and can set both the TDateTime& result and the bool& flag.
PTypeInfo TypeInfo_TDTParseInputEvent();

class TMonthCalColors : public TPersistent {
  DECLARE_CLASS(TMonthCalColors, TPersistent)
 public:
  // The owner is the calendar control, which GetOwner returns and which holds this object in a
  // unique_ptr.
  explicit TMonthCalColors(TWinControl* owner) : FOwner(owner) {}
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override { return FOwner; }
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor v) { Set(FBackColor, v); }
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor v) { Set(FTextColor, v); }
  TColor TitleBackColor() const { return FTitleBackColor; }
  void SetTitleBackColor(TColor v) { Set(FTitleBackColor, v); }
  TColor TitleTextColor() const { return FTitleTextColor; }
  void SetTitleTextColor(TColor v) { Set(FTitleTextColor, v); }
  TColor MonthBackColor() const { return FMonthBackColor; }
  void SetMonthBackColor(TColor v) { Set(FMonthBackColor, v); }
  TColor TrailingTextColor() const { return FTrailingTextColor; }
  void SetTrailingTextColor(TColor v) { Set(FTrailingTextColor, v); }

 private:
  // All six color setters go through this helper, so any per-change work for the colors belongs
  // here.
  void Set(TColor& field, TColor v);
  TWinControl* FOwner;
  TColor FBackColor = clWindow;
  TColor FTextColor = clWindowText;
  TColor FTitleBackColor = clActiveCaption;
  TColor FTitleTextColor = clWhite;
  TColor FMonthBackColor = clWhite;
  TColor FTrailingTextColor = clInactiveCaptionText;
};

// What the date-time picker and the month calendar share.
class TCommonCalendar : public TWinControl {
  DECLARE_CLASS(TCommonCalendar, TWinControl)
 public:
  explicit TCommonCalendar(TComponent* owner);
  ~TCommonCalendar() override;

  TMonthCalColors* CalColors() const { return FCalColors.get(); }
  // Copies the colors through Assign into the owned object and keeps no pointer to v.
  void SetCalColors(TMonthCalColors* v) { FCalColors->Assign(v); }
  // The date part; the time part is kept.
  TDate Date() const;
  void SetDate(TDate v);
  TDateTime DateTime() const { return FDateTime; }
  // Virtual so a subclass can react to whole date-time changes. Date and SetDate work on the date
  // part of the same FDateTime.
  virtual void SetDateTime(TDateTime v);
  TCalDayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TCalDayOfWeek v);
  TDate MaxDate() const { return FMaxDate; }
  void SetMaxDate(TDate v);
  TDate MinDate() const { return FMinDate; }
  void SetMinDate(TDate v);
  bool ShowToday() const { return FShowToday; }
  void SetShowToday(bool v);
  bool ShowTodayCircle() const { return FShowTodayCircle; }
  void SetShowTodayCircle(bool v);
  bool WeekNumbers() const { return FWeekNumbers; }
  void SetWeekNumbers(bool v);

  // The native widget changed the date (the user picked one).
  void NativeDateTimeChanged(TDateTime v);

 protected:
  // Both TDateTimePicker and TMonthCalendar override this hook.
  virtual void Change();
  void UpdateNative();
  void CreateWndFinished() override;

  // Created with the control and dereferenced directly by SetCalColors, so it must exist for the
  // control's whole lifetime.
  std::unique_ptr<TMonthCalColors> FCalColors;
  TDateTime FDateTime = 0;
  TCalDayOfWeek FFirstDayOfWeek = dowLocaleDefault;
  TDate FMaxDate = 0;
  TDate FMinDate = 0;
  bool FShowToday = true;
  bool FShowTodayCircle = true;
  bool FWeekNumbers = false;
};

class TDateTimePicker : public TCommonCalendar {
  DECLARE_CLASS(TDateTimePicker, TCommonCalendar)
  KX_KEPT_DEFAULT(CalAlignment, FCalAlignment, dtaLeft, 0)
  KX_KEPT_DEFAULT(DateFormat, FDateFormat, dfShort, 1)
  KX_KEPT_DEFAULT(DateMode, FDateMode, dmComboBox, 2)
  KX_KEPT_DEFAULT(Kind, FKind, dtkDate, 3)
  KX_KEPT_DEFAULT(ParseInput, FParseInput, false, 4)
 public:
  // The kept-default bits run from 0 to 4 for CalAlignment, DateFormat, DateMode, Kind and
  // ParseInput.
  explicit TDateTimePicker(TComponent* owner);

  TDTCalAlignment CalAlignment() const { return FCalAlignment; }
  void SetCalAlignment(TDTCalAlignment v);
  TTime Time() const;
  void SetTime(TTime v);
  // ShowCheckbox starts false while Checked starts true.
  bool ShowCheckbox() const { return FShowCheckbox; }
  void SetShowCheckbox(bool v);
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);
  TDTDateFormat DateFormat() const { return FDateFormat; }
  void SetDateFormat(TDTDateFormat v);
  TDTDateMode DateMode() const { return FDateMode; }
  void SetDateMode(TDTDateMode v);
  TDateTimeKind Kind() const { return FKind; }
  void SetKind(TDateTimeKind v);
  bool ParseInput() const { return FParseInput; }
  void SetParseInput(bool v);
  // Empty by default.
  const String& Format() const { return FFormat; }
  void SetFormat(const String& v);
  // The text the control shows.
  String DisplayText() const;

  TNotifyEvent OnChange;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnDropDown;
  TDTParseInputEvent OnUserInput;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Change() override;

  TDTCalAlignment FCalAlignment = dtaLeft;
  bool FShowCheckbox = false;
  bool FChecked = true;
  TDTDateFormat FDateFormat = dfShort;
  TDTDateMode FDateMode = dmComboBox;
  TDateTimeKind FKind = dtkDate;
  bool FParseInput = false;
  String FFormat;
  Cardinal FKeptDefaults = 0;
};

class TMonthCalendar : public TCommonCalendar {
  DECLARE_CLASS(TMonthCalendar, TCommonCalendar)
 public:
  explicit TMonthCalendar(TComponent* owner);
  bool MultiSelect() const { return FMultiSelect; }
  // Only stores the value and never reaches the window.
  void SetMultiSelect(bool v) { FMultiSelect = v; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void Change() override;
  bool FMultiSelect = false;
};

// ---- Header control
// -----------------------------------------------------------------------------------------
class THeaderControl;
class THeaderSection;
enum THeaderSectionStyle { hsText, hsOwnerDraw };
PTypeInfo TypeInfo_THeaderSectionStyle();
enum THeaderStyle { hsButtons, hsFlat };
PTypeInfo TypeInfo_THeaderStyle();
enum TSectionTrackState { tsTrackBegin, tsTrackMove, tsTrackEnd };
PTypeInfo TypeInfo_TSectionTrackState();
using TDrawSectionEvent = TEvent<THeaderControl*, THeaderSection*, const TRect&, bool>;
PTypeInfo TypeInfo_TDrawSectionEvent();
using TSectionNotifyEvent = TEvent<THeaderControl*, THeaderSection*>;
PTypeInfo TypeInfo_TSectionNotifyEvent();
using TSectionTrackEvent = TEvent<THeaderControl*, THeaderSection*, Integer, TSectionTrackState>;
PTypeInfo TypeInfo_TSectionTrackEvent();
using TSectionDragEvent = TEvent<TObject*, THeaderSection*, THeaderSection*, bool&>;
PTypeInfo TypeInfo_TSectionDragEvent();

class THeaderSection : public TCollectionItem {
  DECLARE_CLASS(THeaderSection, TCollectionItem)
 public:
  explicit THeaderSection(TCollection* collection);
  void Assign(TPersistent* source) override;
  String GetDisplayName() const override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  bool AllowClick() const { return FAllowClick; }
  void SetAllowClick(bool v) { FAllowClick = v; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode v);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool v);
  // True only when the section does not follow its parent's BiDiMode.
  bool IsBiDiModeStored() const { return !FParentBiDiMode; }
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex v);
  Integer MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(Integer v);
  Integer MinWidth() const { return FMinWidth; }
  void SetMinWidth(Integer v);
  THeaderSectionStyle Style() const { return FStyle; }
  void SetStyle(THeaderSectionStyle v);
  const String& Text() const { return FText; }
  void SetText(const String& v);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer v);
  // Position within the header, in client coordinates.
  Integer Left() const;
  // Derived rather than stored. For example, a section with Left 100 and Width 50 has Right 150.
  Integer Right() const { return Left() + FWidth; }

 private:
  TAlignment FAlignment = taLeftJustify;
  bool FAllowClick = true;
  bool FAutoSize = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  // Starts with no image (-1), a width of 50 and width limits of 0 to 10000.
  TImageIndex FImageIndex = -1;
  Integer FMaxWidth = 10000;
  Integer FMinWidth = 0;
  THeaderSectionStyle FStyle = hsText;
  String FText;
  Integer FWidth = 50;
};

// Add and Items cast the base collection's items to THeaderSection, which holds only while every
// item in this collection is a THeaderSection.
class THeaderSections : public TCollection {
  DECLARE_CLASS(THeaderSections, TCollection)
 public:
  explicit THeaderSections(THeaderControl* header);
  THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }
  THeaderSection* Items(Integer index) const {
    return static_cast<THeaderSection*>(TCollection::Items(index));
  }
  TPersistent* GetOwner() const override;
  THeaderControl* HeaderControl() const { return FHeader; }

 protected:
  // THeaderControl lists this class as a friend, so Update can call the protected SectionsChanged
  // on FHeader.
  void Update(TCollectionItem* item) override;

 private:
  // The header given at construction, which GetOwner reports.
  THeaderControl* FHeader;
};

// Column captions that the user sizes by dragging their dividers and
// clicks like buttons.
class THeaderControl : public TWinControl {
  DECLARE_CLASS(THeaderControl, TWinControl)
 public:
  explicit THeaderControl(TComponent* owner);
  ~THeaderControl() override;

  THeaderSections* Sections() const { return FSections.get(); }
  // Sections() hands out the owned collection, which stays owned by the control.
  void SetSections(THeaderSections* v);
  bool DragReorder() const { return FDragReorder; }
  // DragReorder and FullDrag only store their values.
  void SetDragReorder(bool v) { FDragReorder = v; }
  bool FullDrag() const { return FFullDrag; }
  void SetFullDrag(bool v) { FFullDrag = v; }
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool v);
  TCustomImageList* Images() const { return FImages.Get(); }
  void SetImages(TCustomImageList* v);
  THeaderStyle Style() const { return FStyle; }
  void SetStyle(THeaderStyle v);
  TCanvas* Canvas() const { return FCanvas.get(); }
  // The section whose divider is at x (within a few pixels), or -1.
  Integer DividerAt(Integer x) const;
  // Like DividerAt, it takes only an x coordinate, since sections lie side by side across the
  // header.
  Integer SectionAt(Integer x) const;

  TDrawSectionEvent OnDrawSection;
  TSectionNotifyEvent OnSectionClick;
  TSectionNotifyEvent OnSectionResize;
  TSectionTrackEvent OnSectionTrack;
  TSectionDragEvent OnSectionDrag;
  TNotifyEvent OnSectionEndDrag;

  void Notification(TComponent* component, TOperation operation) override;

 protected:
  friend class THeaderSections;
  void PaintWindow(HDC dc) override;
  void Dispatch(TMessage& message) override;
  // Virtual, with the same arguments as OnDrawSection.
  virtual void DrawSection(THeaderSection* section, const TRect& rect, bool pressed);
  void SectionsChanged();

  std::unique_ptr<THeaderSections> FSections;
  bool FDragReorder = false;
  bool FFullDrag = true;
  bool FHotTrack = false;
  THeaderStyle FStyle = hsButtons;
  TImageListLink FImages;
  std::unique_ptr<TControlCanvas> FCanvas;
  Integer FTracking = -1;  // section being sized
  // Where the drag of FTracking began. It only means something while FTracking is not -1.
  Integer FTrackStart = 0;
  Integer FPressed = -1;  // section being clicked
  // The section under the mouse for hot tracking, or -1.
  Integer FHot = -1;
};

// ---- Status bar
// -----------------------------------------------------------------------------------------------
class TStatusBar;
class TStatusPanel;
enum TStatusPanelStyle { psText, psOwnerDraw };
PTypeInfo TypeInfo_TStatusPanelStyle();
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
PTypeInfo TypeInfo_TStatusPanelBevel();
using TDrawPanelEvent = TEvent<TStatusBar*, TStatusPanel*, const TRect&>;
PTypeInfo TypeInfo_TDrawPanelEvent();

class TStatusPanel : public TCollectionItem {
  DECLARE_CLASS(TStatusPanel, TCollectionItem)
 public:
  explicit TStatusPanel(TCollection* collection);
  void Assign(TPersistent* source) override;
  String GetDisplayName() const override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TStatusPanelBevel Bevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel v);
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode v);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool v);
  // True only when the panel does not follow its parent's BiDiMode.
  bool IsBiDiModeStored() const { return !FParentBiDiMode; }
  TStatusPanelStyle Style() const { return FStyle; }
  void SetStyle(TStatusPanelStyle v);
  const String& Text() const { return FText; }
  void SetText(const String& v);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer v);

 private:
  TAlignment FAlignment = taLeftJustify;
  // A new panel is lowered, 50 wide, and holds plain text.
  TStatusPanelBevel FBevel = pbLowered;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  TStatusPanelStyle FStyle = psText;
  String FText;
  Integer FWidth = 50;
};

// TStatusBar lists this class as a friend, so Update can reach the bar's protected members.
class TStatusPanels : public TCollection {
  DECLARE_CLASS(TStatusPanels, TCollection)
 public:
  explicit TStatusPanels(TStatusBar* statusBar);
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(Integer index) const {
    return static_cast<TStatusPanel*>(TCollection::Items(index));
  }
  TPersistent* GetOwner() const override;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TStatusBar* FStatusBar;
};

class TStatusBar : public TWinControl {
  DECLARE_CLASS(TStatusBar, TWinControl)
  KX_KEPT_DEFAULT(SimplePanel, FSimplePanel, false, 0)
 public:
  // Its one kept-default property is SimplePanel, on bit 0 of FKeptDefaults.
  explicit TStatusBar(TComponent* owner);
  ~TStatusBar() override;

  TStatusPanels* Panels() const { return FPanels.get(); }
  void SetPanels(TStatusPanels* v);
  bool AutoHint() const { return FAutoHint; }
  // Only stores the value.
  void SetAutoHint(bool v) { FAutoHint = v; }
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool v);
  const String& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const String& v);
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool v);
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool v);
  // With UseSystemFont on, the font is never written. It is written only when neither the system
  // font nor the parent font is in use.
  bool IsFontStored() const { return !FUseSystemFont && !FParentFont; }
  TCanvas* Canvas() const { return FCanvas.get(); }
  // The rectangle of a panel in client coordinates (the last panel takes
  // what is left, less the size grip).
  TRect PanelRect(Integer index) const;
  // Shows the application's hint; true when shown (AutoHint or OnHint).
  bool ExecuteAction(TBasicAction* action) override;
  void DoHint(const String& hint);

  TDrawPanelEvent OnDrawPanel;
  TNotifyEvent OnHint;

 protected:
  friend class TStatusPanels;
  void PaintWindow(HDC dc) override;
  void Dispatch(TMessage& message) override;
  virtual void DrawPanel(TStatusPanel* panel, const TRect& rect);
  // Kept apart from the SizeGrip property: FSizeGrip holds the setting, and this reports whether
  // the grip is actually shown.
  bool SizeGripShown() const;

  std::unique_ptr<TStatusPanels> FPanels;
  bool FAutoHint = false;
  bool FSimplePanel = false;
  String FSimpleText;
  bool FSizeGrip = true;
  bool FUseSystemFont = true;
  std::unique_ptr<TControlCanvas> FCanvas;
  Cardinal FKeptDefaults = 0;
};

// ---- Tool bar and tool buttons
// ------------------------------------------------------------------------------
class TToolBar;
enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
using TEdgeBorders = TSet<TEdgeBorder>;
PTypeInfo TypeInfo_TEdgeBorder();
PTypeInfo TypeInfo_TEdgeBorders();
enum TEdgeStyle { esNone, esRaised, esLowered };
PTypeInfo TypeInfo_TEdgeStyle();
enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
PTypeInfo TypeInfo_TToolButtonStyle();

// A window with optional etched edges (tool bars and cool bars).
class TToolWindow : public TWinControl {
  DECLARE_CLASS(TToolWindow, TWinControl)
 public:
  explicit TToolWindow(TComponent* owner);
  TEdgeBorders EdgeBorders() const { return FEdgeBorders; }
  void SetEdgeBorders(TEdgeBorders v);
  TEdgeStyle EdgeInner() const { return FEdgeInner; }
  void SetEdgeInner(TEdgeStyle v);
  TEdgeStyle EdgeOuter() const { return FEdgeOuter; }
  void SetEdgeOuter(TEdgeStyle v);
  TRect NonClientInsets() const override;

 protected:
  void PaintEdges(TCanvas* canvas);
  void EdgesChanged();
  TEdgeBorders FEdgeBorders;
  // The inner edge defaults to raised and the outer edge to lowered.
  TEdgeStyle FEdgeInner = esRaised;
  TEdgeStyle FEdgeOuter = esLowered;
};

class TToolButton : public TGraphicControl {
  DECLARE_CLASS(TToolButton, TGraphicControl)
 public:
  explicit TToolButton(TComponent* owner);
  ~TToolButton() override;

  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool v);
  bool AutoSizeButton() const { return FAutoSize; }
  void SetAutoSizeButton(bool v);
  bool Down() const { return FDown; }
  void SetDown(bool v);
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* v);
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool v);
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex v);
  bool Indeterminate() const { return FIndeterminate; }
  void SetIndeterminate(bool v);
  bool Marked() const { return FMarked; }
  void SetMarked(bool v);
  TMenuItem* MenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem* v);
  bool Wrap() const { return FWrap; }
  void SetWrap(bool v);
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle v);
  // Returns nullptr (the initial FToolBar) while the button is on no tool bar.
  TToolBar* ToolBar() const { return FToolBar; }
  // Position among the tool bar's buttons.
  Integer Index() const;
  bool IsCaptionStored() const;
  bool IsImageIndexStored() const;
  bool IsHintStored() const;
  bool IsEnabledStored() const;
  bool IsVisibleStored() const;
  bool IsOnClickStored() const;
  // Width is written only for separators and dividers. For the other styles the bar's layout
  // decides the width.
  bool IsWidthStored() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }
  bool IsHeightStored() const;
  // The part of a drop-down button that opens its menu.
  bool InDropDownArrow(Integer x) const;
  bool CheckMenuDropdown();

  void Click() override;
  void SetParent(TWinControl* value) override;
  void SetBounds(Integer left, Integer top, Integer width, Integer height) override;
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  // TToolBar is a friend so it can use the protected state; TToolButtonActionLink is a friend for
  // ActionChange.
  friend class TToolBar;
  friend class TToolButtonActionLink;
  void Paint() override;
  void Dispatch(TMessage& message) override;
  void ActionChange(TObject* sender, bool checkDefaults) override;
  TControlActionLink* CreateActionLink() override;
  void UpdateGroup();
  void RefreshControl();

  bool FAllowAllUp = false;
  bool FAutoSize = false;
  bool FDown = false;
  TPopupMenu* FDropdownMenu = nullptr;
  bool FGrouped = false;
  TImageIndex FImageIndex = -1;
  bool FIndeterminate = false;
  bool FMarked = false;
  TMenuItem* FMenuItem = nullptr;
  bool FWrap = false;
  TToolButtonStyle FStyle = tbsButton;
  TToolBar* FToolBar = nullptr;
  // Mouse state for painting: pressed on the body, mouse inside, and pressed on the drop-down
  // arrow. All start false.
  bool FPressed = false;
  bool FMouseInside = false;
  bool FArrowPressed = false;
};

class TToolBar : public TToolWindow {
  DECLARE_CLASS(TToolBar, TToolWindow)
 public:
  explicit TToolBar(TComponent* owner);
  ~TToolBar() override;

  // The size of FButtons.
  Integer ButtonCount() const { return static_cast<Integer>(FButtons.size()); }
  TToolButton* Buttons(Integer index) const;
  Integer ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(Integer v);
  Integer ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(Integer v);
  TCustomImageList* DisabledImages() const { return FDisabledImages.Get(); }
  // These image setters forward straight to their links. What happens on a list change is the
  // callback each link was constructed with.
  void SetDisabledImages(TCustomImageList* v) { FDisabledImages.Set(v); }
  TCustomImageList* HotImages() const { return FHotImages.Get(); }
  void SetHotImages(TCustomImageList* v) { FHotImages.Set(v); }
  TCustomImageList* Images() const { return FImages.Get(); }
  void SetImages(TCustomImageList* v) { FImages.Set(v); }
  bool Flat() const { return FFlat; }
  void SetFlat(bool v);
  Integer Indent() const { return FIndent; }
  void SetIndent(Integer v);
  bool List() const { return FList; }
  void SetList(bool v);
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* v);
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool v);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  bool Wrapable() const { return FWrapable; }
  void SetWrapable(bool v);
  // Starts at 1.
  Integer RowCount() const { return FRowCount; }
  void SetAutoSize(bool v) override;
  // Lays the buttons out (left to right, wrapping when wrapable).
  void ArrangeButtons();
  // Opens the drop-down menu of a button; true when one opened.
  bool TrackMenu(TToolButton* button);

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;

 protected:
  // TToolButton is a friend, so buttons can call InsertButton, RemoveButton and ButtonsChanged.
  friend class TToolButton;
  void PaintWindow(HDC dc) override;
  void AlignControls(TControl* aControl, TRect& rect) override;
  void Dispatch(TMessage& message) override;
  void InsertButton(TToolButton* button);
  void RemoveButton(TToolButton* button);
  // The size of a button as the bar lays it out.
  TSize ButtonSize(TToolButton* button);
  void ButtonsChanged();
  void RebuildMenuButtons();

  // The bar's buttons in order, which is the order Index reports.
  std::vector<TToolButton*> FButtons;
  // Buttons default to 23 by 22 pixels.
  Integer FButtonHeight = 22;
  Integer FButtonWidth = 23;
  TImageListLink FDisabledImages;
  TImageListLink FHotImages;
  TImageListLink FImages;
  bool FFlat = false;
  Integer FIndent = 0;
  bool FList = false;
  TMainMenu* FMenu = nullptr;
  bool FShowCaptions = false;
  bool FTransparent = false;
  bool FWrapable = true;
  Integer FRowCount = 1;
  // FArranging exists in both TToolBar and TCoolBar, next to each one's arrange method.
  bool FArranging = false;
  // A change of buttons asks for the height to follow (AutoSize); a form
  // file's height stays as the file gave it.
  bool FAutoSizePending = false;
  std::unique_ptr<TControlCanvas> FCanvas;
};

// ---- Cool bar
// --------------------------------------------------------------------------------------------------
class TCoolBar;
enum TCoolBandMaximize { bmNone, bmClick, bmDblClick };
PTypeInfo TypeInfo_TCoolBandMaximize();

class TCoolBand : public TCollectionItem {
  DECLARE_CLASS(TCoolBand, TCollectionItem)
 public:
  explicit TCoolBand(TCollection* collection);
  // The band owns FBitmap, so the bitmap is freed with it.
  ~TCoolBand() override;
  void Assign(TPersistent* source) override;
  String GetDisplayName() const override;

  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* v);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle v);
  bool Break() const { return FBreak; }
  void SetBreak(bool v);
  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  TWinControl* Control() const { return FControl; }
  void SetControl(TWinControl* v);
  bool FixedBackground() const { return FFixedBackground; }
  void SetFixedBackground(bool v);
  bool FixedSize() const { return FFixedSize; }
  void SetFixedSize(bool v);
  bool HorizontalOnly() const { return FHorizontalOnly; }
  void SetHorizontalOnly(bool v);
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex v);
  Integer MinHeight() const { return FMinHeight; }
  void SetMinHeight(Integer v);
  Integer MinWidth() const { return FMinWidth; }
  void SetMinWidth(Integer v);
  bool ParentBitmap() const { return FParentBitmap; }
  void SetParentBitmap(bool v);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool v);
  const String& Text() const { return FText; }
  void SetText(const String& v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer v);
  // Color and Bitmap are written only when the band does not take them from its bar.
  bool IsColorStored() const { return !FParentColor; }
  bool IsBitmapStored() const { return !FParentBitmap; }
  TCoolBar* CoolBar() const;
  // The band's area in the cool bar (computed by the bar's layout).
  TRect BandRect() const { return FRect; }

 private:
  friend class TCoolBar;
  std::unique_ptr<TBitmap> FBitmap;
  TFormBorderStyle FBorderStyle = bsNone;
  // A new band starts on a new row (FBreak is true), at least 25 pixels high, visible, with width
  // 0.
  bool FBreak = true;
  TColor FColor = clBtnFace;
  TWinControl* FControl = nullptr;
  bool FFixedBackground = true;
  bool FFixedSize = false;
  bool FHorizontalOnly = false;
  TImageIndex FImageIndex = -1;
  Integer FMinHeight = 25;
  Integer FMinWidth = 0;
  bool FParentBitmap = true;
  bool FParentColor = true;
  String FText;
  bool FVisible = true;
  Integer FWidth = 0;
  TRect FRect;
};

class TCoolBands : public TCollection {
  DECLARE_CLASS(TCoolBands, TCollection)
 public:
  explicit TCoolBands(TCoolBar* coolBar);
  // The casts in Add and Items hold only while every item in this collection is a TCoolBand.
  TCoolBand* Add() { return static_cast<TCoolBand*>(TCollection::Add()); }
  TCoolBand* Items(Integer index) const {
    return static_cast<TCoolBand*>(TCollection::Items(index));
  }
  // The band of a control (compared by identity: also for a control being freed).
  TCoolBand* FindBand(const TComponent* control) const;
  TPersistent* GetOwner() const override;
  TCoolBar* CoolBar() const { return FCoolBar; }

 protected:
  // TCoolBar lists this class as a friend, so Update can reach the bar's protected members.
  void Update(TCollectionItem* item) override;

 private:
  TCoolBar* FCoolBar;
};

// Bands in rows, each holding one control behind a gripper.
class TCoolBar : public TToolWindow {
  DECLARE_CLASS(TCoolBar, TToolWindow)
 public:
  explicit TCoolBar(TComponent* owner);
  ~TCoolBar() override;

  TCoolBands* Bands() const { return FBands.get(); }
  void SetBands(TCoolBands* v);
  TFormBorderStyle BandBorderStyle() const { return FBandBorderStyle; }
  void SetBandBorderStyle(TFormBorderStyle v);
  TCoolBandMaximize BandMaximize() const { return FBandMaximize; }
  // BandMaximize, FixedOrder and Images only store their values or forward them to the link.
  void SetBandMaximize(TCoolBandMaximize v) { FBandMaximize = v; }
  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* v);
  bool FixedSize() const { return FFixedSize; }
  void SetFixedSize(bool v);
  bool FixedOrder() const { return FFixedOrder; }
  void SetFixedOrder(bool v) { FFixedOrder = v; }
  TCustomImageList* Images() const { return FImages.Get(); }
  void SetImages(TCustomImageList* v) { FImages.Set(v); }
  bool ShowText() const { return FShowText; }
  void SetShowText(bool v);
  bool Vertical() const { return FVertical; }
  void SetVertical(bool v);
  // Lays the bands and their controls out.
  void ArrangeBands();

  TNotifyEvent OnChange;
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;

 protected:
  friend class TCoolBands;
  friend class TCoolBand;
  void PaintWindow(HDC dc) override;
  void AlignControls(TControl* aControl, TRect& rect) override;
  void Dispatch(TMessage& message) override;
  // Always returns true.
  bool IsBackgroundDirty() const { return true; }
  Integer BandHeaderWidth(TCoolBand* band);

  std::unique_ptr<TCoolBands> FBands;
  // Bands default to a single border and maximize on click.
  TFormBorderStyle FBandBorderStyle = bsSingle;
  TCoolBandMaximize FBandMaximize = bmClick;
  std::unique_ptr<TBitmap> FBitmap;
  bool FFixedSize = false;
  bool FFixedOrder = false;
  TImageListLink FImages;
  bool FShowText = true;
  bool FVertical = false;
  bool FArranging = false;
  std::unique_ptr<TControlCanvas> FCanvas;
};

// ---- Page scroller
// ------------------------------------------------------------------------------------------------
enum TPageScrollerOrientation { soHorizontal, soVertical };
PTypeInfo TypeInfo_TPageScrollerOrientation();
enum TPageScrollerButton { sbFirst, sbLast };
// These two enums have no TypeInfo_ function, unlike the other enums of this header.
enum TPageScrollerButtonState { bsNormal, bsInvisible, bsGrayed, bsDepressed, bsHot };
using TPageScrollEvent =
    TEvent<TObject*, TShiftState, Integer, Integer, TPageScrollerOrientation, Integer&>;
PTypeInfo TypeInfo_TPageScrollEvent();

// Shows a part of a wider (or taller) control with arrow buttons at its
// ends that scroll it.
class TPageScroller : public TWinControl {
  DECLARE_CLASS(TPageScroller, TWinControl)
 public:
  explicit TPageScroller(TComponent* owner);
  ~TPageScroller() override;

  bool AutoScroll() const { return FAutoScroll; }
  // AutoScroll and DragScroll only store their values.
  void SetAutoScroll(bool v) { FAutoScroll = v; }
  Integer ButtonSize() const { return FButtonSize; }
  void SetButtonSize(Integer v);
  TWinControl* Control() const { return FControl; }
  void SetControl(TWinControl* v);
  bool DragScroll() const { return FDragScroll; }
  void SetDragScroll(bool v) { FDragScroll = v; }
  Integer Margin() const { return FMargin; }
  void SetMargin(Integer v);
  TPageScrollerOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPageScrollerOrientation v);
  Integer Position() const { return FPosition; }
  void SetPosition(Integer v);
  // How far the control can scroll (0 when it fits).
  Integer ScrollRange() const;
  TPageScrollerButtonState GetButtonState(TPageScrollerButton button) const;

  TPageScrollEvent OnScroll;
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;

 protected:
  void PaintWindow(HDC dc) override;
  void AlignControls(TControl* aControl, TRect& rect) override;
  void Dispatch(TMessage& message) override;
  void ScrollStep(Integer direction);
  void UpdateControl();

  bool FAutoScroll = false;
  // The buttons start 12 pixels wide, with Position and Margin at 0 and no pressed button (-1).
  Integer FButtonSize = 12;
  TWinControl* FControl = nullptr;
  bool FDragScroll = true;
  Integer FMargin = 0;
  TPageScrollerOrientation FOrientation = soHorizontal;
  Integer FPosition = 0;
  Integer FPressed = -1;
  // Starts as nullptr.
  TTimer* FTimer = nullptr;
};

// ---- Custom draw (the events of the item views)
// ------------------------------------------------------------
enum TCustomDrawTarget { dtControl, dtItem, dtSubItem };
enum TCustomDrawStage { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
PTypeInfo TypeInfo_TCustomDrawStage();
// The flags are combined in a TCustomDrawState set, which the item events of both views receive.
enum TCustomDrawStateFlag {
  cdsSelected,
  cdsGrayed,
  cdsDisabled,
  cdsChecked,
  cdsFocused,
  cdsDefault,
  cdsHot,
  cdsMarked,
  cdsIndeterminate
};
using TCustomDrawState = TSet<TCustomDrawStateFlag>;
PTypeInfo TypeInfo_TCustomDrawState();

// ---- Tree view
// ------------------------------------------------------------------------------------------
class TTreeNode;
class TTreeNodes;
class TCustomTreeView;
enum TSortType { stNone, stData, stText, stBoth };
PTypeInfo TypeInfo_TSortType();
enum TMultiSelectStyle { msControlSelect, msShiftSelect, msVisibleOnly, msSiblingOnly };
using TMultiSelectStyles = TSet<TMultiSelectStyle>;
PTypeInfo TypeInfo_TMultiSelectStyle();
PTypeInfo TypeInfo_TMultiSelectStyles();
enum TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };
enum TAddMode { taAddFirst, taAdd, taInsert };
enum TNodeState { nsCut, nsDropHilited, nsFocused, nsSelected, nsExpanded };

using TTVChangingEvent = TEvent<TObject*, TTreeNode*, bool&>;
using TTVChangedEvent = TEvent<TObject*, TTreeNode*>;
using TTVEditingEvent = TEvent<TObject*, TTreeNode*, bool&>;
using TTVEditedEvent = TEvent<TObject*, TTreeNode*, String&>;
using TTVExpandingEvent = TEvent<TObject*, TTreeNode*, bool&>;
using TTVCollapsingEvent = TEvent<TObject*, TTreeNode*, bool&>;
using TTVExpandedEvent = TEvent<TObject*, TTreeNode*>;
using TTVCompareEvent = TEvent<TObject*, TTreeNode*, TTreeNode*, Integer, Integer&>;
using TTVCreateNodeClassEvent = TEvent<TCustomTreeView*, TClass&>;
using TTVCustomDrawEvent = TEvent<TCustomTreeView*, const TRect&, bool&>;
using TTVCustomDrawItemEvent = TEvent<TCustomTreeView*, TTreeNode*, TCustomDrawState, bool&>;
using TTVAdvancedCustomDrawEvent = TEvent<TCustomTreeView*, const TRect&, TCustomDrawStage, bool&>;
using TTVAdvancedCustomDrawItemEvent =
    TEvent<TCustomTreeView*, TTreeNode*, TCustomDrawState, TCustomDrawStage, bool&, bool&>;
PTypeInfo TypeInfo_TTVChangingEvent();
PTypeInfo TypeInfo_TTVChangedEvent();
PTypeInfo TypeInfo_TTVEditingEvent();
PTypeInfo TypeInfo_TTVEditedEvent();
PTypeInfo TypeInfo_TTVExpandingEvent();
PTypeInfo TypeInfo_TTVCollapsingEvent();
PTypeInfo TypeInfo_TTVExpandedEvent();
PTypeInfo TypeInfo_TTVCompareEvent();
PTypeInfo TypeInfo_TTVCreateNodeClassEvent();
PTypeInfo TypeInfo_TTVCustomDrawEvent();
PTypeInfo TypeInfo_TTVCustomDrawItemEvent();
PTypeInfo TypeInfo_TTVAdvancedCustomDrawEvent();
PTypeInfo TypeInfo_TTVAdvancedCustomDrawItemEvent();

// One node of a tree: text, images, a user pointer and child nodes.
class TTreeNode : public TPersistent {
  DECLARE_CLASS(TTreeNode, TPersistent)
 public:
  // A node belongs to the TTreeNodes given here. Owner returns it and it never changes.
  explicit TTreeNode(TTreeNodes* owner);
  ~TTreeNode() override;
  void Assign(TPersistent* source) override;

  TTreeNodes* Owner() const { return FOwner; }
  TCustomTreeView* TreeView() const;
  TTreeNode* Parent() const { return FParent; }
  const String& Text() const { return FText; }
  void SetText(const String& v);
  void* Data() const { return FData; }
  // Only stores the pointer. The node does nothing else with it in the code shown.
  void SetData(void* v) { FData = v; }
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex v);
  Integer SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(Integer v);
  Integer StateIndex() const { return FStateIndex; }
  void SetStateIndex(Integer v);
  Integer OverlayIndex() const { return FOverlayIndex; }
  void SetOverlayIndex(Integer v);
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool v);
  void Expand(bool recurse);
  void Collapse(bool recurse);
  bool Selected() const;
  void SetSelected(bool v);
  bool Focused() const;
  void SetFocused(bool v);
  bool Cut() const { return FCut; }
  void SetCut(bool v);
  bool DropTarget() const { return FDropTarget; }
  void SetDropTarget(bool v);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  // Shows an expand button even without children (filled on expanding).
  bool HasChildren() const { return FHasChildren || !FChildren.empty(); }
  void SetHasChildren(bool v);

  // Counts direct children only, whereas TTreeNodes::Count counts every node.
  Integer Count() const { return static_cast<Integer>(FChildren.size()); }
  TTreeNode* Item(Integer index) const;
  Integer IndexOf(const TTreeNode* child) const;
  Integer Index() const;
  Integer Level() const;
  Integer AbsoluteIndex() const;
  // True only for the first root. The first child of another node is false, because it has a
  // parent.
  bool IsFirstNode() const { return !FParent && Index() == 0; }
  bool IsVisible() const;
  bool HasAsParent(const TTreeNode* value) const;
  // GetFirstChild and GetLastChild return nullptr for a node without children.
  TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front(); }
  TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back(); }
  TTreeNode* GetNext() const;
  TTreeNode* GetPrev() const;
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  TTreeNode* GetNextVisible() const;
  TTreeNode* GetPrevVisible() const;
  // Depends only on value: it returns value's next sibling whichever node it is called on, and
  // nullptr for a null value.
  TTreeNode* GetNextChild(const TTreeNode* value) const {
    return value ? value->GetNextSibling() : nullptr;
  }
  void MoveTo(TTreeNode* destination, TNodeAttachMode mode);
  void Delete();
  void DeleteChildren();
  bool EditText();
  void EndEdit(bool cancel);
  void MakeVisible();
  TRect DisplayRect(bool textOnly) const;
  // The native item of the node while the tree view has a window.
  void* ItemId() const { return FItemId; }
  void SetItemId(void* id) { FItemId = id; }

 private:
  // TTreeNodes and TCustomTreeView are friends so they can relink FParent and FChildren and call
  // Changed.
  friend class TTreeNodes;
  friend class TCustomTreeView;
  void Changed();
  std::vector<TTreeNode*>& Siblings() const;
  TTreeNodes* FOwner;
  TTreeNode* FParent = nullptr;
  // Children in shown order. HasChildren and the GetFirstChild and GetLastChild methods read it
  // directly.
  std::vector<TTreeNode*> FChildren;
  String FText;
  void* FData = nullptr;
  // Image indexes start at 0, while state and overlay images start at -1.
  TImageIndex FImageIndex = 0;
  Integer FSelectedIndex = 0;
  Integer FStateIndex = -1;
  Integer FOverlayIndex = -1;
  bool FExpanded = false;
  bool FHasChildren = false;
  bool FCut = false;
  bool FDropTarget = false;
  bool FEnabled = true;
  // nullptr while no native item exists.
  void* FItemId = nullptr;
};

// The nodes of a tree view, streamed as the binary "Data" of its Items.
class TTreeNodes : public TPersistent {
  DECLARE_CLASS(TTreeNodes, TPersistent)
 public:
  explicit TTreeNodes(TCustomTreeView* owner);
  ~TTreeNodes() override;
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;
  TCustomTreeView* Owner() const { return FOwner; }

  // All nodes, in the order they are shown when everything is expanded.
  Integer Count() const;
  TTreeNode* Item(Integer index) const;
  // Returns nullptr when the tree has no roots.
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front(); }
  Integer RootCount() const { return static_cast<Integer>(FRoots.size()); }
  // Does no bounds check, so index must be between 0 and RootCount() - 1.
  TTreeNode* Root(Integer index) const { return FRoots[static_cast<std::size_t>(index)]; }
  TTreeNode* GetNode(void* itemId) const;

  // Add, AddFirst and Insert place the new node relative to a sibling. AddChild and AddChildFirst
  // take the parent. Each plain form passes nullptr as data to its Object variant.
  TTreeNode* Add(TTreeNode* sibling, const String& text) {
    return AddObject(sibling, text, nullptr);
  }
  TTreeNode* AddObject(TTreeNode* sibling, const String& text, void* data);
  TTreeNode* AddFirst(TTreeNode* sibling, const String& text) {
    return AddObjectFirst(sibling, text, nullptr);
  }
  TTreeNode* AddObjectFirst(TTreeNode* sibling, const String& text, void* data);
  TTreeNode* AddChild(TTreeNode* parent, const String& text) {
    return AddChildObject(parent, text, nullptr);
  }
  TTreeNode* AddChildObject(TTreeNode* parent, const String& text, void* data);
  TTreeNode* AddChildFirst(TTreeNode* parent, const String& text) {
    return AddChildObjectFirst(parent, text, nullptr);
  }
  TTreeNode* AddChildObjectFirst(TTreeNode* parent, const String& text, void* data);
  TTreeNode* Insert(TTreeNode* sibling, const String& text) {
    return InsertObject(sibling, text, nullptr);
  }
  TTreeNode* InsertObject(TTreeNode* sibling, const String& text, void* data);
  void Delete(TTreeNode* node);
  void Clear();
  // BeginUpdate and EndUpdate pair around batches, and UpdateCount exposes how deep the nesting
  // is.
  void BeginUpdate();
  void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }
  // Sorts every level by text (or through OnCompare).
  bool AlphaSort(bool recurse = true);

  // The nodes are streamed through the defined "Data" property named in the class comment, rather
  // than as published properties.
  void DefineProperties(TFiler* filer) override;
  // The platform's node data (ANSI texts) and the newer wide form.
  void ReadData(TStream& stream);
  void WriteData(TStream& stream) const;
  void ReadNodeData(TStream& stream);

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  // Puts a new node at position index among parent's children (nullptr: roots).
  TTreeNode* InternalAdd(TTreeNode* parent, Integer index, const String& text, void* data);
  // Gives InternalAdd its new node object.
  TTreeNode* NewNode();
  // Detach and Attach move a node between parent lists, with ChildList choosing the vector.
  void Detach(TTreeNode* node);
  void Attach(TTreeNode* node, TTreeNode* parent, Integer index);
  // A null parent selects FRoots, so roots and children are handled through one code path.
  std::vector<TTreeNode*>& ChildList(TTreeNode* parent) {
    return parent ? parent->FChildren : FRoots;
  }
  // The wide flag selects between the two node formats ReadData accepts.
  void ReadNode(TStream& stream, TTreeNode* parent, bool wide);
  void WriteNode(TStream& stream, const TTreeNode* node) const;

  TCustomTreeView* FOwner;
  std::vector<TTreeNode*> FRoots;
  Integer FUpdateCount = 0;
  // Because it is mutable, the const Count can fill the cache. Any change to the tree must set it
  // back to -1.
  mutable Integer FCount = -1;  // cached total, -1 when unknown
};

class TCustomTreeView : public TWinControl {
  DECLARE_CLASS(TCustomTreeView, TWinControl)
  KX_WINCONTROL_EXTRAS
 public:
  // The view owns FNodes. Items, SetItems and AlphaSort dereference it directly, so it must exist
  // for the control's lifetime.
  explicit TCustomTreeView(TComponent* owner);
  ~TCustomTreeView() override;

  TTreeNodes* Items() const { return FNodes.get(); }
  // Copies the nodes through Assign and does not adopt v.
  void SetItems(TTreeNodes* v) { FNodes->Assign(v); }
  bool AutoExpand() const { return FAutoExpand; }
  // AutoExpand, ChangeDelay, MultiSelectStyle, ReadOnly, RightClickSelect and ToolTips only store
  // their values.
  void SetAutoExpand(bool v) { FAutoExpand = v; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  Integer ChangeDelay() const { return FChangeDelay; }
  void SetChangeDelay(Integer v) { FChangeDelay = v; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool v);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool v);
  TCustomImageList* Images() const { return FImages.Get(); }
  void SetImages(TCustomImageList* v) { FImages.Set(v); }
  TCustomImageList* StateImages() const { return FStateImages.Get(); }
  void SetStateImages(TCustomImageList* v) { FStateImages.Set(v); }
  Integer Indent() const { return FIndent; }
  void SetIndent(Integer v);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v);
  TMultiSelectStyles MultiSelectStyle() const { return FMultiSelectStyle; }
  void SetMultiSelectStyle(TMultiSelectStyles v) { FMultiSelectStyle = v; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool RightClickSelect() const { return FRightClickSelect; }
  void SetRightClickSelect(bool v) { FRightClickSelect = v; }
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool v);
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool v);
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool v);
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool v);
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType v);
  bool ToolTips() const { return FToolTips; }
  void SetToolTips(bool v) { FToolTips = v; }

  TTreeNode* Selected() const { return FSelected; }
  void SetSelected(TTreeNode* v);
  TTreeNode* TopItem() const;
  Integer SelectionCount() const { return static_cast<Integer>(FSelection.size()); }
  // Does no bounds check: index must be below SelectionCount().
  TTreeNode* Selections(Integer index) const { return FSelection[static_cast<std::size_t>(index)]; }
  // The shift state defaults to empty.
  void Select(TTreeNode* node, TShiftState shift = {});
  // Selects exactly these nodes (the first becomes Selected); OnChange follows.
  void Select(const std::vector<TTreeNode*>& nodes);
  void ClearSelection();
  // True while FEditing points at a node, which NativeEditEnded is there to end.
  bool IsEditing() const { return FEditing != nullptr; }
  TTreeNode* GetNodeAt(Integer x, Integer y) const;
  void FullExpand();
  void FullCollapse();
  bool AlphaSort(bool recurse = true) { return FNodes->AlphaSort(recurse); }
  // The node class new nodes are made of (OnCreateNodeClass may change it).
  TClass NodeClass();

  // OnAddition, OnCollapsed, OnDeletion, OnExpanded, OnGetImageIndex and OnGetSelectedIndex all
  // reuse TTVExpandedEvent as a plain (sender, node) notice.
  TTVExpandedEvent OnAddition;
  TTVAdvancedCustomDrawEvent OnAdvancedCustomDraw;
  TTVAdvancedCustomDrawItemEvent OnAdvancedCustomDrawItem;
  TTVChangedEvent OnChange;
  TTVChangingEvent OnChanging;
  TTVExpandedEvent OnCollapsed;
  TTVCollapsingEvent OnCollapsing;
  TTVCompareEvent OnCompare;
  TTVCreateNodeClassEvent OnCreateNodeClass;
  TTVCustomDrawEvent OnCustomDraw;
  TTVCustomDrawItemEvent OnCustomDrawItem;
  TTVExpandedEvent OnDeletion;
  TTVEditedEvent OnEdited;
  TTVEditingEvent OnEditing;
  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVExpandedEvent OnGetImageIndex;
  TTVExpandedEvent OnGetSelectedIndex;

  // ---- Called by the native widget when the user acts.
  void NativeSelected(TTreeNode* node);
  // The user changed the set of selected nodes (multi-select).
  void NativeSelectionChanged();
  // false when OnExpanding/OnCollapsing refused.
  bool NativeExpanding(TTreeNode* node, bool expand);
  void NativeEdited(TTreeNode* node, const String& text);
  void NativeEditEnded();
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  // TTreeNode and TTreeNodes are friends, so the nodes can report additions, deletions and changes
  // through the protected NodeAdded, NodeDeleting and NodeChanged.
  friend class TTreeNode;
  friend class TTreeNodes;
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& message) override;
  // With DragMode dmAutomatic a press still selects the node under it before
  // the drag starts.
  void WndProc(TMessage& message) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void Loaded() override;
  // Virtual hooks around the OnChanging and OnChange events.
  virtual bool CanChange(TTreeNode* node);
  virtual void Change(TTreeNode* node);
  bool CanExpand(TTreeNode* node);
  bool CanCollapse(TTreeNode* node);
  // Node notifications from the collection.
  void NodeAdded(TTreeNode* node);
  void NodeDeleting(TTreeNode* node);
  void NodeChanged(TTreeNode* node);
  void SortSiblings(TTreeNode* parent, bool recurse);
  Integer CompareNodes(TTreeNode* a, TTreeNode* b);
  void UpdateNative();

  std::unique_ptr<TTreeNodes> FNodes;
  bool FAutoExpand = false;
  TBorderStyle FBorderStyle = bsSingle;
  Integer FChangeDelay = 0;
  bool FHideSelection = true;
  bool FHotTrack = false;
  TImageListLink FImages;
  TImageListLink FStateImages;
  // The indent starts at 19, with lines, buttons and root lines shown and only control-select
  // multi-selection.
  Integer FIndent = 19;
  bool FMultiSelect = false;
  TMultiSelectStyles FMultiSelectStyle{msControlSelect};
  bool FReadOnly = false;
  bool FRightClickSelect = false;
  bool FRowSelect = false;
  bool FShowButtons = true;
  bool FShowLines = true;
  bool FShowRoot = true;
  TSortType FSortType = stNone;
  bool FToolTips = true;
  // The single selected node. FSelection holds the whole set that SelectionCount and Selections
  // read.
  TTreeNode* FSelected = nullptr;
  std::vector<TTreeNode*> FSelection;
  TTreeNode* FEditing = nullptr;
  // FClearing is a flag on the view alongside FSelected and FSelection.
  bool FClearing = false;
};

class TTreeView : public TCustomTreeView {
  DECLARE_CLASS(TTreeView, TCustomTreeView)
 public:
  explicit TTreeView(TComponent* owner) : TCustomTreeView(owner) {}
};

// ---- List view
// ------------------------------------------------------------------------------------------
class TListItem;
class TListItems;
class TListColumn;
class TCustomListView;
enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
PTypeInfo TypeInfo_TViewStyle();
enum TIconArrangement { iaTop, iaLeft };
PTypeInfo TypeInfo_TIconArrangement();
enum TListHotTrackStyle { htHandPoint, htUnderlineCold, htUnderlineHot };
using TListHotTrackStyles = TSet<TListHotTrackStyle>;
PTypeInfo TypeInfo_TListHotTrackStyle();
PTypeInfo TypeInfo_TListHotTrackStyles();
enum TItemChange { ctText, ctImage, ctState };
PTypeInfo TypeInfo_TItemChange();
using TWidth = Integer;
PTypeInfo TypeInfo_TWidth();

using TLVNotifyEvent = TEvent<TObject*, TListItem*>;
using TLVChangeEvent = TEvent<TObject*, TListItem*, TItemChange>;
using TLVChangingEvent = TEvent<TObject*, TListItem*, TItemChange, bool&>;
using TLVColumnClickEvent = TEvent<TObject*, TListColumn*>;
using TLVColumnRClickEvent = TEvent<TObject*, TListColumn*, TPoint>;
using TLVCompareEvent = TEvent<TObject*, TListItem*, TListItem*, Integer, Integer&>;
using TLVSelectItemEvent = TEvent<TObject*, TListItem*, bool>;
using TLVCheckedItemEvent = TEvent<TObject*, TListItem*>;
using TLVEditingEvent = TEvent<TObject*, TListItem*, bool&>;
using TLVEditedEvent = TEvent<TObject*, TListItem*, String&>;
using TLVInfoTipEvent = TEvent<TObject*, TListItem*, String&>;
using TLVSubItemImageEvent = TEvent<TObject*, TListItem*, Integer, Integer&>;
using TLVDrawItemEvent = TEvent<TCustomListView*, TListItem*, TRect, TOwnerDrawState>;
using TLVCustomDrawEvent = TEvent<TCustomListView*, const TRect&, bool&>;
using TLVCustomDrawItemEvent = TEvent<TCustomListView*, TListItem*, TCustomDrawState, bool&>;
using TLVCustomDrawSubItemEvent =
    TEvent<TCustomListView*, TListItem*, Integer, TCustomDrawState, bool&>;
PTypeInfo TypeInfo_TLVNotifyEvent();
PTypeInfo TypeInfo_TLVChangeEvent();
PTypeInfo TypeInfo_TLVChangingEvent();
PTypeInfo TypeInfo_TLVColumnClickEvent();
PTypeInfo TypeInfo_TLVColumnRClickEvent();
PTypeInfo TypeInfo_TLVCompareEvent();
PTypeInfo TypeInfo_TLVSelectItemEvent();
PTypeInfo TypeInfo_TLVCheckedItemEvent();
PTypeInfo TypeInfo_TLVEditingEvent();
PTypeInfo TypeInfo_TLVEditedEvent();
PTypeInfo TypeInfo_TLVInfoTipEvent();
PTypeInfo TypeInfo_TLVSubItemImageEvent();
PTypeInfo TypeInfo_TLVDrawItemEvent();
PTypeInfo TypeInfo_TLVCustomDrawEvent();
PTypeInfo TypeInfo_TLVCustomDrawItemEvent();
PTypeInfo TypeInfo_TLVCustomDrawSubItemEvent();

class TListColumn : public TCollectionItem {
  DECLARE_CLASS(TListColumn, TCollectionItem)
 public:
  explicit TListColumn(TCollection* collection);
  void Assign(TPersistent* source) override;
  String GetDisplayName() const override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& v);
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex v);
  TWidth MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(TWidth v);
  TWidth MinWidth() const { return FMinWidth; }
  void SetMinWidth(TWidth v);
  Integer Tag() const { return FTag; }
  void SetTag(Integer v) { FTag = v; }
  TWidth Width() const { return FWidth; }
  // NativeWidth writes FWidth without going through this setter.
  void SetWidth(TWidth v);
  // The width a person gave by dragging the header (no change notice back).
  void NativeWidth(TWidth v) { FWidth = v; }

 private:
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = false;
  String FCaption;
  TImageIndex FImageIndex = -1;
  // A new column is 50 wide, with MinWidth and MaxWidth at 0 and no image (-1).
  TWidth FMaxWidth = 0;
  TWidth FMinWidth = 0;
  Integer FTag = 0;
  TWidth FWidth = 50;
};

// TCustomListView lists this class as a friend, so Update can call the protected ColumnsChanged.
class TListColumns : public TCollection {
  DECLARE_CLASS(TListColumns, TCollection)
 public:
  explicit TListColumns(TCustomListView* owner);
  TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
  TListColumn* Items(Integer index) const {
    return static_cast<TListColumn*>(TCollection::Items(index));
  }
  TPersistent* GetOwner() const override;
  TCustomListView* Owner() const { return FOwner; }

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TCustomListView* FOwner;
};

// Arrangement of the icon views.
class TIconOptions : public TPersistent {
  DECLARE_CLASS(TIconOptions, TPersistent)
 public:
  // The owner is the list view, which GetOwner reports and which holds this object in a
  // unique_ptr.
  explicit TIconOptions(TCustomListView* owner) : FOwner(owner) {}
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;
  TIconArrangement Arrangement() const { return FArrangement; }
  void SetArrangement(TIconArrangement v);
  bool AutoArrange() const { return FAutoArrange; }
  void SetAutoArrange(bool v);
  bool WrapText() const { return FWrapText; }
  void SetWrapText(bool v);

 private:
  void Changed();
  TCustomListView* FOwner;
  TIconArrangement FArrangement = iaTop;
  // Icons are arranged at the top with text wrapping on and automatic arrangement off.
  bool FAutoArrange = false;
  bool FWrapText = true;
};

// The sub-item texts of a list item (the columns after the first).
class TSubItems : public TStringList {
  DECLARE_CLASS(TSubItems, TStringList)
 public:
  // Keeps the item it belongs to, so Changed can reach it.
  explicit TSubItems(TListItem* owner) : FOwner(owner) {}
  // Sub-item images, one per sub-item (-1: none).
  Integer ImageIndex(Integer index) const;
  void SetImageIndex(Integer index, Integer image);

 protected:
  void Changed() override;

 private:
  friend class TListItems;
  friend class TListItem;
  TListItem* FOwner;
  // Sub-item image indexes, kept beside the strings of the list itself.
  std::vector<Integer> FImages;
};

class TListItem : public TPersistent {
  DECLARE_CLASS(TListItem, TPersistent)
 public:
  explicit TListItem(TListItems* owner);
  ~TListItem() override;
  void Assign(TPersistent* source) override;

  TListItems* Owner() const { return FOwner; }
  TCustomListView* ListView() const;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& v);
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);
  bool Cut() const { return FCut; }
  void SetCut(bool v);
  void* Data() const { return FData; }
  // Only stores the pointer.
  void SetData(void* v) { FData = v; }
  bool DropTarget() const { return FDropTarget; }
  void SetDropTarget(bool v);
  bool Focused() const;
  void SetFocused(bool v);
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex v);
  Integer Indent() const { return FIndent; }
  void SetIndent(Integer v);
  Integer Index() const;
  Integer OverlayIndex() const { return FOverlayIndex; }
  void SetOverlayIndex(Integer v);
  bool Selected() const { return FSelected; }
  void SetSelected(bool v);
  Integer StateIndex() const { return FStateIndex; }
  void SetStateIndex(Integer v);
  TStrings* SubItems() const { return FSubItems.get(); }
  // Copies through Assign into the owned FSubItems and keeps no pointer to v.
  void SetSubItems(TStrings* v) { FSubItems->Assign(v); }
  // SubItemImages and SetSubItemImages delegate to FSubItems.
  Integer SubItemImages(Integer index) const { return FSubItems->ImageIndex(index); }
  void SetSubItemImages(Integer index, Integer image) { FSubItems->SetImageIndex(index, image); }
  TPoint Position() const { return FPosition; }
  // Only stores the point.
  void SetPosition(TPoint v) { FPosition = v; }
  void Delete();
  bool EditCaption();
  void CancelEdit();
  void MakeVisible(bool partialOK);
  TRect DisplayRect() const;
  void Update();

 private:
  // The friends can call the private Changed and reach the fields directly.
  friend class TListItems;
  friend class TCustomListView;
  friend class TSubItems;
  void Changed(TItemChange change);
  TListItems* FOwner;
  String FCaption;
  bool FChecked = false;
  bool FCut = false;
  void* FData = nullptr;
  bool FDropTarget = false;
  // The image starts at 0, while the state and overlay images start at -1.
  TImageIndex FImageIndex = 0;
  Integer FIndent = 0;
  Integer FOverlayIndex = -1;
  bool FSelected = false;
  Integer FStateIndex = -1;
  // Dereferenced by the inline SubItems accessors, so it must always exist while the item does.
  std::unique_ptr<TSubItems> FSubItems;
  TPoint FPosition;
};

// The items of a list view, streamed as the binary "Data" of its Items.
class TListItems : public TPersistent {
  DECLARE_CLASS(TListItems, TPersistent)
 public:
  explicit TListItems(TCustomListView* owner);
  ~TListItems() override;
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;
  TCustomListView* Owner() const { return FOwner; }

  // The size of FItems.
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TListItem* Item(Integer index) const;
  TListItem* Add();
  // Index defaults to -1.
  TListItem* AddItem(TListItem* item, Integer index = -1);
  TListItem* Insert(Integer index);
  void Delete(Integer index);
  void Clear();
  Integer IndexOf(const TListItem* item) const;
  void BeginUpdate();
  void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }
  // Items as the platform wrote them (the "Data" property).
  void DefineProperties(TFiler* filer) override;
  void ReadData(TStream& stream);
  void WriteData(TStream& stream) const;

 private:
  friend class TListItem;
  friend class TCustomListView;
  // Any item change marks the data dirty, so FReadData is no longer written back.
  void ItemChanged() { FDataDirty = true; }

  TCustomListView* FOwner;
  std::vector<TListItem*> FItems;
  Integer FUpdateCount = 0;
  // The bytes a form file gave, written back while no item changed (they
  // carry unused tail bytes of the platform's own writer).
  std::vector<Byte> FReadData;
  // Starts true, so a list that was not read from a form file writes its items afresh.
  bool FDataDirty = true;
};

class TCustomListView : public TWinControl {
  DECLARE_CLASS(TCustomListView, TWinControl)
  KX_WINCONTROL_EXTRAS
 public:
  explicit TCustomListView(TComponent* owner);
  ~TCustomListView() override;

  TListColumns* Columns() const { return FColumns.get(); }
  // SetColumns, SetItems and SetIconOptions copy through Assign into the objects the view owns.
  void SetColumns(TListColumns* v) { FColumns->Assign(v); }
  TListItems* Items() const { return FItems.get(); }
  void SetItems(TListItems* v) { FItems->Assign(v); }
  TIconOptions* IconOptions() const { return FIconOptions.get(); }
  void SetIconOptions(TIconOptions* v) { FIconOptions->Assign(v); }
  Integer AllocBy() const { return FAllocBy; }
  // AllocBy, FlatScrollBars, FullDrag, HotTrackStyles, HoverTime, OwnerData, OwnerDraw, ReadOnly
  // and ShowWorkAreas only store their values.
  void SetAllocBy(Integer v) { FAllocBy = v; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  bool Checkboxes() const { return FCheckboxes; }
  void SetCheckboxes(bool v);
  bool ColumnClick() const { return FColumnClick; }
  void SetColumnClick(bool v);
  bool FlatScrollBars() const { return FFlatScrollBars; }
  void SetFlatScrollBars(bool v) { FFlatScrollBars = v; }
  bool FullDrag() const { return FFullDrag; }
  void SetFullDrag(bool v) { FFullDrag = v; }
  bool GridLines() const { return FGridLines; }
  void SetGridLines(bool v);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool v);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool v);
  TListHotTrackStyles HotTrackStyles() const { return FHotTrackStyles; }
  void SetHotTrackStyles(TListHotTrackStyles v) { FHotTrackStyles = v; }
  Integer HoverTime() const { return FHoverTime; }
  void SetHoverTime(Integer v) { FHoverTime = v; }
  TCustomImageList* LargeImages() const { return FLargeImages.Get(); }
  void SetLargeImages(TCustomImageList* v) { FLargeImages.Set(v); }
  TCustomImageList* SmallImages() const { return FSmallImages.Get(); }
  void SetSmallImages(TCustomImageList* v) { FSmallImages.Set(v); }
  TCustomImageList* StateImages() const { return FStateImages.Get(); }
  void SetStateImages(TCustomImageList* v) { FStateImages.Set(v); }
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v);
  bool OwnerData() const { return FOwnerData; }
  void SetOwnerData(bool v) { FOwnerData = v; }
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool v) { FOwnerDraw = v; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool v);
  bool ShowColumnHeaders() const { return FShowColumnHeaders; }
  void SetShowColumnHeaders(bool v);
  bool ShowWorkAreas() const { return FShowWorkAreas; }
  void SetShowWorkAreas(bool v) { FShowWorkAreas = v; }
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType v);
  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle v);

  TListItem* Selected() const;
  void SetSelected(TListItem* v);
  // Returns FFocused directly.
  TListItem* ItemFocused() const { return FFocused; }
  void SetItemFocused(TListItem* v);
  Integer ItemIndex() const;
  void SetItemIndex(Integer v);
  Integer SelCount() const;
  void ClearSelection();
  void SelectAll();
  bool IsEditing() const { return FEditing != nullptr; }
  TListItem* GetItemAt(Integer x, Integer y) const;
  TListItem* FindCaption(Integer startIndex, const String& value, bool partial, bool inclusive,
                         bool wrap) const;
  bool AlphaSort();
  // The comparison is a std::function taking two items and returning an Integer.
  bool CustomSort(const std::function<Integer(TListItem*, TListItem*)>& compare);
  void Arrange();

  TLVChangeEvent OnChange;
  TLVChangingEvent OnChanging;
  TLVColumnClickEvent OnColumnClick;
  TNotifyEvent OnColumnDragged;
  TLVColumnRClickEvent OnColumnRightClick;
  TLVCompareEvent OnCompare;
  TLVCustomDrawEvent OnCustomDraw;
  TLVCustomDrawItemEvent OnCustomDrawItem;
  TLVCustomDrawSubItemEvent OnCustomDrawSubItem;
  TLVNotifyEvent OnData;
  TLVNotifyEvent OnDeletion;
  TLVDrawItemEvent OnDrawItem;
  TLVEditedEvent OnEdited;
  TLVEditingEvent OnEditing;
  TLVNotifyEvent OnGetImageIndex;
  TLVSubItemImageEvent OnGetSubItemImage;
  TLVInfoTipEvent OnInfoTip;
  TLVNotifyEvent OnInsert;
  TLVSelectItemEvent OnSelectItem;
  TLVCheckedItemEvent OnItemChecked;

  // ---- Called by the native widget when the user acts.
  void NativeCurrent(TListItem* item);
  void NativeSelection(const std::vector<TListItem*>& selected);
  void NativeChecked(TListItem* item, bool checked);
  void NativeColumnClicked(Integer index);
  void NativeColumnResized(Integer index, Integer width);
  void NativeEdited(TListItem* item, const String& text);
  // Only clears FEditing, which ends IsEditing.
  void NativeEditEnded() { FEditing = nullptr; }
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  // The item, collection and option classes are friends, so they can report to ItemAdded,
  // ItemDeleting, ItemChanged and ColumnsChanged.
  friend class TListItem;
  friend class TListItems;
  friend class TListColumns;
  friend class TIconOptions;
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& message) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void Loaded() override;
  bool CanChange(TListItem* item, TItemChange change);
  void ItemAdded(TListItem* item);
  void ItemDeleting(TListItem* item);
  void ItemChanged(TListItem* item, TItemChange change);
  void ColumnsChanged();
  void SortItems();
  Integer CompareItems(TListItem* a, TListItem* b);
  void UpdateNative();
  void RebuildNative();
  void DoSelectItem(TListItem* item, bool selected);

  std::unique_ptr<TListColumns> FColumns;
  std::unique_ptr<TListItems> FItems;
  std::unique_ptr<TIconOptions> FIconOptions;
  Integer FAllocBy = 0;
  TBorderStyle FBorderStyle = bsSingle;
  bool FCheckboxes = false;
  bool FColumnClick = true;
  bool FFlatScrollBars = false;
  bool FFullDrag = false;
  bool FGridLines = false;
  bool FHideSelection = true;
  bool FHotTrack = false;
  TListHotTrackStyles FHotTrackStyles;
  // Starts at -1, with icon view, column headers shown and column clicks on.
  Integer FHoverTime = -1;
  TImageListLink FLargeImages;
  TImageListLink FSmallImages;
  TImageListLink FStateImages;
  bool FMultiSelect = false;
  bool FOwnerData = false;
  bool FOwnerDraw = false;
  bool FReadOnly = false;
  bool FRowSelect = false;
  bool FShowColumnHeaders = true;
  bool FShowWorkAreas = false;
  TSortType FSortType = stNone;
  TViewStyle FViewStyle = vsIcon;
  TListItem* FFocused = nullptr;
  TListItem* FEditing = nullptr;
  // FSyncing is a view-level flag.
  bool FSyncing = false;
};

class TListView : public TCustomListView {
  DECLARE_CLASS(TListView, TCustomListView)
 public:
  explicit TListView(TComponent* owner) : TCustomListView(owner) {}
};

// ---- Rich edit
// ----------------------------------------------------------------------------------------
class TCustomRichEdit;
enum TNumberingStyle { nsNone, nsBullet };
PTypeInfo TypeInfo_TNumberingStyle();
enum TAttributeType { atSelected, atDefaultText };
enum TSearchType { stWholeWord, stMatchCase };
using TSearchTypes = TSet<TSearchType>;
using TRichEditResizeEvent = TEvent<TObject*, TRect>;
using TRichEditProtectChange = TEvent<TObject*, Integer, Integer, bool&>;
using TRichEditSaveClipboard = TEvent<TObject*, Integer, Integer, bool&>;
PTypeInfo TypeInfo_TRichEditResizeEvent();
PTypeInfo TypeInfo_TRichEditProtectChange();
PTypeInfo TypeInfo_TRichEditSaveClipboard();

// Character formatting: of the selection (atSelected) or of new text
// (atDefaultText).
class TTextAttributes : public TPersistent {
  DECLARE_CLASS(TTextAttributes, TPersistent)
 public:
  TTextAttributes(TCustomRichEdit* owner, TAttributeType type) : FOwner(owner), FType(type) {}
  void Assign(TPersistent* source) override;
  TColor Color() const;
  void SetColor(TColor v);
  String Name() const;
  void SetName(const String& v);
  Integer Size() const;
  void SetSize(Integer v);
  // Derived from Size with integer arithmetic. For example, Size 8 gives -8*96/72 = -768/72, which
  // truncates to -10.
  Integer Height() const { return -Size() * 96 / 72; }
  // The reverse conversion. For example, SetHeight(-11) gives SetSize(11*72/96) = SetSize(792/96),
  // which truncates to 8. A height does not always survive the round trip.
  void SetHeight(Integer v) { SetSize(-v * 72 / 96); }
  TFontStyles Style() const;
  void SetStyle(TFontStyles v);
  bool Protected() const;
  void SetProtected(bool v);

 private:
  friend class TCustomRichEdit;
  // One character format with its defaults: window text color, the named font, size 8, no style
  // and not protected.
  struct TFormat {
    TColor Color = clWindowText;
    String Name = "MS Sans Serif";
    Integer Size = 8;
    TFontStyles Style;
    bool Protected = false;
  };
  TFormat Get() const;
  // The Integer mask goes with the TFormat.
  void Put(const TFormat& f, Integer mask);
  TCustomRichEdit* FOwner;
  // Chooses whether this object works on the selection (atSelected) or on new text
  // (atDefaultText).
  TAttributeType FType;
};

// Paragraph formatting of the paragraphs the selection touches.
class TParaAttributes : public TPersistent {
  DECLARE_CLASS(TParaAttributes, TPersistent)
 public:
  // Holds only the owner. Every paragraph getter and setter works through the rich edit.
  explicit TParaAttributes(TCustomRichEdit* owner) : FOwner(owner) {}
  void Assign(TPersistent* source) override;
  TAlignment Alignment() const;
  void SetAlignment(TAlignment v);
  Integer FirstIndent() const;
  void SetFirstIndent(Integer v);
  Integer LeftIndent() const;
  void SetLeftIndent(Integer v);
  Integer RightIndent() const;
  void SetRightIndent(Integer v);
  TNumberingStyle Numbering() const;
  void SetNumbering(TNumberingStyle v);

 private:
  TCustomRichEdit* FOwner;
};

// Text with character and paragraph formatting over a native rich text
// widget. Form files hold its lines as plain text.
class TCustomRichEdit : public TCustomMemo {
  DECLARE_CLASS(TCustomRichEdit, TCustomMemo)
 public:
  explicit TCustomRichEdit(TComponent* owner);
  ~TCustomRichEdit() override;

  bool HideScrollBars() const { return FHideScrollBars; }
  void SetHideScrollBars(bool v);
  bool PlainText() const { return FPlainText; }
  // Only stores the value.
  void SetPlainText(bool v) { FPlainText = v; }
  TTextAttributes* SelAttributes() const { return FSelAttributes.get(); }
  // Both attribute setters copy through Assign and do not adopt v.
  void SetSelAttributes(TTextAttributes* v) { FSelAttributes->Assign(v); }
  TTextAttributes* DefAttributes() const { return FDefAttributes.get(); }
  void SetDefAttributes(TTextAttributes* v) { FDefAttributes->Assign(v); }
  // Has no setter, unlike the two attribute objects.
  TParaAttributes* Paragraph() const { return FParagraph.get(); }

  // Selection and editing in the rich text (UTF-16 units).
  Integer SelStart() const;
  void SetSelStart(Integer v);
  Integer SelLength() const;
  void SetSelLength(Integer v);
  String SelText() const;
  void SetSelText(const String& v);
  void SelectAll();
  // Position of the first match at or after startPos within length, or -1.
  Integer FindText(const String& searchStr, Integer startPos, Integer length,
                   TSearchTypes options) const;
  // The document as HTML with its formatting (what rich text this system keeps).
  String RichText() const;
  void SetRichText(const String& html);
  // Printing needs a printer this system does not have.
  void Print(const String& caption);

  // IEditActionTarget through the rich text widget.
  Integer EditSelLength() override { return SelLength(); }
  bool EditCanUndo() override;
  void EditCut() override;
  void EditCopy() override;
  void EditPaste() override;
  void EditClear() override;
  void EditUndo() override;
  void EditSelectAll() override { SelectAll(); }

  TRichEditProtectChange OnProtectChange;
  TRichEditResizeEvent OnResizeRequest;
  TRichEditSaveClipboard OnSaveClipboard;
  TNotifyEvent OnSelectionChange;

  // The native widget's selection moved.
  void NativeSelectionChanged() { OnSelectionChange(this); }

 protected:
  // The attribute classes are friends, so they can reach the rich edit's protected members and
  // stored formats.
  friend class TTextAttributes;
  friend class TParaAttributes;
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void PushOptions() override;

  bool FHideScrollBars = true;
  bool FPlainText = false;
  // The three attribute objects are owned and dereferenced directly by the inline setters and
  // accessors.
  std::unique_ptr<TTextAttributes> FSelAttributes;
  std::unique_ptr<TTextAttributes> FDefAttributes;
  std::unique_ptr<TParaAttributes> FParagraph;
  // Formatting kept while there is no window (applied to the whole text).
  TTextAttributes::TFormat FStoredFormat;
  // The paragraph alignment kept while there is no window, starting left-justified.
  TAlignment FStoredParaAlignment = taLeftJustify;
};

class TRichEdit : public TCustomRichEdit {
  DECLARE_CLASS(TRichEdit, TCustomRichEdit)
 public:
  explicit TRichEdit(TComponent* owner) : TCustomRichEdit(owner) {}
};

void RegisterComCtrlsClasses();
