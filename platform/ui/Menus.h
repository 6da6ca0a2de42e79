// Menus: TMenuItem trees, the form's main menu and popup menus, with
// captions ("&" marks the accelerator), shortcuts, images, check marks,
// radio groups, sub-menus and actions.
#pragma once

#include <vector>

#include "platform/ui/BasicAction.h"
#include "platform/ui/Controls.h"

class TMenu;
class TCustomImageList;
KORVEX_DECLARE_EXCEPTION(EMenuError, Exception);
class TMenuItem;

class TMenuActionLink : public TBasicActionLink {
  DECLARE_CLASS(TMenuActionLink, TBasicActionLink)
 public:
  explicit TMenuActionLink(TMenuItem* client);
  void SetCaption(const String& v) override;
  void SetChecked(bool v) override;
  void SetEnabled(bool v) override;
  void SetHint(const String& v) override;
  void SetImageIndex(Integer v) override;
  void SetShortCut(TShortCut v) override;
  void SetVisible(bool v) override;
  void SetOnExecute(const TNotifyEvent& v) override;

 private:
  TMenuItem* FItem;
};

// The state of an owner-drawn menu item (the platform's TOwnerDrawState
// flags).
enum TMenuOwnerDrawFlag {
  odMenuSelected,
  odMenuGrayed,
  odMenuDisabled,
  odMenuChecked,
  odMenuFocused,
  odMenuDefault,
  odMenuHotLight,
  odMenuInactive,
  odMenuNoAccel,
  odMenuNoFocusRect,
  odMenuReserved1,
  odMenuReserved2,
  odMenuComboBoxEdit
};
using TMenuOwnerDrawState = TSet<TMenuOwnerDrawFlag>;
using TMenuDrawItemEvent = TEvent<TObject*, TCanvas*, TRect, bool>;
using TAdvancedMenuDrawItemEvent = TEvent<TObject*, TCanvas*, TRect, TMenuOwnerDrawState>;
using TMenuMeasureItemEvent = TEvent<TObject*, TCanvas*, Integer&, Integer&>;
PTypeInfo TypeInfo_TMenuDrawItemEvent();
PTypeInfo TypeInfo_TAdvancedMenuDrawItemEvent();
PTypeInfo TypeInfo_TMenuMeasureItemEvent();

class TMenuItem : public TComponent {
  DECLARE_CLASS(TMenuItem, TComponent)
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  // ---- Sub-items
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TMenuItem* Items(Integer index) const;
  void Add(TMenuItem* item);
  void Insert(Integer index, TMenuItem* item);
  void Delete(Integer index);
  void Remove(TMenuItem* item);
  void Clear();
  Integer IndexOf(const TMenuItem* item) const;
  // The sub-item whose caption (without "&") matches, or nullptr.
  TMenuItem* Find(const String& caption) const;
  TMenuItem* Parent() const { return FParent; }
  TMenu* GetParentMenu() const;
  Integer MenuIndex() const;
  void SetMenuIndex(Integer v);

  // ---- Properties
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& v);
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  bool Default() const { return FDefault; }
  void SetDefault(bool v);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool v);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool v) { FAutoCheck = v; }
  Byte GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Byte v);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut v);
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer v);
  const String& Hint() const { return FHint; }
  void SetHint(const String& v) { FHint = v; }
  Integer HelpContext() const { return FHelpContext; }
  void SetHelpContext(Integer v) { FHelpContext = v; }
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* v);
  bool HasBitmap() const { return FBitmap != nullptr; }
  TBasicAction* Action() const;
  void SetAction(TBasicAction* v);
  // The separator line ("-").
  bool IsLine() const { return FCaption == "-"; }
  // The accelerator character of the caption ("&File" -> 'F'), 0 for none.
  char16_t Accelerator() const;

  virtual void Click();
  // Runs the click of the item whose shortcut this is, searching the sub-items.
  TMenuItem* FindItemByShortCut(TShortCut shortCut);
  void InitiateAction();

  // ---- Streaming: sub-items are the children
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, Integer order) override;
  void Notification(TComponent* component, TOperation operation) override;
  // A menu item read from a form file joins the menu or item it is read in.
  void ReadState(TReader& reader) override;

  // ---- Owner drawing: items of a menu with OwnerDraw on are measured and
  // painted by these (OnAdvancedDrawItem first, then OnDrawItem, else the
  // standard look).
  bool IsOwnerDrawn() const;
  virtual void MeasureItem(TCanvas* canvas, Integer& width, Integer& height);
  virtual void DrawItem(TCanvas* canvas, TRect rect, TMenuOwnerDrawState state);
  // The standard look of an item: highlight, check, caption and shortcut.
  void DefaultDrawItem(TCanvas* canvas, TRect rect, TMenuOwnerDrawState state);

  TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
  TNotifyEvent OnClick;
  TMenuDrawItemEvent OnDrawItem;
  TMenuMeasureItemEvent OnMeasureItem;
  // Code-level listener of changes (the menu's widget set rebuild).
  void Changed(bool rebuild);

 private:
  friend class TMenu;
  friend class TMenuActionLink;
  void TurnSiblingsOff();
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on the root item of a menu
  std::vector<TMenuItem*> FItems;
  String FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  bool FDefault = false;
  bool FRadioItem = false;
  bool FAutoCheck = false;
  Byte FGroupIndex = 0;
  TShortCut FShortCut = 0;
  Integer FImageIndex = -1;
  String FHint;
  Integer FHelpContext = 0;
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TMenuActionLink> FActionLink;
};

class TMenu : public TComponent {
  DECLARE_CLASS(TMenu, TComponent)
 public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;
  TMenuItem* Items() const { return FItems.get(); }
  TCustomImageList* Images() const;
  void SetImages(TCustomImageList* v);
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool v) { FOwnerDraw = v; }
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode v) { FBiDiMode = v; }
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool v) { FParentBiDiMode = v; }
  // The item whose shortcut this is (enabled, visible), or nullptr.
  TMenuItem* FindItemByShortCut(TShortCut shortCut);
  bool IsShortCut(Word key, TShiftState shift);
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, Integer order) override;
  void Notification(TComponent* component, TOperation operation) override;
  // Items changed: the presentation is rebuilt.
  virtual void MenuChanged(TMenuItem* source, bool rebuild);
  // Number of changes seen (tests and lazy rebuilds).
  Integer ChangeCount() const { return FChangeCount; }

 protected:
  std::unique_ptr<TMenuItem> FItems;
  TComponent* FImages = nullptr;
  bool FOwnerDraw = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  Integer FChangeCount = 0;
};

class TMainMenu : public TMenu {
  DECLARE_CLASS(TMainMenu, TMenu)
 public:
  explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
  bool AutoMerge() const { return FAutoMerge; }
  void SetAutoMerge(bool v) { FAutoMerge = v; }
  void MenuChanged(TMenuItem* source, bool rebuild) override;
  // The form that shows this menu.
  TCustomForm* Form() const;

 private:
  bool FAutoMerge = false;
};

enum TPopupAlignment { paLeft, paRight, paCenter };
PTypeInfo TypeInfo_TPopupAlignment();

class TPopupMenu : public TMenu {
  DECLARE_CLASS(TPopupMenu, TMenu)
 public:
  explicit TPopupMenu(TComponent* owner);
  // Shows the menu at a screen point and runs the chosen item's click
  // (the menu is modal while it is open).
  virtual void Popup(Integer x, Integer y);
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* v) { FPopupComponent = v; }
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool v) { FAutoPopup = v; }
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment v) { FAlignment = v; }
  TPoint PopupPoint() const { return FPopupPoint; }
  void Notification(TComponent* component, TOperation operation) override;

  TNotifyEvent OnPopup;

 private:
  TComponent* FPopupComponent = nullptr;
  bool FAutoPopup = true;
  TPopupAlignment FAlignment = paLeft;
  TPoint FPopupPoint;
};

// "&File" -> "File".
String StripHotkey(const String& caption);
// The caption as the widget set shows it ("&&" stays a literal "&").
void RegisterMenusClasses();
