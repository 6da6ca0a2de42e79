// Shared set-up of the property editor tests: a component with a published
// property of every kind the editors serve, a designed root form with
// published handlers, an active designer, and helpers that collect the
// editors of a selection the way the inspector does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "designer/FormDesigner.h"
#include "inspector/PropEdit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

enum TPeFruit { pfApple, pfBanana, pfCherry };
using TPeFruits = TSet<TPeFruit>;
PTypeInfo TypeInfo_TPeFruit();
PTypeInfo TypeInfo_TPeFruits();

// One published property of every kind.
class TPeKinds : public TComponent {
  DECLARE_CLASS(TPeKinds, TComponent)
 public:
  explicit TPeKinds(TComponent* owner);
  ~TPeKinds() override;

  Integer Int = 0;
  Cardinal Unsigned = 0;
  Int64 Big = 0;
  ShortInt Small = 0;  // -5 .. 5
  Byte Letter = 'a';
  Word Wide = u'b';
  TPeFruit Fruit = pfApple;
  TPeFruits Fruits;
  float Single = 0;
  double Double = 0;
  String Text;
  WideString WText;
  TComponent* Link = nullptr;
  TVariant Value;
  TNotifyEvent OnChange;
  double When = 0;
  double Day = 0;
  double Hour = 0;
  TColor Color = clBtnFace;
  TCursor Cursor = crDefault;
  TModalResult Modal = mrNone;
  TFontCharset Charset = DEFAULT_CHARSET;
  bool Flag = false;
  TBrushStyle Brush = bsSolid;
  TPenStyle Pen = psSolid;
  TAlign Align = alNone;
  TCaption Caption;
  Integer Fixed = 7;
  Word Keys = 0;

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* v) { FFont->Assign(v); }
  TFont* FixedFont() const { return FFont.get(); }

 private:
  std::unique_ptr<TFont> FFont;
};

// The same names as TPeKinds for a few properties, one of another type.
class TPeOther : public TComponent {
  DECLARE_CLASS(TPeOther, TComponent)
 public:
  explicit TPeOther(TComponent* owner) : TComponent(owner) {}
  Integer Int = 0;
  String Text;
  double Fruit = 0;  // same name, another type
  TColor Color = clBtnFace;
};

// A root form class with an inherited and an own published handler.
class TPeBaseForm : public TForm {
  DECLARE_CLASS(TPeBaseForm, TForm)
 public:
  explicit TPeBaseForm(TComponent* owner) : TForm(owner) {}
  void BaseClick(TObject*) {}
};

class TMainForm : public TPeBaseForm {
  DECLARE_CLASS(TMainForm, TPeBaseForm)
 public:
  explicit TMainForm(TComponent* owner) : TPeBaseForm(owner) {}
  void ExistingClick(TObject*) {}
  void OtherClick(TObject*) {}
};

void RegisterInspectorTestClasses();

class InspectorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  template <class T>
  T* Add(const String& name) {
    auto* c = new T(Form);
    c->SetName(name);
    if (auto* control = dynamic_cast<TControl*>(static_cast<TComponent*>(c)))
      control->SetParent(Form);
    return c;
  }
  // The editors the inspector would list for the selection.
  std::vector<PProperty> Props(const TDesignerSelections& selection, TTypeKinds kinds = tkAny);
  std::vector<String> Names(const TDesignerSelections& selection, TTypeKinds kinds = tkAny);
  // The editor of one property; fails the test when it is not listed.
  PProperty Prop(const TDesignerSelections& selection, const String& name);
  // A sub-property of an editor by name.
  static PProperty Sub(const PProperty& parent, const String& name);
  // The snapshots the designer recorded so far.
  Integer UndoSteps() const { return Designer->UndoCount(); }
  // The form as the form writer writes it.
  String FormText();

  TMainForm* Form = nullptr;
  TzFormDesigner* Designer = nullptr;
};
