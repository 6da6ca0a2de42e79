// Forms, frames, data modules, scrolling containers, the designer hook of a
// form, and the process-wide TApplication (Application) and TScreen (Screen).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Controls.h"

class TMainMenu;
class TMenuItem;
class TIcon;
class TCustomForm;
class THintWindow;
class TTimer;

// ---- The designer hook --------------------------------------------------------------------
// A form in the designing state offers every message of its controls to its
// designer first; IsDesignMsg returning true means the control never sees it.
class IDesignerHook : public IDesignerNotify {
 public:
  virtual bool IsDesignMsg(TControl* sender, TMessage& message) = 0;
  virtual void PaintGrid() = 0;
  virtual void PaintMenu() {}
  virtual String UniqueName(const String& baseName) = 0;
  virtual TComponent* GetRoot() = 0;
  virtual TCustomForm* GetForm() const = 0;
  virtual void SetForm(TCustomForm* form) = 0;
  virtual bool GetIsControl() const = 0;
  virtual void SetIsControl(bool value) = 0;
};

// ---- Scrolling containers -------------------------------------------------------------------
enum TScrollBarKind { sbHorizontal, sbVertical };
PTypeInfo TypeInfo_TScrollBarInc();
enum TScrollBarStyle { ssRegular, ssFlat, ssHotTrack };
PTypeInfo TypeInfo_TScrollBarStyle();
class TScrollingWinControl;

class TControlScrollBar : public TPersistent {
  DECLARE_CLASS(TControlScrollBar, TPersistent)
 public:
  TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind)
      : FControl(control), FKind(kind) {}
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;
  TScrollBarKind Kind() const { return FKind; }
  Integer Increment() const { return FIncrement; }
  void SetIncrement(Integer v) { FIncrement = v; }
  Integer Margin() const { return FMargin; }
  void SetMargin(Integer v) { FMargin = v; }
  Integer Position() const { return FPosition; }
  void SetPosition(Integer v);
  Integer Range() const { return FRange; }
  void SetRange(Integer v);
  bool Tracking() const { return FTracking; }
  void SetTracking(bool v) { FTracking = v; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  // Appearance of the bar: sizes of its buttons, thumb and breadth (0: the
  // system's), colour, style and smooth scrolling.
  Integer ButtonSize() const { return FButtonSize; }
  void SetButtonSize(Integer v) { FButtonSize = v; }
  TColor Color() const { return FColor; }
  void SetColor(TColor v) {
    FColor = v;
    FParentColor = false;
  }
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool v) {
    FParentColor = v;
    if (v) FColor = clBtnHighlight;
  }
  bool IsColorStored() const { return !FParentColor; }
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool v) { FSmooth = v; }
  Integer Size() const { return FSize; }
  void SetSize(Integer v) { FSize = v; }
  TScrollBarStyle Style() const { return FStyle; }
  void SetStyle(TScrollBarStyle v) { FStyle = v; }
  Integer ThumbSize() const { return FThumbSize; }
  void SetThumbSize(Integer v) { FThumbSize = v; }
  // The part of the range that does not fit.
  Integer ScrollPos() const { return FVisible ? FPosition : 0; }
  bool IsScrollBarVisible() const;
  Integer ControlSize() const;
  bool IsRangeStored() const;

 private:
  friend class TScrollingWinControl;
  void CalcAutoRange();
  TScrollingWinControl* FControl;
  TScrollBarKind FKind;
  Integer FIncrement = 8;
  Integer FMargin = 0;
  Integer FPosition = 0;
  Integer FRange = 0;
  Integer FCalcRange = 0;
  bool FTracking = false;
  bool FVisible = true;
  Integer FButtonSize = 0;
  TColor FColor = clBtnHighlight;
  bool FParentColor = true;
  bool FSmooth = false;
  Integer FSize = 0;
  TScrollBarStyle FStyle = ssRegular;
  Integer FThumbSize = 0;
};

class TScrollingWinControl : public TWinControl {
  DECLARE_CLASS(TScrollingWinControl, TWinControl)
 public:
  explicit TScrollingWinControl(TComponent* owner);
  ~TScrollingWinControl() override;
  TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar.get(); }
  void SetHorzScrollBar(TControlScrollBar* v) { FHorzScrollBar->Assign(v); }
  TControlScrollBar* VertScrollBar() const { return FVertScrollBar.get(); }
  void SetVertScrollBar(TControlScrollBar* v) { FVertScrollBar->Assign(v); }
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool v);
  // Moves every child by (dx, dy).
  void ScrollBy(Integer dx, Integer dy);
  void ScrollInView(TControl* control);
  void UpdateScrollBars();
  TRect NonClientInsets() const override;

 protected:
  friend class TControlScrollBar;
  void AlignControls(TControl* aControl, TRect& rect) override;
  void AdjustClientRect(TRect& rect) override;
  void CreateParams(TCreateParams& params) override;
  void Dispatch(TMessage& message) override;
  void WMScroll(TMessage& m, TScrollBarKind kind);
  std::unique_ptr<TControlScrollBar> FHorzScrollBar;
  std::unique_ptr<TControlScrollBar> FVertScrollBar;
  bool FAutoScroll = false;
  bool FUpdatingScrollBars = false;
  Cardinal FScrollStyle = 0;
};

class TScrollBox : public TScrollingWinControl {
  DECLARE_CLASS(TScrollBox, TScrollingWinControl)
 public:
  explicit TScrollBox(TComponent* owner);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle v);

 protected:
  void CreateParams(TCreateParams& params) override;
  TFormBorderStyle FBorderStyle = bsSingle;
};

// ---- Forms ----------------------------------------------------------------------------------
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
PTypeInfo TypeInfo_TFormStyle();
PTypeInfo TypeInfo_TFormBorderStyle();
PTypeInfo TypeInfo_TBorderStyle();
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
PTypeInfo TypeInfo_TBorderIcons();
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
PTypeInfo TypeInfo_TPosition();
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
PTypeInfo TypeInfo_TWindowState();
enum TPrintScale { poNone, poProportional, poPrintToFit };
PTypeInfo TypeInfo_TPrintScale();
enum TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
PTypeInfo TypeInfo_TDefaultMonitor();
enum TCloseAction { caNone, caHide, caFree, caMinimize };
PTypeInfo TypeInfo_TCloseAction();
enum TFormStateFlag { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateFlag>;

using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;
using TShortCutEvent = TEvent<TMessage&, bool&>;
PTypeInfo TypeInfo_TCloseEvent();
PTypeInfo TypeInfo_TCloseQueryEvent();
PTypeInfo TypeInfo_TShortCutEvent();

class TCustomForm : public TScrollingWinControl {
  DECLARE_CLASS(TCustomForm, TScrollingWinControl)
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  // ---- Designer
  IDesignerHook* Designer() const { return FDesigner; }
  void SetDesigner(IDesignerHook* designer);
  IDesignerNotify* GetDesignerNotify() const override { return FDesigner; }

  // ---- Showing and closing
  void Show();
  void Hide();
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages in the queue are handled.
  void Release();
  virtual TModalResult ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult v) { FModalResult = v; }
  TFormState FormState() const { return FFormState; }
  bool Active() const { return FActive; }
  void BringToFrontWindow();

  // ---- Focus
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* v);
  // Records the focused control; false when the change was refused.
  bool SetFocusedControl(TWinControl* control);
  void FocusControl(TWinControl* control);
  void DefocusControl(TWinControl* control, bool removing);
  bool CanFocus() const override;
  void SetFocus() override;
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool v) { FKeyPreview = v; }
  // Menu and action shortcuts of this form.
  virtual bool IsShortCut(Word key, TShiftState shift);

  // ---- Window appearance
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle v);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons v);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle v);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition v) { FPosition = v; }
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState v);
  TRect RestoreBounds() const { return FRestoreBounds.IsEmpty() ? BoundsRect() : FRestoreBounds; }
  TMainMenu* Menu() const;
  void SetMenu(TMainMenu* v);
  TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(TIcon* v);
  TCanvas* Canvas() const { return FCanvas.get(); }
  TRect NonClientInsets() const override;
  // Called by the main menu when its items change.
  void MenuChanged();

  // ---- Form file properties
  Integer PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer v) { FPixelsPerInch = v; }
  Integer TextHeight() const;
  bool Scaled() const { return FScaled; }
  void SetScaled(bool v) { FScaled = v; }
  // Scale the form to the screen's resolution when it is read (a form read
  // to run; InitInheritedComponent sets it).
  bool ScaleOnLoad() const { return FScaleOnLoad; }
  void SetScaleOnLoad(bool v) { FScaleOnLoad = v; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool v) { FOldCreateOrder = v; }
  TPrintScale PrintScale() const { return FPrintScale; }
  void SetPrintScale(TPrintScale v) { FPrintScale = v; }
  TDefaultMonitor DefaultMonitor() const { return FDefaultMonitor; }
  void SetDefaultMonitor(TDefaultMonitor v) { FDefaultMonitor = v; }
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool v);
  Byte AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(Byte v);
  bool TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(bool v) { FTransparentColor = v; }
  TColor TransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor v) { FTransparentColorValue = v; }
  bool ScreenSnap() const { return FScreenSnap; }
  void SetScreenSnap(bool v) { FScreenSnap = v; }
  Integer SnapBuffer() const { return FSnapBuffer; }
  void SetSnapBuffer(Integer v) { FSnapBuffer = v; }
  const String& HelpFile() const { return FHelpFile; }
  void SetHelpFile(const String& v) { FHelpFile = v; }
  Integer GetClientWidthProp() const { return ClientWidth(); }
  Integer GetClientHeightProp() const { return ClientHeight(); }
  void SetClientWidthProp(Integer v);
  void SetClientHeightProp(Integer v);
  bool IsClientSizeStored() const { return !IsFormSizeStored(); }
  bool IsFormSizeStored() const;
  bool IsAutoScrollStored() const;
  void SetAutoScrollProp(bool v);

  // ---- Streaming
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, Integer order) override;
  void ReadState(TReader& reader) override;
  void Loaded() override;
  void DefineProperties(TFiler* filer) override;
  bool HasParent() const override { return false; }
  TComponent* GetParentComponent() const override { return nullptr; }
  void Notification(TComponent* component, TOperation operation) override;
  // Runs OnCreate (after the form and its resource are complete).
  void DoCreate();
  void DoDestroy();

  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;

  // ---- Events
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnPaint;
  TShortCutEvent OnShortCut;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void PaintWindow(HDC dc) override;
  void ShowingChanged() override;
  virtual void Activate();
  virtual void Deactivate();
  virtual void DoClose(TCloseAction& action);
  virtual void DoShow();
  virtual void DoHide();
  virtual void Paint();
  void PlaceOnScreen();
  void ApplyWindowState(TWindowState old);
  void ScaleToScreen();
  void WMSizeState(TMessage& m);
  void SetActiveControlSafe(TWinControl* v);
  TPoint FPendingClientSize{-1, -1};
  bool FAutoScrollRead = false;
  bool FAutoScrollOffByDefault = false;
  void WMClose(TMessage& m);
  void WMActivate(TMessage& m);
  void WMNCHitTest(TMessage& m);
  void CMActivate(TMessage& m);
  void CMDeactivate(TMessage& m);
  void CMDialogKeyForm(TMessage& m);
  void CMActionExecute(TMessage& m);
  void CMActionUpdate(TMessage& m);
  void CMRelease(TMessage& m);

  IDesignerHook* FDesigner = nullptr;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  TComponent* FMenu = nullptr;
  std::unique_ptr<TIcon> FIcon;
  std::unique_ptr<TControlCanvas> FCanvas;
  TModalResult FModalResult = mrNone;
  TFormState FFormState;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDefaultPosOnly;
  TWindowState FWindowState = wsNormal;
  // The bounds a maximized or minimized form returns to.
  TRect FRestoreBounds;
  TPrintScale FPrintScale = poProportional;
  TDefaultMonitor FDefaultMonitor = dmActiveForm;
  Integer FPixelsPerInch = 96;
  Integer FTextHeight = 0;
  bool FScaled = true;
  bool FScaleOnLoad = false;
  bool FOldCreateOrder = false;
  bool FKeyPreview = false;
  bool FActive = false;
  bool FAlphaBlend = false;
  Byte FAlphaBlendValue = 255;
  bool FTransparentColor = false;
  TColor FTransparentColorValue = clBlack;
  bool FScreenSnap = false;
  Integer FSnapBuffer = 10;
  String FHelpFile;
  bool FCreated = false;
};

class TForm : public TCustomForm {
  DECLARE_CLASS(TForm, TCustomForm)
 public:
  explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

// A container designed like a form and embedded (inline) in forms.
class TCustomFrame : public TScrollingWinControl {
  DECLARE_CLASS(TCustomFrame, TScrollingWinControl)
 public:
  explicit TCustomFrame(TComponent* owner);
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetParent(TWinControl* value) override;
  IDesignerNotify* GetDesignerNotify() const override;
};

class TFrame : public TCustomFrame {
  DECLARE_CLASS(TFrame, TCustomFrame)
 public:
  explicit TFrame(TComponent* owner) : TCustomFrame(owner) {}
};

// A root for non-visual components.
class TDataModule : public TComponent {
  DECLARE_CLASS(TDataModule, TComponent)
 public:
  explicit TDataModule(TComponent* owner);
  ~TDataModule() override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void DefineProperties(TFiler* filer) override;
  TPoint DesignOffset() const { return FDesignOffset; }
  void SetDesignOffset(TPoint v) { FDesignOffset = v; }
  TPoint DesignSize() const { return FDesignSize; }
  void SetDesignSize(TPoint v) { FDesignSize = v; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool v) { FOldCreateOrder = v; }
  void DoCreate();
  IDesignerNotify* GetDesignerNotify() const override { return FDesigner; }
  void SetDesigner(IDesignerNotify* d) { FDesigner = d; }
  // Inserts and removals of owned components reach the designer.
  void Notification(TComponent* component, TOperation operation) override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

 private:
  TPoint FDesignOffset;
  TPoint FDesignSize{100, 100};
  bool FOldCreateOrder = false;
  IDesignerNotify* FDesigner = nullptr;
};

// Reads the form resource (registered under the class name, RT_RCDATA)
// of instance's class and of its ancestors below rootAncestor; true when
// one was found. Form classes call it at the end of their constructors.
bool InitInheritedComponent(TComponent* instance, TClass rootAncestor);

// ---- TApplication ------------------------------------------------------------------------
using TExceptionEvent = TEvent<TObject*, const Exception&>;
using TIdleEvent = TEvent<TObject*, bool&>;
using TActionEvent = TEvent<TBasicAction*, bool&>;
using THelpEvent = TEvent<Word, Integer, bool&, bool&>;  // Command, Data, var CallHelp, var Result
using TMessageEvent = TEvent<TMessage&, bool&>;
using TShowHintEvent = TEvent<String&, bool&>;

class TApplication : public TComponent {
  DECLARE_CLASS(TApplication, TComponent)
 public:
  explicit TApplication(TComponent* owner);
  ~TApplication() override;

  // Sets up the widget set (also done on first use).
  void Initialize();
  // Creates a form of the class (reading its resource) and stores it in ref;
  // the first form created this way becomes the main form.
  void CreateForm(TClass formClass, void* ref);
  template <class T>
  T* CreateForm() {
    T* f = nullptr;
    CreateForm(T::StaticClass(), &f);
    return f;
  }
  // Runs the message loop until the main form closes or Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Handles the waiting messages and returns.
  void ProcessMessages();
  // Waits for one message and handles it (idle processing first when the
  // queue is empty).
  void HandleMessage();
  // Idle-time work: action updates, hint tracking, OnIdle.
  void DoIdle();

  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* f) { FMainForm = f; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& v) { FTitle = v; }
  String ExeName() const;
  bool Active() const;
  Integer ModalLevel() const { return FModalLevel; }

  // ---- Errors
  // The error box of an exception that reached the message loop.
  void HandleException(const std::exception& e);
  void HandleException();  // the exception being handled (inside a catch)
  void ShowException(const std::exception& e);
  // A message box of the platform's kind (MB_ flags); returns ID_ values.
  Integer MessageBox(const String& text, const String& caption, Cardinal flags = 0);
  // The same for a named kind of box (the test seam tells kinds apart).
  Integer MessageBoxKind(const String& kind, const String& text, const String& caption,
                         Cardinal flags);

  // ---- Hints
  const String& Hint() const { return FHint; }
  void SetHint(const String& v);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool v);
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor v) { FHintColor = v; }
  Integer HintPause() const { return FHintPause; }
  void SetHintPause(Integer v) { FHintPause = v; }
  Integer HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(Integer v) { FHintHidePause = v; }
  void CancelHint();
  void CancelHintFor(TControl* control);
  void HideHint();
  void ActivateHint(TPoint cursorPos);
  THintWindow* HintWindow() const { return FHintWindow; }
  // Mouse moves of controls (hint and enter/leave tracking).
  void HintMouseMessage(TControl* control, TMessage& message);
  // Tracks the control under the mouse and sends CM_MOUSEENTER/LEAVE.
  void SetMouseControl(TControl* control);
  TControl* MouseControl() const { return FMouseControl; }

  // ---- Actions
  bool ExecuteAction(TBasicAction* action);
  bool UpdateAction(TBasicAction* action);

  // ---- Activation, minimizing, keys, messages and help
  // The program became the active one (or stopped being it).
  void SetActive(bool active);
  // Minimizes (restores) every form of the program.
  void Minimize();
  void Restore();
  // OnShortCut's answer for a key (CN_KEYDOWN ahead of the focused control).
  bool IsShortCut(TMessage& message);
  // OnMessage's answer for an input or posted message: true consumes it.
  bool ProcessMessageHook(TMessage& message);
  // Help requests go to OnHelp; true when a handler took them.
  bool HelpCommand(Word command, Integer data);
  bool HelpContext(Integer context);
  bool HelpKeyword(const String& keyword);
  const String& HelpKeywordAsked() const { return FLastHelpKeyword; }

  // ---- Modal bookkeeping
  void ModalStarted() { ++FModalLevel; }
  void ModalFinished() { --FModalLevel; }

  void Notification(TComponent* component, TOperation operation) override;

  TExceptionEvent OnException;
  TIdleEvent OnIdle;
  TNotifyEvent OnHint;
  TActionEvent OnActionExecute;
  TActionEvent OnActionUpdate;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  THelpEvent OnHelp;
  TMessageEvent OnMessage;
  TNotifyEvent OnMinimize;
  TNotifyEvent OnRestore;
  TShortCutEvent OnShortCut;
  TShowHintEvent OnShowHint;
  // Code-level idle listeners (action lists and the like).
  std::vector<std::function<void()>> IdleHandlers;

 private:
  void HintTimerExpired();
  void UpdateVisibleActions();

  TCustomForm* FMainForm = nullptr;
  bool FActive = false;
  bool FMinimized = false;
  String FLastHelpKeyword;
  String FTitle;
  String FHint;
  bool FTerminated = false;
  bool FShowHint = true;
  bool FInIdle = false;
  bool FHintShowing = false;
  TColor FHintColor = clInfoBk;
  Integer FHintPause = 500;
  Integer FHintHidePause = 2500;
  Integer FModalLevel = 0;
  THintWindow* FHintWindow = nullptr;
  TTimer* FHintTimer = nullptr;
  TControl* FHintControl = nullptr;
  TControl* FMouseControl = nullptr;
  TPoint FHintCursorPos;
};

// ---- TScreen ---------------------------------------------------------------------------------
class TScreen : public TComponent {
  DECLARE_CLASS(TScreen, TComponent)
 public:
  explicit TScreen(TComponent* owner);
  ~TScreen() override;

  Integer FormCount() const { return static_cast<Integer>(FForms.size()); }
  TCustomForm* Forms(Integer i) const { return FForms.at(i); }
  Integer CustomFormCount() const { return FormCount(); }
  Integer DataModuleCount() const { return static_cast<Integer>(FDataModules.size()); }
  TDataModule* DataModules(Integer i) const { return FDataModules.at(i); }
  TCustomForm* ActiveForm() const { return FActiveForm; }
  TCustomForm* ActiveCustomForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const { return FActiveControl; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor v);
  Integer Width() const;
  Integer Height() const;
  TRect WorkAreaRect() const;
  // The screen's resolution forms are scaled to (96 unless set).
  Integer PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer v) { FPixelsPerInch = v; }
  const std::vector<String>& Fonts() const;
  TFont* HintFont() const { return FHintFont.get(); }
  TFont* MenuFont() const { return FMenuFont.get(); }
  TFont* IconFont() const { return FIconFont.get(); }
  Integer MonitorCount() const { return 1; }

  // Bookkeeping called by forms, data modules and focus changes.
  void AddForm(TCustomForm* f);
  void RemoveForm(TCustomForm* f);
  void AddDataModule(TDataModule* d);
  void RemoveDataModule(TDataModule* d);
  void SetActiveForm(TCustomForm* f);
  void SetActiveControl(TWinControl* c);
  // Brings a form to the front of the z-order list.
  void FormToFront(TCustomForm* f);

  TNotifyEvent OnActiveControlChange;
  TNotifyEvent OnActiveFormChange;

 private:
  std::vector<TCustomForm*> FForms;
  std::vector<TDataModule*> FDataModules;
  TCustomForm* FActiveForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  TCursor FCursor = crDefault;
  Integer FPixelsPerInch = 96;
  std::unique_ptr<TFont> FHintFont, FMenuFont, FIconFont;
  mutable std::vector<String> FFonts;
};

// Application and Screen: created on first use, live until the process ends.
struct TApplicationRef {
  TApplication* operator->() const;
  operator TApplication*() const;
};
struct TScreenRef {
  TScreen* operator->() const;
  operator TScreen*() const;
};
extern const TApplicationRef Application;
extern const TScreenRef Screen;

// Registers the classes of this unit for streaming (idempotent).
void RegisterFormsClasses();
