#include "designer/TabOrderIcons.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"

IMPLEMENT_CLASS(TTabOrderIcons) {
  b.Prop<&TTabOrderIcons::Color, &TTabOrderIcons::SetColor>("Color", TypeInfo_TColor).Default(128);
  b.Prop<&TTabOrderIcons::Font, &TTabOrderIcons::SetFont>("Font", ClassTypeInfo<TFont>);
  b.Prop<&TTabOrderIcons::Width, &TTabOrderIcons::SetWidth>("Width", TypeInfo_Integer).Default(0);
  b.Prop<&TTabOrderIcons::Height, &TTabOrderIcons::SetHeight>("Height", TypeInfo_Integer).Default(0);
}

TTabOrderIcons::TTabOrderIcons(TPersistent* owner) : FOwner(owner), FFont(std::make_unique<TFont>()) {
  FFont->SetColor(clYellow);
}

TTabOrderIcons::~TTabOrderIcons() = default;

void TTabOrderIcons::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TTabOrderIcons*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  FColor = other->FColor;
  FWidth = other->FWidth;
  FHeight = other->FHeight;
  FFont->Assign(other->FFont.get());
  Changed();
}

void TTabOrderIcons::SetColor(TColor v) {
  if (v == FColor) return;
  FColor = v;
  Changed();
}

void TTabOrderIcons::SetFont(TFont* v) {
  FFont->Assign(v);
  Changed();
}

void TTabOrderIcons::SetWidth(Integer v) {
  if (v == FWidth) return;
  FWidth = v;
  Changed();
}

void TTabOrderIcons::SetHeight(Integer v) {
  if (v == FHeight) return;
  FHeight = v;
  Changed();
}
