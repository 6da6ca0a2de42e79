// TTabOrderIcons: the tab-order badges of the designer (its published
// TabOrderIcons): their settings, and the badges shown on the windowed
// children of one container. TTabOrderIcon is one badge: a small window
// beside its control (a child window of the control's parent window, not a
// child control) showing the control's tab order.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Persistent.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

enum TVerticalAlignment : Byte { taAlignTop, taAlignBottom, taVerticalCenter };
PTypeInfo TypeInfo_TVerticalAlignment();

class TTabOrderIcons;

class TTabOrderIcon : public TCustomControl {
  DECLARE_CLASS(TTabOrderIcon, TCustomControl)
 public:
  TTabOrderIcon(TTabOrderIcons* settings, TWinControl* control);
  ~TTabOrderIcon() override;
  // The control, nullptr once it was freed.
  TWinControl* Control() const { return FControl; }
  // Size and place from the settings and the control's bounds in its parent.
  void Place();
  void Notification(TComponent* component, TOperation operation) override;
  void WndProc(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;

 private:
  TTabOrderIcons* FSettings;
  TWinControl* FControl;
};

class TTabOrderIcons : public TPersistent {
  DECLARE_CLASS(TTabOrderIcons, TPersistent)
 public:
  explicit TTabOrderIcons(TPersistent* owner = nullptr);
  ~TTabOrderIcons() override;
  // Copies colour, width, height, alignments and font, then re-places the badges.
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override { return FOwner; }

  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* v);
  // 0: the text's extent + 6.
  Integer Width() const { return FWidth; }
  void SetWidth(Integer v);
  Integer Height() const { return FHeight; }
  void SetHeight(Integer v);
  TAlignment HorzAlign() const { return FHorzAlign; }
  void SetHorzAlign(TAlignment v);
  TVerticalAlignment VertAlign() const { return FVertAlign; }
  void SetVertAlign(TVerticalAlignment v);

  // ---- The badges
  // Badges for every windowed child of the container with TabStop set;
  // false (and none shown) when there is no such child.
  bool Show(TWinControl* container, const std::function<bool(TControl*)>& skip);
  void Hide();
  bool Shown() const { return !FBadges.empty(); }
  const std::vector<TTabOrderIcon*>& Badges() const { return FBadges; }
  TWinControl* Container() const { return FContainer; }
  // The tab order the next numbered control receives.
  Integer NextNumber() const { return FNextNumber; }
  // Gives the control the next number (wrapping to 0 after the last badge)
  // and re-places every badge.
  void Number(TWinControl* control);
  void PlaceBadges();
  // A badge whose control went: it leaves the list (freed later).
  void BadgeGone(TTabOrderIcon* badge);

  std::function<void()> OnChanged;
  // A click on a badge: the designer numbers the badge's control.
  std::function<void(TWinControl*)> OnBadgeClick;

 private:
  void Changed();
  void FreeGoneBadges();
  TPersistent* FOwner;
  TColor FColor = 128;  // clMaroon
  std::unique_ptr<TFont> FFont;
  Integer FWidth = 0;
  Integer FHeight = 0;
  TAlignment FHorzAlign = taLeftJustify;
  TVerticalAlignment FVertAlign = taAlignBottom;
  std::vector<TTabOrderIcon*> FBadges;
  std::vector<TTabOrderIcon*> FGone;
  TWinControl* FContainer = nullptr;
  Integer FNextNumber = 0;
};
