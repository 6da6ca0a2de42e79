// TTabOrderIcons: the settings of the tab-order badges (the designer's
// published TabOrderIcons). The badges themselves belong to the layout
// commands; this object keeps the settings and says when they change.
#pragma once

#include <functional>
#include <memory>

#include "platform/rtl/Persistent.h"
#include "platform/ui/Graphics.h"

class TTabOrderIcons : public TPersistent {
  DECLARE_CLASS(TTabOrderIcons, TPersistent)
 public:
  explicit TTabOrderIcons(TPersistent* owner = nullptr);
  ~TTabOrderIcons() override;
  // Copies colour, width, height and font, then re-places the badges.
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

  std::function<void()> OnChanged;

 private:
  void Changed() {
    if (OnChanged) OnChanged();
  }
  TPersistent* FOwner;
  TColor FColor = 128;  // clMaroon
  std::unique_ptr<TFont> FFont;
  Integer FWidth = 0;
  Integer FHeight = 0;
};
