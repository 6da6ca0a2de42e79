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

class TCustomImageList;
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

void RegisterComCtrlsClasses();
