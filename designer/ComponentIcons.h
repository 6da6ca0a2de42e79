// The icons that stand for non-visual components on a design, and the
// name captions under them. Both are designing-state child controls of the
// design container, owned by the designer.
#pragma once

#include <memory>

#include "platform/ui/Controls.h"

class TBitmap;
class TComponentCaption;

// A 28 x 28 button-face square with the class's palette picture; every
// move stores its position in the component's design info.
class TComponentIcon : public TCustomControl {
  DECLARE_CLASS(TComponentIcon, TCustomControl)
 public:
  static constexpr Integer IconSize = 28;

  explicit TComponentIcon(TComponent* owner);
  ~TComponentIcon() override;

  // The component, or nullptr once it is being freed.
  TComponent* Component() const { return FComponentGone ? nullptr : FComponent; }
  // Identity test that still works while the component is being freed.
  bool StandsFor(const TComponent* component) const { return component && FComponent == component; }
  void SetComponent(TComponent* component);
  bool Flat() const { return FFlat; }
  void SetFlat(bool value);
  TBitmap* Bitmap() const { return FBitmap.get(); }
  TComponentCaption* Caption() const { return FCaption; }
  // Creates (or with false frees) the name caption, drawn in font.
  void SetShowCaption(bool show, TFont* font);
  void SetCaptionFont(TFont* font);

  void SetBounds(Integer left, Integer top, Integer width, Integer height) override;
  void Notification(TComponent* component, TOperation operation) override;

  // The design position of a component: left in the low 16 bits and top in
  // the high 16 bits, both unsigned; negative coordinates are stored as 0.
  static TPoint DesignPos(TComponent* component);
  static void SetDesignPos(TComponent* component, TPoint p);

 protected:
  void Paint() override;

 private:
  void LoadBitmap();

  TComponent* FComponent = nullptr;
  bool FComponentGone = false;
  bool FFlat = true;
  std::unique_ptr<TBitmap> FBitmap;
  TComponentCaption* FCaption = nullptr;
};

// The component's name under its icon, centred 14 pixels right of the
// icon's left edge and 33 pixels below its top.
class TComponentCaption : public TCustomControl {
  DECLARE_CLASS(TComponentCaption, TCustomControl)
 public:
  explicit TComponentCaption(TComponent* owner);
  ~TComponentCaption() override;

  TComponentIcon* Icon() const { return FIcon; }
  void SetIcon(TComponentIcon* icon) { FIcon = icon; }
  String Text() const;
  // Sizes the window to the text and places it under the icon.
  void PlaceUnder();

 protected:
  void Paint() override;

 private:
  TComponentIcon* FIcon = nullptr;
};

void RegisterComponentIconClasses();
