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
  TImageListLink(TComponent* owner, std::function<void()> onChange);
  ~TImageListLink();
  TImageListLink(const TImageListLink&) = delete;
  TImageListLink& operator=(const TImageListLink&) = delete;
  TCustomImageList* Get() const { return FImages; }
  void Set(TCustomImageList* images);
  // The owner calls this from its Notification for opRemove.
  void Removed(TComponent* component);

 private:
  TComponent* FOwner;
  TCustomImageList* FImages = nullptr;
  std::function<void()> FOnChange;
  // Shared with the callbacks given to the image list, so that a callback
  // of a link that is gone does nothing.
  std::shared_ptr<TImageListLink*> FToken;
};

// ---- Tab controls ----------------------------------------------------------------------------
enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
PTypeInfo TypeInfo_TTabStyle();
enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
PTypeInfo TypeInfo_TTabPosition();
using TTabChangingEvent = TEvent<TObject*, bool&>;
PTypeInfo TypeInfo_TTabChangingEvent();
using TDrawTabEvent = TEvent<TCustomTabControl*, Integer, const TRect&, bool>;
PTypeInfo TypeInfo_TDrawTabEvent();
using TTabGetImageEvent = TEvent<TObject*, Integer, Integer&>;
PTypeInfo TypeInfo_TTabGetImageEvent();

// A row of tabs over a framed client area. TTabControl's tabs are its
// Tabs strings; a page control's tabs are its visible pages.
class TCustomTabControl : public TWinControl {
  DECLARE_CLASS(TCustomTabControl, TWinControl)
 public:
  explicit TCustomTabControl(TComponent* owner);
  ~TCustomTabControl() override;

  TStrings* Tabs() const;
  void SetTabs(TStrings* v);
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

  void Notification(TComponent* component, TOperation operation) override;

 protected:
  friend class TTabStrings;
  virtual bool CanChange();
  virtual void Change();
  // The user picked a tab (mouse or keyboard).
  virtual void SelectTab(Integer index);
  virtual Integer GetImageIndex(Integer tabIndex);
  virtual void DrawTab(Integer tabIndex, const TRect& rect, bool active);
  // The tabs changed: lay them out again and repaint.
  void TabsChanged();
  void AdjustClientRect(TRect& rect) override;
  void PaintWindow(HDC dc) override;
  void Dispatch(TMessage& message) override;
  void BoundsChanged() override;
  void FontChanged() override;
  void KeyDown(Word& key, TShiftState shift) override;
  void Loaded() override;

  struct TLayout {
    bool Valid = false;
    std::vector<TRect> Tabs;  // per tab; empty for tabs scrolled out of view
    std::vector<Integer> Row;  // row of each tab (0 = next to the pane)
    TRect Display;            // the client area inside the frame
    TRect Pane;               // the frame below the tabs
    TRect Scroller;           // the scroll arrows of a single row (empty when none)
    Integer Rows = 1;
  };
  const TLayout& Layout();
  void InvalidateLayout();

  std::unique_ptr<TStrings> FTabs;
  Integer FTabIndex = -1;
  Integer FFirstVisible = 0;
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
  TImageListLink FImages;
  std::unique_ptr<TControlCanvas> FCanvas;
  TLayout FLayout;
  // Tab index read from a form file, applied once the tabs are there.
  Integer FSavedTabIndex = -1;
};

class TTabControl : public TCustomTabControl {
  DECLARE_CLASS(TTabControl, TCustomTabControl)
 public:
  explicit TTabControl(TComponent* owner);
};

class TTabSheet : public TWinControl {
  DECLARE_CLASS(TTabSheet, TWinControl)
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* v);
  Integer PageIndex() const;
  void SetPageIndex(Integer v);
  // Position among the visible tabs, -1 when the tab is hidden.
  Integer TabIndex() const;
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
  friend class TPageControl;
  void Dispatch(TMessage& message) override;
  void DoShow();
  void DoHide();
  TPageControl* FPageControl = nullptr;
  TImageIndex FImageIndex = 0;
  bool FTabVisible = true;
  bool FHighlighted = false;
  // The explicit bounds came from a form file (a sheet never sets them itself).
  bool FExplicitRead = false;
};

class TPageControl : public TCustomTabControl {
  DECLARE_CLASS(TPageControl, TCustomTabControl)
 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;

  Integer PageCount() const { return static_cast<Integer>(FPages.size()); }
  TTabSheet* Pages(Integer index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* v);
  Integer ActivePageIndex() const;
  void SetActivePageIndex(Integer v);
  // The next (or previous) page after current, wrapping around.
  TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
  void SelectNextPage(bool goForward, bool checkTabVisible = true);
  // The page shown by a tab index.
  TTabSheet* PageForTab(Integer tabIndex) const;

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, Integer order) override;
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  friend class TTabSheet;
  bool CanChange() override;
  void SelectTab(Integer index) override;
  Integer GetImageIndex(Integer tabIndex) override;
  void Loaded() override;
  void ShowControl(TControl* control);
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void MovePage(TTabSheet* page, Integer newIndex);
  void ChangeActivePage(TTabSheet* page);
  void UpdateTabs();
  // Tells a designer that the active page changed.
  void DesignModified();

  std::vector<TTabSheet*> FPages;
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
 public:
  explicit TTrackBar(TComponent* owner);

  Integer LineSize() const { return FLineSize; }
  void SetLineSize(Integer v);
  Integer Max() const { return FMax; }
  void SetMax(Integer v);
  Integer Min() const { return FMin; }
  void SetMin(Integer v);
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
  void ClearTicks() { FTicks.clear(); UpdateNative(); }
  const std::vector<Integer>& Ticks() const { return FTicks; }

  TNotifyEvent OnChange;

  // The native slider moved.
  void NativePositionChanged(Integer value);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  virtual void Changed();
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
  Integer FThumbLength = 20;
  TTickMark FTickMarks = tmBottomRight;
  TTickStyle FTickStyle = tsAuto;
  std::vector<Integer> FTicks;
};

// ---- Progress bar ----------------------------------------------------------------------------------
enum TProgressBarOrientation { pbHorizontal, pbVertical };
PTypeInfo TypeInfo_TProgressBarOrientation();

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

// ---- Up-down ------------------------------------------------------------------------------------------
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
 public:
  explicit TUpDown(TComponent* owner);
  ~TUpDown() override;

  TUDAlignButton AlignButton() const { return FAlignButton; }
  void SetAlignButton(TUDAlignButton v);
  TWinControl* Associate() const { return FAssociate; }
  void SetAssociate(TWinControl* v);
  bool ArrowKeys() const { return FArrowKeys; }
  void SetArrowKeys(bool v) { FArrowKeys = v; }
  SmallInt Min() const { return FMin; }
  void SetMin(SmallInt v);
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
  void SetWrap(bool v) { FWrap = v; }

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
  bool CanChange(SmallInt newValue, TUpDownDirection direction);
  // Places the up-down beside its associate and shows the position there.
  void UpdateAssociate();
  void UpdateAssociateText();
  // Reads the position back from the associate's text.
  void ReadAssociateText() const;
  void StartRepeat();
  void StopRepeat();

  TUDAlignButton FAlignButton = udRight;
  TWinControl* FAssociate = nullptr;
  bool FArrowKeys = true;
  SmallInt FMin = 0;
  SmallInt FMax = 100;
  Integer FIncrement = 1;
  TUDOrientation FOrientation = udVertical;
  mutable SmallInt FPosition = 0;
  bool FThousands = true;
  bool FWrap = false;
  Integer FPressed = -1;
  TTimer* FRepeatTimer = nullptr;
  std::unique_ptr<TControlCanvas> FCanvas;
};

// ---- Hot key ----------------------------------------------------------------------------------------------
enum THKModifier { hkShift, hkCtrl, hkAlt, hkExt };
using THKModifiers = TSet<THKModifier>;
PTypeInfo TypeInfo_THKModifier();
PTypeInfo TypeInfo_THKModifiers();
enum THKInvalidKey { hcNone, hcShift, hcCtrl, hcAlt, hcShiftCtrl, hcShiftAlt, hcCtrlAlt, hcShiftCtrlAlt };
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

  TShortCut FHotKey = scAlt | 'A';
  THKInvalidKeys FInvalidKeys{hcNone, hcShift};
  THKModifiers FModifiers{hkAlt};
};

// ---- Animate ------------------------------------------------------------------------------------------------
enum TCommonAVI {
  aviNone, aviFindFolder, aviFindFile, aviFindComputer, aviCopyFiles, aviCopyFile, aviRecycleFile,
  aviEmptyRecycle, aviDeleteFile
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
  Integer FrameCount() const { return FCommonAVI == aviNone ? 0 : 8; }
  Integer FrameHeight() const { return 50; }
  Integer FrameWidth() const { return 80; }
  Integer Repetitions() const { return FRepetitions; }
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
  Integer FRepetitions = 0;
  bool FTimers = false;
  bool FTransparent = true;
  SmallInt FStartFrame = 1;
  SmallInt FStopFrame = 0;
  Integer FFrame = 0;
  Integer FPlayed = 0;
  String FLastError;
  TTimer* FTimer = nullptr;
  std::unique_ptr<TControlCanvas> FCanvas;
};

// ---- Date-time picker and month calendar ---------------------------------------------------------------------
enum TDateTimeKind { dtkDate, dtkTime };
PTypeInfo TypeInfo_TDateTimeKind();
enum TDTDateMode { dmComboBox, dmUpDown };
PTypeInfo TypeInfo_TDTDateMode();
enum TDTDateFormat { dfShort, dfLong };
PTypeInfo TypeInfo_TDTDateFormat();
enum TDTCalAlignment { dtaLeft, dtaRight };
PTypeInfo TypeInfo_TDTCalAlignment();
enum TCalDayOfWeek { dowMonday, dowTuesday, dowWednesday, dowThursday, dowFriday, dowSaturday, dowSunday, dowLocaleDefault };
PTypeInfo TypeInfo_TCalDayOfWeek();
using TDTParseInputEvent = TEvent<TObject*, const String&, TDateTime&, bool&>;
PTypeInfo TypeInfo_TDTParseInputEvent();

class TMonthCalColors : public TPersistent {
  DECLARE_CLASS(TMonthCalColors, TPersistent)
 public:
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
  void SetCalColors(TMonthCalColors* v) { FCalColors->Assign(v); }
  // The date part; the time part is kept.
  TDate Date() const;
  void SetDate(TDate v);
  TDateTime DateTime() const { return FDateTime; }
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
  virtual void Change();
  void UpdateNative();
  void CreateWndFinished() override;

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
 public:
  explicit TDateTimePicker(TComponent* owner);

  TDTCalAlignment CalAlignment() const { return FCalAlignment; }
  void SetCalAlignment(TDTCalAlignment v) { FCalAlignment = v; }
  TTime Time() const;
  void SetTime(TTime v);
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
  void SetParseInput(bool v) { FParseInput = v; }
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
};

class TMonthCalendar : public TCommonCalendar {
  DECLARE_CLASS(TMonthCalendar, TCommonCalendar)
 public:
  explicit TMonthCalendar(TComponent* owner);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v) { FMultiSelect = v; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void Change() override;
  bool FMultiSelect = false;
};

// ---- Header control -----------------------------------------------------------------------------------------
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
  Integer Right() const { return Left() + FWidth; }

 private:
  TAlignment FAlignment = taLeftJustify;
  bool FAllowClick = true;
  bool FAutoSize = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  TImageIndex FImageIndex = -1;
  Integer FMaxWidth = 10000;
  Integer FMinWidth = 0;
  THeaderSectionStyle FStyle = hsText;
  String FText;
  Integer FWidth = 50;
};

class THeaderSections : public TCollection {
  DECLARE_CLASS(THeaderSections, TCollection)
 public:
  explicit THeaderSections(THeaderControl* header);
  THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }
  THeaderSection* Items(Integer index) const { return static_cast<THeaderSection*>(TCollection::Items(index)); }
  TPersistent* GetOwner() const override;
  THeaderControl* HeaderControl() const { return FHeader; }

 protected:
  void Update(TCollectionItem* item) override;

 private:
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
  void SetSections(THeaderSections* v);
  bool DragReorder() const { return FDragReorder; }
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
  virtual void DrawSection(THeaderSection* section, const TRect& rect, bool pressed);
  void SectionsChanged();

  std::unique_ptr<THeaderSections> FSections;
  bool FDragReorder = false;
  bool FFullDrag = true;
  bool FHotTrack = false;
  THeaderStyle FStyle = hsButtons;
  TImageListLink FImages;
  std::unique_ptr<TControlCanvas> FCanvas;
  Integer FTracking = -1;   // section being sized
  Integer FTrackStart = 0;
  Integer FPressed = -1;    // section being clicked
  Integer FHot = -1;
};

// ---- Status bar -----------------------------------------------------------------------------------------------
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
  bool IsBiDiModeStored() const { return !FParentBiDiMode; }
  TStatusPanelStyle Style() const { return FStyle; }
  void SetStyle(TStatusPanelStyle v);
  const String& Text() const { return FText; }
  void SetText(const String& v);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer v);

 private:
  TAlignment FAlignment = taLeftJustify;
  TStatusPanelBevel FBevel = pbLowered;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  TStatusPanelStyle FStyle = psText;
  String FText;
  Integer FWidth = 50;
};

class TStatusPanels : public TCollection {
  DECLARE_CLASS(TStatusPanels, TCollection)
 public:
  explicit TStatusPanels(TStatusBar* statusBar);
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(Integer index) const { return static_cast<TStatusPanel*>(TCollection::Items(index)); }
  TPersistent* GetOwner() const override;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TStatusBar* FStatusBar;
};

class TStatusBar : public TWinControl {
  DECLARE_CLASS(TStatusBar, TWinControl)
 public:
  explicit TStatusBar(TComponent* owner);
  ~TStatusBar() override;

  TStatusPanels* Panels() const { return FPanels.get(); }
  void SetPanels(TStatusPanels* v);
  bool AutoHint() const { return FAutoHint; }
  void SetAutoHint(bool v) { FAutoHint = v; }
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool v);
  const String& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const String& v);
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool v);
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool v);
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
  bool SizeGripShown() const;

  std::unique_ptr<TStatusPanels> FPanels;
  bool FAutoHint = false;
  bool FSimplePanel = false;
  String FSimpleText;
  bool FSizeGrip = true;
  bool FUseSystemFont = true;
  std::unique_ptr<TControlCanvas> FCanvas;
};

// ---- Tool bar and tool buttons ------------------------------------------------------------------------------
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
  TToolBar* ToolBar() const { return FToolBar; }
  // Position among the tool bar's buttons.
  Integer Index() const;
  bool IsCaptionStored() const;
  bool IsImageIndexStored() const;
  bool IsHintStored() const;
  bool IsEnabledStored() const;
  bool IsVisibleStored() const;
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
  bool FPressed = false;
  bool FMouseInside = false;
  bool FArrowPressed = false;
};

class TToolBar : public TToolWindow {
  DECLARE_CLASS(TToolBar, TToolWindow)
 public:
  explicit TToolBar(TComponent* owner);
  ~TToolBar() override;

  Integer ButtonCount() const { return static_cast<Integer>(FButtons.size()); }
  TToolButton* Buttons(Integer index) const;
  Integer ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(Integer v);
  Integer ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(Integer v);
  TCustomImageList* DisabledImages() const { return FDisabledImages.Get(); }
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
  Integer RowCount() const { return FRowCount; }
  // Lays the buttons out (left to right, wrapping when wrapable).
  void ArrangeButtons();
  // Opens the drop-down menu of a button; true when one opened.
  bool TrackMenu(TToolButton* button);

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;

 protected:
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

  std::vector<TToolButton*> FButtons;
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
  bool FArranging = false;
  std::unique_ptr<TControlCanvas> FCanvas;
};

// ---- Cool bar --------------------------------------------------------------------------------------------------
class TCoolBar;
enum TCoolBandMaximize { bmNone, bmClick, bmDblClick };
PTypeInfo TypeInfo_TCoolBandMaximize();

class TCoolBand : public TCollectionItem {
  DECLARE_CLASS(TCoolBand, TCollectionItem)
 public:
  explicit TCoolBand(TCollection* collection);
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
  bool IsColorStored() const { return !FParentColor; }
  bool IsBitmapStored() const { return !FParentBitmap; }
  TCoolBar* CoolBar() const;
  // The band's area in the cool bar (computed by the bar's layout).
  TRect BandRect() const { return FRect; }

 private:
  friend class TCoolBar;
  std::unique_ptr<TBitmap> FBitmap;
  TFormBorderStyle FBorderStyle = bsNone;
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
  TCoolBand* Add() { return static_cast<TCoolBand*>(TCollection::Add()); }
  TCoolBand* Items(Integer index) const { return static_cast<TCoolBand*>(TCollection::Items(index)); }
  TCoolBand* FindBand(TControl* control) const;
  TPersistent* GetOwner() const override;
  TCoolBar* CoolBar() const { return FCoolBar; }

 protected:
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
  bool IsBackgroundDirty() const { return true; }
  Integer BandHeaderWidth(TCoolBand* band);

  std::unique_ptr<TCoolBands> FBands;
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

// ---- Page scroller ------------------------------------------------------------------------------------------------
enum TPageScrollerOrientation { soHorizontal, soVertical };
PTypeInfo TypeInfo_TPageScrollerOrientation();
enum TPageScrollerButton { sbFirst, sbLast };
enum TPageScrollerButtonState { bsNormal, bsInvisible, bsGrayed, bsDepressed, bsHot };
using TPageScrollEvent = TEvent<TObject*, TShiftState, Integer, Integer, TPageScrollerOrientation, Integer&>;
PTypeInfo TypeInfo_TPageScrollEvent();

// Shows a part of a wider (or taller) control with arrow buttons at its
// ends that scroll it.
class TPageScroller : public TWinControl {
  DECLARE_CLASS(TPageScroller, TWinControl)
 public:
  explicit TPageScroller(TComponent* owner);
  ~TPageScroller() override;

  bool AutoScroll() const { return FAutoScroll; }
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
  Integer FButtonSize = 12;
  TWinControl* FControl = nullptr;
  bool FDragScroll = true;
  Integer FMargin = 0;
  TPageScrollerOrientation FOrientation = soHorizontal;
  Integer FPosition = 0;
  Integer FPressed = -1;
  TTimer* FTimer = nullptr;
};

void RegisterComCtrlsClasses();
