// Further standard actions: rich edit formatting, tab switching and the
// internet actions.
#pragma once

#include <memory>

#include "platform/rtl/Strings.h"
#include "platform/ui/ActnList.h"

class TCustomTabControl;

// What a rich edit offers to the format actions (a rich edit control
// implements it): the selection's character style, bullets and alignment.
class IRichEditFormatTarget : public virtual IInterface {
 public:
  virtual bool SelStyleContains(Integer fontStyle) = 0;  // a TFontStyle
  virtual void SetSelStyle(Integer fontStyle, bool on) = 0;
  virtual bool SelBullets() = 0;
  virtual void SetSelBullets(bool on) = 0;
  virtual Integer SelAlignment() = 0;  // a TAlignment
  virtual void SetSelAlignment(Integer alignment) = 0;
};

// Acts on the focused rich edit; Checked shows the selection's state.
class TRichEditAction : public TAction {
  DECLARE_CLASS(TRichEditAction, TAction)
 public:
  explicit TRichEditAction(TComponent* owner);
  bool HandlesTarget(TObject* target) override;

 protected:
  static IRichEditFormatTarget* TargetOf(TObject* target);
};

// Bold, italic, underline and strike-out: toggle a font style.
class TRichEditStyleAction : public TRichEditAction {
  DECLARE_CLASS(TRichEditStyleAction, TRichEditAction)
 public:
  TRichEditStyleAction(TComponent* owner, Integer fontStyle) : TRichEditAction(owner), FStyle(fontStyle) {}
  void ExecuteTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;

 private:
  Integer FStyle;
};

#define KX_RICH_STYLE_ACTION(Name, Style)                          \
  class Name : public TRichEditStyleAction {                       \
    DECLARE_CLASS(Name, TRichEditStyleAction)                      \
   public:                                                         \
    explicit Name(TComponent* owner) : TRichEditStyleAction(owner, Style) {} \
  };
KX_RICH_STYLE_ACTION(TRichEditBold, 0)
KX_RICH_STYLE_ACTION(TRichEditItalic, 1)
KX_RICH_STYLE_ACTION(TRichEditUnderline, 2)
KX_RICH_STYLE_ACTION(TRichEditStrikeOut, 3)
#undef KX_RICH_STYLE_ACTION

class TRichEditBullets : public TRichEditAction {
  DECLARE_CLASS(TRichEditBullets, TRichEditAction)
 public:
  using TRichEditAction::TRichEditAction;
  void ExecuteTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
};

// Left, right and centre alignment of the selected paragraphs (a group:
// one of them is checked).
class TRichEditAlignAction : public TRichEditAction {
  DECLARE_CLASS(TRichEditAlignAction, TRichEditAction)
 public:
  TRichEditAlignAction(TComponent* owner, Integer alignment);
  void ExecuteTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;

 private:
  Integer FAlignment;
};

#define KX_RICH_ALIGN_ACTION(Name, Alignment)                          \
  class Name : public TRichEditAlignAction {                           \
    DECLARE_CLASS(Name, TRichEditAlignAction)                          \
   public:                                                             \
    explicit Name(TComponent* owner) : TRichEditAlignAction(owner, Alignment) {} \
  };
KX_RICH_ALIGN_ACTION(TRichEditAlignLeft, 0)
KX_RICH_ALIGN_ACTION(TRichEditAlignRight, 1)
KX_RICH_ALIGN_ACTION(TRichEditAlignCenter, 2)
#undef KX_RICH_ALIGN_ACTION

// ---- Tabs ------------------------------------------------------------------------------------------------
using TTabChangeEvent = TEvent<TObject*, Integer, bool&>;
PTypeInfo TypeInfo_TTabChangeEvent();

// Moves the tab control (a page control too) to the next or previous tab.
class TTabAction : public TAction {
  DECLARE_CLASS(TTabAction, TAction)
 public:
  explicit TTabAction(TComponent* owner);
  ~TTabAction() override;
  TCustomTabControl* TabControl() const;
  void SetTabControl(TCustomTabControl* v);
  bool Wrap() const { return FWrap; }
  void SetWrap(bool v) { FWrap = v; }
  bool SkipHiddenTabs() const { return FSkipHiddenTabs; }
  void SetSkipHiddenTabs(bool v) { FSkipHiddenTabs = v; }
  // Needs no target: it acts on TabControl (and is disabled without one).
  bool HandlesTarget(TObject* target) override { return true; }
  void UpdateTarget(TObject* target) override;
  void ExecuteTarget(TObject* target) override;
  void Notification(TComponent* component, TOperation operation) override;

  TNotifyEvent AfterTabChange;
  TTabChangeEvent BeforeTabChange;

 protected:
  virtual Integer Step() const = 0;
  // The tab the action would show, or -1.
  Integer NextIndex() const;
  TComponent* FTabControl = nullptr;
  bool FWrap = false;
  bool FSkipHiddenTabs = true;
};

// On the last tab (without Wrap) it shows LastTabCaption and runs
// OnFinish, as the "Next" button of a wizard does.
class TNextTab : public TTabAction {
  DECLARE_CLASS(TNextTab, TTabAction)
 public:
  using TTabAction::TTabAction;
  const String& LastTabCaption() const { return FLastTabCaption; }
  void SetLastTabCaption(const String& v) { FLastTabCaption = v; }
  bool IsLastTabCaptionStored() const { return FLastTabCaption != "&Finish"; }
  void UpdateTarget(TObject* target) override;
  void ExecuteTarget(TObject* target) override;
  TNotifyEvent OnFinish;

 protected:
  Integer Step() const override { return 1; }

 private:
  bool OnLastTab() const;
  String FLastTabCaption = "&Finish";
  String FSavedCaption;
  bool FShowingLast = false;
};

class TPreviousTab : public TTabAction {
  DECLARE_CLASS(TPreviousTab, TTabAction)
 public:
  using TTabAction::TTabAction;

 protected:
  Integer Step() const override { return -1; }
};

// ---- Internet ---------------------------------------------------------------------------------------------
using TBrowseURLEvent = TNotifyEvent;

// Opens URL in the system's browser (where there is one; a session without
// a display says so).
class TBrowseURL : public TAction {
  DECLARE_CLASS(TBrowseURL, TAction)
 public:
  explicit TBrowseURL(TComponent* owner) : TAction(owner) {}
  bool HandlesTarget(TObject* target) override { return true; }
  void ExecuteTarget(TObject* target) override;
  const String& URL() const { return FURL; }
  void SetURL(const String& v) { FURL = v; }
  TNotifyEvent BeforeBrowse;
  TNotifyEvent AfterBrowse;

 private:
  String FURL;
};

// Downloading needs the network, which this system does not use: the
// action says so.
class TDownLoadURL : public TAction {
  DECLARE_CLASS(TDownLoadURL, TAction)
 public:
  explicit TDownLoadURL(TComponent* owner) : TAction(owner) {}
  bool HandlesTarget(TObject* target) override { return true; }
  void ExecuteTarget(TObject* target) override;
  const String& URL() const { return FURL; }
  void SetURL(const String& v) { FURL = v; }
  const String& Filename() const { return FFilename; }
  void SetFilename(const String& v) { FFilename = v; }

 private:
  String FURL, FFilename;
};

// Sends Text as mail through the system's mail program (a mailto: link).
class TSendMail : public TAction {
  DECLARE_CLASS(TSendMail, TAction)
 public:
  explicit TSendMail(TComponent* owner);
  ~TSendMail() override;
  bool HandlesTarget(TObject* target) override { return true; }
  void ExecuteTarget(TObject* target) override;
  TStrings* Text() const { return FText.get(); }
  void SetText(TStrings* v);

 private:
  std::unique_ptr<TStrings> FText;
};
